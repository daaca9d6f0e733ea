// The built-in value kinds.

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "veltrix/core/utf8.hpp"
#include "sinks.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/json/float_or_null.hpp"
#include "veltrix/json/path_text.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {

// The default body is the schema itself, which suits a codec that is described in place. A codec
// whose schema() only returns builder.reference(*this), as EnumCodec's does, has to override this,
// or its definition would hold nothing but a reference to itself.
nlohmann::json Codec::definition_body(SchemaBuilder& builder) const {
  return schema(builder);
}

namespace {

// Where a value may start: refuses the end of the text.
bool value_here(TextReader& in, int& c) {
  // c is set even when the read is refused. On success callers go on to choose their branch by it,
  // without peeking again.
  c = in.peek();
  if (c < 0) return in.syntax_peek("EOF while parsing a value");
  return true;
}

// A plus sign, a dot or a letter does not start a number, so such text is refused by type before
// parse_number sees it.
bool starts_number(int c) {
  return c == '-' || (c >= '0' && c <= '9');
}

// One class for all eight widths and usize. The bounds have different types on purpose: min_ is
// signed and max_ unsigned, so that together they reach from the lowest int64 to the highest
// uint64. Between the reader and the member a value travels as a 64-bit pattern, which store()
// cuts to the width.
class IntegerCodec final : public Codec {
 public:
  IntegerCodec(int bits, bool is_signed, std::string phrase, std::string format)
      : bits_(bits), signed_(is_signed), phrase_(std::move(phrase)), format_(std::move(format)) {
    if (signed_) {
      // With 8 bits this gives -128 and 127, and the unsigned branch gives 0 and 255. 64 bits is
      // taken from numeric_limits because shifting a 64-bit one by 64 is undefined and negating 1
      // << 63 overflows int64.
      min_ =
          bits == 64 ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t{1} << (bits - 1));
      max_ = bits == 64 ? std::numeric_limits<std::int64_t>::max()
                        : (std::uint64_t{1} << (bits - 1)) - 1;
    } else {
      min_ = 0;
      max_ =
          bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
    }
  }

  std::string expected() const override { return phrase_; }

  void write(Sink& out, const void* v) const override {
    if (signed_)
      out.integer(load_signed(v));
    else
      out.unsigned_integer(load_unsigned(v));
  }

  bool read_text(TextReader& in, void* v) const override {
    int c;
    if (!value_here(in, c)) return false;
    std::uint64_t bits;
    // A shortcut for plain integers within the bounds. When it declines, the general path below
    // starts on the same number, so it relies on the position still being at the first character.
    if (in.short_integer(min_, max_, bits)) {
      store(v, bits);
      return true;
    }
    // Checked ahead of parse_number so that a string or an array is refused as a wrong type naming
    // the wanted kind, not as a malformed number.
    if (!starts_number(c)) return in.invalid_type(phrase_);
    Number n;
    if (!in.parse_number(n)) return false;
    std::string refusal;
    Error::Kind kind;
    // accept() fills kind and refusal only when it returns false. Neither is initialised here, so
    // they may be read only after a refusal.
    if (accept(n, v, kind, refusal)) return true;
    return in.fail(kind, std::move(refusal));
  }

  bool read_value(ValueReader& in, const nlohmann::json& j, void* v) const override {
    Number n;
    // Must come before is_number_integer(), which is true for unsigned values as well:
    // 18446744073709551615 fetched as int64 would turn into -1.
    if (j.is_number_unsigned()) {
      n = {Number::Kind::Unsigned, j.get<std::uint64_t>(), 0, 0};
    } else if (j.is_number_integer()) {
      const auto i = j.get<std::int64_t>();
      // Values built in code may hold a non-negative number as signed. It is turned into Unsigned
      // because accept() tests a Signed number against min_ alone: 300 left as Signed would pass
      // for a u8 (300 >= 0) and be stored as 44.
      n = i >= 0 ? Number{Number::Kind::Unsigned, static_cast<std::uint64_t>(i), 0, 0}
                 : Number{Number::Kind::Signed, 0, i, 0};
    } else if (j.is_number_float()) {
      n = {Number::Kind::Float, 0, 0, j.get<double>()};
    } else {
      return in.invalid_type(j, phrase_);
    }
    std::string refusal;
    Error::Kind kind;
    if (accept(n, v, kind, refusal)) return true;
    return in.fail(kind, std::move(refusal));
  }

  nlohmann::json schema(SchemaBuilder&) const override {
    nlohmann::json s = {{"type", "integer"}, {"format", format_}};
    if (!signed_) s["minimum"] = 0;
    // Only the narrow widths spell out their range; wider ones leave it to the format. So i8 gets
    // -128 and 127, u32 gets a minimum of 0 and no maximum, and i32 gets neither.
    if (bits_ <= 16) {
      if (signed_) s["minimum"] = min_;
      s["maximum"] = max_;
    }
    return s;
  }

 private:
  // Checks one bound per kind: an Unsigned number cannot lie below min_, which is never above
  // zero, and a Signed one is taken to be negative, so it cannot exceed max_. For a u8, 300 fails
  // the first test and -1 the second, both as InvalidValue. A float is refused as InvalidType even
  // when it is whole, such as 1.0.
  bool accept(const Number& n, void* v, Error::Kind& kind, std::string& refusal) const {
    switch (n.kind) {
      case Number::Kind::Unsigned:
        if (n.u <= max_) {
          store(v, n.u);
          return true;
        }
        break;
      case Number::Kind::Signed:
        if (n.i >= min_) {
          // The conversion is modulo 2^64, so the two's complement pattern survives: -2 becomes
          // 0xFFFFFFFFFFFFFFFE, store() keeps 0xFE for 8 bits, and load_signed() reads that back
          // as -2.
          store(v, static_cast<std::uint64_t>(n.i));
          return true;
        }
        break;
      case Number::Kind::Float:
        kind = Error::Kind::InvalidType;
        refusal = "invalid type: " + found_of(n) + ", expected " + phrase_;
        return false;
    }
    kind = Error::Kind::InvalidValue;
    refusal = "invalid value: " + found_of(n) + ", expected " + phrase_;
    return false;
  }

  // The member is an integer of bits_ bits; these move it through memcpy so
  // that one codec serves every width without knowing the member's type.
  template <class T>
  static T load(const void* v) {
    T x;
    std::memcpy(&x, v, sizeof x);
    return x;
  }
  template <class T>
  static void put(void* v, T x) {
    std::memcpy(v, &x, sizeof x);
  }

  // Keeps the low bits_ bits without checking the range, so callers must have compared the value
  // with min_ and max_ first. The unsigned types serve signed members too, since only the bytes
  // are copied.
  void store(void* v, std::uint64_t bits) const {
    switch (bits_) {
      case 8:
        return put(v, static_cast<std::uint8_t>(bits));
      case 16:
        return put(v, static_cast<std::uint16_t>(bits));
      case 32:
        return put(v, static_cast<std::uint32_t>(bits));
      default:
        return put(v, bits);
    }
  }
  std::uint64_t load_unsigned(const void* v) const {
    switch (bits_) {
      case 8:
        return load<std::uint8_t>(v);
      case 16:
        return load<std::uint16_t>(v);
      case 32:
        return load<std::uint32_t>(v);
      default:
        return load<std::uint64_t>(v);
    }
  }
  // Kept apart from load_unsigned() because widening depends on the sign: the byte 0xFF must come
  // out as -1 here and as 255 there.
  std::int64_t load_signed(const void* v) const {
    switch (bits_) {
      case 8:
        return load<std::int8_t>(v);
      case 16:
        return load<std::int16_t>(v);
      case 32:
        return load<std::int32_t>(v);
      default:
        return load<std::int64_t>(v);
    }
  }

  int bits_;
  bool signed_;
  std::string phrase_;
  std::string format_;
  std::int64_t min_;
  std::uint64_t max_;
};

// The codec of double and float members. The text path treats the two differently, because a float
// is converted from the digits and not from the parsed double.
template <class F>
class FloatCodec final : public Codec {
 public:
  FloatCodec(std::string phrase, std::string format)
      : phrase_(std::move(phrase)), format_(std::move(format)) {}
  std::string expected() const override { return phrase_; }
  void write(Sink& out, const void* v) const override { out.number(*static_cast<const F*>(v)); }
  bool read_text(TextReader& in, void* v) const override {
    int c;
    if (!value_here(in, c)) return false;
    if (!starts_number(c)) return in.invalid_type(phrase_);
    // Marks the first character of the number, after value_here() has peeked. from_chars below
    // skips no whitespace, so the range has to begin exactly there.
    const std::size_t start = in.offset();
    Number n;
    // Runs first for float as well: from_chars accepts forms that JSON does not, such as 01 or
    // inf, so the grammar is settled here. The parsed n is also needed below to tell too large
    // from too small.
    if (!in.parse_number(n)) return false;
    if constexpr (std::is_same_v<F, float>) {
      // Rounded once, from the digits themselves: through a double first,
      // some values would come out one step off.
      const char* b = in.text().data() + start;
      const char* e = in.text().data() + in.offset();
      float x = 0;
      const auto r = std::from_chars(b, e, x);
      // from_chars reports this for both ends of the range and leaves x unchanged, so the double
      // decides which end it was. 1e39 has a magnitude of at least 1 and is refused, while -1e-60
      // falls below and becomes -0.0f, keeping its sign.
      if (r.ec == std::errc::result_out_of_range) {
        if (std::fabs(n.f) >= 1 || n.kind != Number::Kind::Float) return out_of_range(in, n);
        x = std::signbit(n.f) ? -0.0f : 0.0f;  // too small: zero, as a double reads
      } else if (std::isinf(x)) {
        return out_of_range(in, n);
      }
      *static_cast<float*>(v) = x;
    } else {
      *static_cast<F*>(v) = static_cast<F>(n.kind == Number::Kind::Unsigned ? static_cast<double>(n.u)
                                           : n.kind == Number::Kind::Signed ? static_cast<double>(n.i)
                                                                            : n.f);
    }
    return true;
  }
  bool read_value(ValueReader& in, const nlohmann::json& j, void* v) const override {
    if (!j.is_number()) return in.invalid_type(j, phrase_);
    const double d = j.get<double>();
    const F x = static_cast<F>(d);
    // Catches a finite double that has no finite counterpart in F: 1e39 narrowed to float is
    // infinite and is refused. An infinity already held by the value passes through. For double
    // the two are equal, so this never triggers.
    if (std::isinf(x) && !std::isinf(d)) {
      return in.fail(Error::Kind::InvalidValue,
                     "invalid value: " + found_of(j) + ", expected " + phrase_);
    }
    *static_cast<F*>(v) = x;
    return true;
  }
  nlohmann::json schema(SchemaBuilder& builder) const override {
    // The builder decides whether null belongs to the type, since a float that is not finite is
    // written as null.
    if (builder.floats_admit_null())
      return {{"type", nlohmann::json::array({"number", "null"})}, {"format", format_}};
    return {{"type", "number"}, {"format", format_}};
  }

 private:
  // Beyond the largest finite value of F: written, it would be null, which
  // does not read back.
  bool out_of_range(TextReader& in, const Number& n) const {
    return in.fail(Error::Kind::InvalidValue,
                   "invalid value: " + found_of(n) + ", expected " + phrase_);
  }

  std::string phrase_;
  std::string format_;
};

class BoolCodec final : public Codec {
 public:
  std::string expected() const override { return "a boolean"; }
  void write(Sink& out, const void* v) const override { out.boolean(*static_cast<const bool*>(v)); }
  bool read_text(TextReader& in, void* v) const override {
    int c;
    if (!value_here(in, c)) return false;
    if (c == 't') {
      in.eat();
      *static_cast<bool*>(v) = true;
      // The member is already set when the remaining letters are checked, so "trux" returns false
      // with true stored. After a failed read the target's content must not be relied on.
      return in.parse_ident("rue");
    }
    if (c == 'f') {
      in.eat();
      *static_cast<bool*>(v) = false;
      return in.parse_ident("alse");
    }
    return in.invalid_type("a boolean");
  }
  bool read_value(ValueReader& in, const nlohmann::json& j, void* v) const override {
    if (!j.is_boolean()) return in.invalid_type(j, "a boolean");
    *static_cast<bool*>(v) = j.get<bool>();
    return true;
  }
  nlohmann::json schema(SchemaBuilder&) const override { return {{"type", "boolean"}}; }
  // false counts as the empty value.
  bool is_empty(const void* v) const override { return !*static_cast<const bool*>(v); }
};

class StringCodec final : public Codec {
 public:
  std::string expected() const override { return "a string"; }
  void write(Sink& out, const void* v) const override {
    out.string(*static_cast<const std::string*>(v));
  }
  bool read_text(TextReader& in, void* v) const override {
    int c;
    if (!value_here(in, c)) return false;
    if (c != '"') return in.invalid_type("a string");
    // parse_string() starts behind the opening quote, so the quote has to be consumed first.
    in.eat();
    return in.parse_string(*static_cast<std::string*>(v));
  }
  bool read_value(ValueReader& in, const nlohmann::json& j, void* v) const override {
    if (!j.is_string()) return in.invalid_type(j, "a string");
    *static_cast<std::string*>(v) = j.get_ref<const std::string&>();
    return true;
  }
  nlohmann::json schema(SchemaBuilder&) const override { return {{"type", "string"}}; }
  bool is_empty(const void* v) const override {
    return static_cast<const std::string*>(v)->empty();
  }
  // Here the cleaner meets actual text. Optionals, lists, maps and pairs only hand it down to
  // their elements.
  void clean(void* v, const Cleaner& c) const override {
    auto& s = *static_cast<std::string*>(v);
    s = c(std::move(s));
  }
};

// Reads its digits itself, because Number carries integers in 64 bits and a larger one would lose
// its exact value there.
class I128Codec final : public Codec {
 public:
  std::string expected() const override { return "i128"; }
  void write(Sink& out, const void* v) const override {
    out.integer128(*static_cast<const __int128*>(v));
  }
  bool read_text(TextReader& in, void* v) const override {
    int c = in.peek();
    if (c < 0) return in.syntax_peek("EOF while parsing a value");
    const std::string_view text = in.text();
    const std::size_t start = in.offset();
    if (c == '-') in.eat();
    // An integer literal, converted exactly; a fraction or exponent is left
    // for the enclosing reader.
    const std::size_t first_at = in.offset();
    // From here on the text is looked at directly, not through peek(), so what follows the minus
    // sign must touch it: "- 5" has a space at this place and is refused, as is a lone "-".
    if (first_at >= text.size()) return in.syntax("invalid number");
    const char first = text[first_at];
    in.eat();
    // A leading zero must stand alone: 01 is refused. With 0.5 the read stops after the 0 and the
    // rest stays in the text.
    if (first == '0') {
      if (in.offset() < text.size() && text[in.offset()] >= '0' && text[in.offset()] <= '9')
        return in.syntax_peek("invalid number");
    } else if (first >= '1' && first <= '9') {
      while (in.offset() < text.size() && text[in.offset()] >= '0' && text[in.offset()] <= '9')
        in.eat();
    } else {
      return in.syntax("invalid number");
    }
    const bool negative = text[start] == '-';
    unsigned __int128 magnitude = 0;
    // The two signs have different limits: 2^127 is allowed only after a minus sign. The negative
    // result is formed as 0 - magnitude in unsigned arithmetic, so that even 2^127 turns into the
    // lowest value without a signed overflow.
    const unsigned __int128 limit = negative ? (static_cast<unsigned __int128>(1) << 127)
                                             : (static_cast<unsigned __int128>(1) << 127) - 1;
    for (std::size_t i = first_at; i < in.offset(); ++i) {
      const unsigned digit = static_cast<unsigned>(text[i] - '0');
      // Asks before multiplying whether magnitude * 10 + digit would pass the limit, so the
      // product itself cannot overflow. With a limit of 127, a magnitude of 12 and the digit 7
      // give (127 - 7) / 10 = 12, which passes; the digit 8 gives 11, and 12 > 11 is refused.
      if (magnitude > (limit - digit) / 10) return in.syntax("number out of range");
      magnitude = magnitude * 10 + digit;
    }
    *static_cast<__int128*>(v) =
        negative ? static_cast<__int128>(0 - magnitude) : static_cast<__int128>(magnitude);
    return true;
  }
  bool read_value(ValueReader& in, const nlohmann::json& j, void* v) const override {
    // Unsigned is asked first for the same reason as in IntegerCodec. nlohmann::json holds
    // integers in 64 bits, so wider values can arrive only through read_text().
    if (j.is_number_unsigned()) {
      *static_cast<__int128*>(v) = j.get<std::uint64_t>();
    } else if (j.is_number_integer()) {
      *static_cast<__int128*>(v) = j.get<std::int64_t>();
    } else {
      return in.invalid_type(j, "i128");
    }
    return true;
  }
  nlohmann::json schema(SchemaBuilder&) const override {
    return {{"type", "integer"}, {"format", "int128"}};
  }
};

// Passes a JSON value through unchanged in both directions. No shape is imposed, so read_value()
// cannot fail, and read_text() fails only when parse_value() does.
class RawCodec final : public Codec {
 public:
  std::string expected() const override { return "any valid JSON value"; }
  void write(Sink& out, const void* v) const override {
    out.value(*static_cast<const nlohmann::json*>(v));
  }
  bool read_text(TextReader& in, void* v) const override {
    return in.parse_value(*static_cast<nlohmann::json*>(v));
  }
  bool read_value(ValueReader&, const nlohmann::json& j, void* v) const override {
    *static_cast<nlohmann::json*>(v) = j;
    return true;
  }
  // Any value: the schema true.
  nlohmann::json schema(SchemaBuilder&) const override { return true; }
  // Only null is empty; {} and [] count as content.
  bool is_empty(const void* v) const override {
    return static_cast<const nlohmann::json*>(v)->is_null();
  }
};

}  // namespace

// The codecs are built on the first call and live until the program ends, so callers may keep the
// references. Any width other than 8, 16 or 32 gets the 64-bit codec.
const Codec& integer_codec(int bits, bool is_signed) {
  static const IntegerCodec u8(8, false, "u8", "uint8"), u16(16, false, "u16", "uint16"),
      u32(32, false, "u32", "uint32"), u64(64, false, "u64", "uint64"), i8(8, true, "i8", "int8"),
      i16(16, true, "i16", "int16"), i32(32, true, "i32", "int32"), i64(64, true, "i64", "int64");
  switch (bits) {
    case 8:
      return is_signed ? static_cast<const Codec&>(i8) : u8;
    case 16:
      return is_signed ? static_cast<const Codec&>(i16) : u16;
    case 32:
      return is_signed ? static_cast<const Codec&>(i32) : u32;
    default:
      return is_signed ? static_cast<const Codec&>(i64) : u64;
  }
}
const Codec& usize_codec() {
  // The codec copies eight bytes to and from the member, so a size_t of another size would be
  // overrun.
  static_assert(sizeof(std::size_t) == 8);
  static const IntegerCodec c(64, false, "usize", "uint");
  return c;
}
const Codec& i128_codec() {
  static const I128Codec c;
  return c;
}
const Codec& f64_codec() {
  static const FloatCodec<double> c("f64", "double");
  return c;
}
const Codec& f32_codec() {
  static const FloatCodec<float> c("f32", "float");
  return c;
}
const Codec& bool_codec() {
  static const BoolCodec c;
  return c;
}
const Codec& string_codec() {
  static const StringCodec c;
  return c;
}
namespace {
// Behaves as the string codec except when writing. Everything else is delegated, so refusals and
// schema are the same as for a plain string.
class PathTextCodec final : public Codec {
 public:
  std::string expected() const override { return string_codec().expected(); }
  void write(Sink& out, const void* v) const override {
    const auto& path = *static_cast<const std::string*>(v);
    // Only a ValueSink is told of the refusal; with any other sink the cast gives null and nothing
    // is reported. The string is written in either case, because write() has no result through
    // which it could stop the caller.
    if (!core::utf8::is_valid(path))
      if (auto* value = dynamic_cast<detail::ValueSink*>(&out))
        value->refuse("path contains invalid UTF-8 characters");
    out.string(path);
  }
  bool read_text(TextReader& in, void* v) const override {
    return string_codec().read_text(in, v);
  }
  bool read_value(ValueReader& in, const nlohmann::json& j, void* v) const override {
    return string_codec().read_value(in, j, v);
  }
  nlohmann::json schema(SchemaBuilder& b) const override { return string_codec().schema(b); }
  bool is_empty(const void* v) const override { return string_codec().is_empty(v); }
  void clean(void* v, const Cleaner& c) const override { string_codec().clean(v, c); }
};
}  // namespace

namespace {
// Reads null as NaN, so that a float written as null can be read back into a double. Its schema
// admits null without asking the builder, unlike that of FloatCodec.
class F64OrNullCodec final : public Codec {
 public:
  std::string expected() const override { return f64_codec().expected(); }
  void write(Sink& out, const void* v) const override { f64_codec().write(out, v); }
  bool read_text(TextReader& in, void* v) const override {
    // Tested before delegating, since the f64 codec would refuse null as a wrong type. The end of
    // the text also goes on to that codec, which reports it.
    if (in.peek() == 'n') {
      in.eat();
      *static_cast<double*>(v) = std::numeric_limits<double>::quiet_NaN();
      return in.parse_ident("ull");
    }
    return f64_codec().read_text(in, v);
  }
  bool read_value(ValueReader& in, const nlohmann::json& j, void* v) const override {
    if (j.is_null()) {
      *static_cast<double*>(v) = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    return f64_codec().read_value(in, j, v);
  }
  nlohmann::json schema(SchemaBuilder&) const override {
    return {{"type", nlohmann::json::array({"number", "null"})}, {"format", "double"}};
  }
};
}  // namespace

const Codec& f64_or_null_codec() {
  static const F64OrNullCodec c;
  return c;
}

const Codec& path_text_codec() {
  static const PathTextCodec c;
  return c;
}
const Codec& raw_codec() {
  static const RawCodec c;
  return c;
}

// ---- optional

std::string OptionalCodec::expected() const {
  // The wording is that of the inner codec, so a refusal does not mention that null would have
  // been accepted too.
  return inner_->expected();
}

void OptionalCodec::write(Sink& out, const void* v) const {
  if (ops_.has(v))
    inner_->write(out, ops_.get(v));
  else
    out.null();
}

bool OptionalCodec::read_text(TextReader& in, void* v) const {
  // No JSON value but null starts with n, so one character decides. The inner codec never sees a
  // null: an optional around the raw codec reads it as absent, not as a present null.
  if (in.peek() == 'n') {
    in.eat();
    ops_.reset(v);
    return in.parse_ident("ull");
  }
  // The inner value is created first and then read in place, so after a failure the optional holds
  // a partly read value.
  return inner_->read_text(in, ops_.emplace(v));
}

bool OptionalCodec::read_value(ValueReader& in, const nlohmann::json& j, void* v) const {
  if (j.is_null()) {
    ops_.reset(v);
    return true;
  }
  return inner_->read_value(in, j, ops_.emplace(v));
}

nlohmann::json OptionalCodec::schema(SchemaBuilder& b) const {
  return SchemaBuilder::nullable(inner_->schema(b));
}

void OptionalCodec::clean(void* v, const Cleaner& c) const {
  // get() hands out a const pointer, but v came in as mutable, so the object behind it may be
  // changed.
  if (ops_.has(v)) inner_->clean(const_cast<void*>(ops_.get(v)), c);
}

// ---- list

void ListCodec::write(Sink& out, const void* v) const {
  out.begin_array();
  const std::size_t n = ops_.size(v);
  for (std::size_t i = 0; i < n; ++i) element_->write(out, ops_.at(v, i));
  out.end_array();
}

bool ListCodec::read_text(TextReader& in, void* v) const {
  int c;
  if (!value_here(in, c)) return false;
  if (c != '[') return in.invalid_type("a sequence");
  // Takes one nesting level before the bracket is consumed. Past this point every way out runs
  // through leave() and finish_array(), which is why the loop records failures in ok and breaks
  // instead of returning.
  if (!in.enter()) return false;
  in.eat();
  // What the list held before, such as a default, is replaced by the elements read, not extended.
  ops_.clear(v);
  bool first = true, ok = true;
  for (;;) {
    const int k = in.next_element(first);
    // A negative result is an error, zero the end of the array, and a positive one means that an
    // element follows.
    if (k < 0) ok = false;
    if (k <= 0) break;
    if (!element_->read_text(in, ops_.push(v))) {
      ok = false;
      break;
    }
  }
  in.leave();
  return in.finish_array(ok);
}

bool ListCodec::read_value(ValueReader& in, const nlohmann::json& j, void* v) const {
  if (!j.is_array()) return in.invalid_type(j, "a sequence");
  if (!in.enter()) return false;
  ops_.clear(v);
  for (const auto& e : j)
    if (!element_->read_value(in, e, ops_.push(v))) return false;
  in.leave();
  return true;
}

nlohmann::json ListCodec::schema(SchemaBuilder& b) const {
  return {{"type", "array"}, {"items", element_->schema(b)}};
}

void ListCodec::clean(void* v, const Cleaner& c) const {
  const std::size_t n = ops_.size(v);
  for (std::size_t i = 0; i < n; ++i) element_->clean(ops_.at_mut(v, i), c);
}

// ---- map

void MapCodec::write(Sink& out, const void* v) const {
  // The callback of each() is a lambda without captures that gets its state through a void
  // pointer, so the sink and the element codec travel in this struct. It lives on the stack and is
  // valid only during the call.
  struct Ctx {
    Sink& out;
    const Codec& element;
  } ctx{out, element_.get()};
  out.begin_object();
  ops_.each(v, &ctx, [](void* p, const std::string& k, const void* e) {
    auto& c = *static_cast<Ctx*>(p);
    c.out.key(k);
    c.element.write(c.out, e);
  });
  out.end_object();
}

bool MapCodec::read_text(TextReader& in, void* v) const {
  int c;
  if (!value_here(in, c)) return false;
  if (c != '{') return in.invalid_type("a map");
  if (!in.enter()) return false;
  in.eat();
  ops_.clear(v);
  bool first = true, ok = true;
  std::string key;
  for (;;) {
    const int k = in.next_key(first, key);
    if (k < 0) ok = false;
    if (k <= 0) break;
    // The order matters: the slot for the key is requested only after the colon has been accepted,
    // so a member broken off after its key adds no entry.
    if (!in.object_colon() || !element_->read_text(in, ops_.slot(v, key))) {
      ok = false;
      break;
    }
  }
  in.leave();
  return in.finish_object(ok);
}

bool MapCodec::read_value(ValueReader& in, const nlohmann::json& j, void* v) const {
  if (!j.is_object()) return in.invalid_type(j, "a map");
  if (!in.enter()) return false;
  ops_.clear(v);
  for (const auto& [k, e] : j.items())
    if (!element_->read_value(in, e, ops_.slot(v, k))) return false;
  in.leave();
  return true;
}

nlohmann::json MapCodec::schema(SchemaBuilder& b) const {
  return {{"type", "object"}, {"additionalProperties", element_->schema(b)}};
}

void MapCodec::clean(void* v, const Cleaner& c) const {
  struct Ctx {
    const Codec& element;
    const Cleaner& cleaner;
  } ctx{element_.get(), c};
  // Hands over the values alone, so keys are never cleaned.
  ops_.each_mut(v, &ctx, [](void* p, void* e) {
    auto& x = *static_cast<Ctx*>(p);
    x.element.clean(e, x.cleaner);
  });
}

// ---- pair

void PairCodec::write(Sink& out, const void* v) const {
  out.begin_array();
  first_->write(out, ops_.first(v));
  second_->write(out, ops_.second(v));
  out.end_array();
}

bool PairCodec::read_text(TextReader& in, void* v) const {
  int c;
  if (!value_here(in, c)) return false;
  if (c != '[') return in.invalid_type("a tuple of size 2");
  if (!in.enter()) return false;
  in.eat();
  bool first = true, ok = true;
  // An array that ends early is refused with the number of elements found: [] gives length 0 and
  // [7] gives length 1. The loop stops after two elements, and whatever follows them is left to
  // finish_array().
  for (int i = 0; i < 2 && ok; ++i) {
    const int k = in.next_element(first);
    if (k < 0) {
      ok = false;
    } else if (k == 0) {
      ok = in.fail_unplaced(Error::Kind::InvalidLength,
                            "invalid length " + std::to_string(i) + ", expected a tuple of size 2");
    } else {
      ok = (i == 0 ? first_ : second_)->read_text(in, at(v, i));
    }
  }
  in.leave();
  return in.finish_array(ok);
}

bool PairCodec::read_value(ValueReader& in, const nlohmann::json& j, void* v) const {
  if (!j.is_array()) return in.invalid_type(j, "a tuple of size 2");
  // Only tests that a level is still available. As it is given back at once, the returns below
  // need no matching leave().
  if (!in.enter()) return false;
  in.leave();  // two scalars or records: the elements take their own levels
  for (std::size_t i = 0; i < 2; ++i) {
    if (i >= j.size())
      return in.fail(Error::Kind::InvalidLength,
                     "invalid length " + std::to_string(i) + ", expected a tuple of size 2");
    if (!(i == 0 ? first_ : second_)->read_value(in, j[i], at(v, static_cast<int>(i))))
      return false;
  }
  // Checked last, so a wrong element among the first two is reported before a surplus: [1,2,3] for
  // two integers reads both and then fails with length 3.
  if (j.size() > 2)
    return in.fail(Error::Kind::InvalidLength, "invalid length " + std::to_string(j.size()) +
                                                   ", expected fewer elements in array");
  return true;
}

nlohmann::json PairCodec::schema(SchemaBuilder& b) const {
  // prefixItems describes the elements by position but does not require them to be there; the two
  // counts fix the length at exactly two.
  return {{"type", "array"},
          {"prefixItems", nlohmann::json::array({first_->schema(b), second_->schema(b)})},
          {"minItems", 2},
          {"maxItems", 2}};
}

void PairCodec::clean(void* v, const Cleaner& c) const {
  first_->clean(at(v, 0), c);
  second_->clean(at(v, 1), c);
}

}  // namespace veltrix::json
