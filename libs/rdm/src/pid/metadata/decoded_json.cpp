// The JSON form, schema and reading back of decoded parameter data.

#include "veltrix/rdm/pid/metadata/decoded_json.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::rdm::pid::metadata {

namespace {

using json::Codec;
using json::Error;
using json::SchemaBuilder;
using json::Sink;
using json::TextReader;
using json::ValueReader;
using Json = nlohmann::json;

constexpr std::size_t kProseCap = 7623;

std::string prose(std::string s) { return text::read_back_prose(s, kProseCap); }

// ---- signed 128-bit integers ("raw", a label's "value")

class Int128Codec final : public Codec {
 public:
  std::string expected() const override { return "i128"; }
  void write(Sink& out, const void* v) const override { out.integer128(*static_cast<const Int128*>(v)); }

  // An integer literal, converted exactly over the whole signed 128-bit range;
  // a fraction or exponent is left for the caller to stumble on.
  bool read_text(TextReader& in, void* v) const override {
    int c = in.peek();
    if (c < 0) return in.syntax_peek("EOF while parsing a value");
    const std::string_view t = in.text();
    const bool negative = c == '-';
    if (negative) in.eat();
    if (in.offset() >= t.size()) return in.syntax("invalid number");
    const char first = t[in.offset()];
    in.eat();
    UInt128 magnitude = 0;
    bool overflow = false;
    if (first == '0') {
      if (in.offset() < t.size() && t[in.offset()] >= '0' && t[in.offset()] <= '9') {
        return in.syntax_peek("invalid number");
      }
    } else if (first >= '1' && first <= '9') {
      magnitude = static_cast<unsigned>(first - '0');
      while (in.offset() < t.size() && t[in.offset()] >= '0' && t[in.offset()] <= '9') {
        const unsigned d = static_cast<unsigned>(t[in.offset()] - '0');
        in.eat();
        if (magnitude > (~UInt128{0} - d) / 10) overflow = true;
        if (!overflow) magnitude = magnitude * 10 + d;
      }
    } else {
      return in.syntax("invalid number");
    }
    const UInt128 limit = (UInt128{1} << 127) - (negative ? 0 : 1);
    if (overflow || magnitude > limit) return in.syntax("number out of range");
    *static_cast<Int128*>(v) =
        negative ? static_cast<Int128>(UInt128{0} - magnitude) : static_cast<Int128>(magnitude);
    return true;
  }

  bool read_value(ValueReader& in, const Json& j, void* v) const override {
    if (j.is_number_unsigned()) {
      *static_cast<Int128*>(v) = j.get<std::uint64_t>();
    } else if (j.is_number_integer()) {
      *static_cast<Int128*>(v) = j.get<std::int64_t>();
    } else {
      return in.invalid_type(j, "i128");
    }
    return true;
  }

  Json schema(SchemaBuilder&) const override { return {{"type", "integer"}, {"format", "int128"}}; }
};

const Codec& int128_codec() {
  static const Int128Codec codec;
  return codec;
}

// ---- a codec looked up on first use, which breaks the cycle
// DecodedField -> Value -> DecodedField while the declarations are built

template <class T>
class Deferred final : public Codec {
 public:
  std::string expected() const override { return real().expected(); }
  void write(Sink& out, const void* v) const override { real().write(out, v); }
  bool read_text(TextReader& in, void* v) const override { return real().read_text(in, v); }
  bool read_value(ValueReader& in, const Json& j, void* v) const override {
    return real().read_value(in, j, v);
  }
  Json schema(SchemaBuilder& b) const override { return real().schema(b); }
  std::string_view definition_name() const override { return real().definition_name(); }
  Json definition_body(SchemaBuilder& b) const override { return real().definition_body(b); }
  bool nullable() const override { return real().nullable(); }
  bool is_empty(const void* v) const override { return real().is_empty(v); }
  void set_none(void* v) const override { real().set_none(v); }
  void clean(void* v, const json::Cleaner& c) const override { real().clean(v, c); }

 private:
  static const Codec& real() { return json::codec_of<T>(); }
};

template <class T>
const Codec& deferred() {
  static const Deferred<T> codec;
  return codec;
}

// ---- descriptions

const char* const kDecodedFieldText =
    "One field: its naming, its type, and — after a decode — its value.\n"
    "[`Description::layout`] produces these without values, for a PID whose\n"
    "data wasn't read.";
const char* const kValueText =
    "A decoded value. Integers carry the label the description gives that\n"
    "value, and the scaled figure with its unit symbol when the description\n"
    "says the units.\n"
    "\n"
    "Externally tagged in JSON (`{\"integer\": {\"raw\": 1, …}}`): an internal\n"
    "tag would make veltrix::json buffer the content, and that path has no 128-bit\n"
    "integers.";
const char* const kLabelValueText =
    "One named value of a labelled field: the E1.37-5 counterpart of an\n"
    "ENUM_LABEL entry.";
const char* const kKindText =
    "The schema's type name (`uint8`, `string`, `bitField`, …). Read\n"
    "back as one of those names or `\"\"`: nothing else is what the field\n"
    "holds (security re-audit 10-14 L13).";
const char* const kLabelsText =
    "The labels the description gives an integer or boolean field, for\n"
    "a UI that lists the choices. Empty for other types.";
const char* const kEnumeratedText = "`true` when the labels are the whole set of allowed values.";
const char* const kTextText =
    "The value rendered: number with unit, label with number, hex,\n"
    "quoted text, set bits. Locale-neutral; the words are the fixture's.";
const char* const kScaledText = "`raw × prefixBase^prefixPower`, when either is given.";
const char* const kUnitText = "Table A-13 symbol, when `units` is given.";
const char* const kBitsText = "Every named bit, in the description's order, with its state.";

// ---- the contents of the seven variants

const Codec& integer_content() {
  static const auto r = json::Record<IntegerValue>("variant Value::Integer")
                            .field("raw", &IntegerValue::raw, int128_codec())
                            .field("label", &IntegerValue::label).defaulted().clean(prose)
                            .field("scaled", &IntegerValue::scaled, kScaledText)
                            .field("unit", &IntegerValue::unit, kUnitText).defaulted().clean(prose);
  return r;
}
const Codec& boolean_content() {
  static const auto r = json::Record<BooleanValue>("variant Value::Boolean")
                            .field("value", &BooleanValue::value)
                            .field("label", &BooleanValue::label).defaulted().clean(prose);
  return r;
}
const Codec& bytes_content() {
  static const auto r = json::Record<BytesValue>("variant Value::Bytes").field("bytes", &BytesValue::bytes);
  return r;
}
const Codec& text_content() {
  static const auto r =
      json::Record<TextValue>("variant Value::Text").field("text", &TextValue::text).clean(prose);
  return r;
}
const Codec& bits_content() {
  static const auto r =
      json::Record<BitsValue>("variant Value::Bits").field("bits", &BitsValue::bits, kBitsText);
  return r;
}
const Codec& compound_content() {
  static const auto r = json::Record<CompoundValue>("variant Value::Compound")
                            .field("fields", &CompoundValue::fields,
                                   deferred<std::vector<DecodedField>>());
  return r;
}
const Codec& list_content() {
  static const auto r = json::Record<ListValue>("variant Value::List")
                            .field("items", &ListValue::items, deferred<std::vector<DecodedField>>());
  return r;
}

struct Variant {
  std::string_view name;
  const Codec& (*content)();
};
// In the order of Value's alternatives.
constexpr std::array<Variant, 7> kVariants = {{
    {"integer", integer_content},
    {"boolean", boolean_content},
    {"bytes", bytes_content},
    {"text", text_content},
    {"bits", bits_content},
    {"compound", compound_content},
    {"list", list_content},
}};

std::string unknown_variant(std::string_view name) {
  std::string s = "unknown variant `" + std::string(name) + "`, expected one of ";
  for (std::size_t i = 0; i < kVariants.size(); ++i) {
    if (i) s += ", ";
    s += "`" + std::string(kVariants[i].name) + "`";
  }
  return s;
}

std::size_t variant_index(std::string_view name) {
  for (std::size_t i = 0; i < kVariants.size(); ++i) {
    if (kVariants[i].name == name) return i;
  }
  return kVariants.size();
}

// Makes `value` hold the alternative `index` (value-initialised) and gives
// its address.
template <std::size_t... I>
void* emplace_at(Value& value, std::size_t index, std::index_sequence<I...>) {
  void* out = nullptr;
  ((index == I ? (out = &value.emplace<I>(), 0) : 0), ...);
  return out;
}
void* emplace(Value& value, std::size_t index) {
  return emplace_at(value, index, std::make_index_sequence<std::variant_size_v<Value>>{});
}

class ValueCodec final : public Codec {
 public:
  std::string expected() const override { return "enum Value"; }

  void write(Sink& out, const void* v) const override {
    const Value& value = *static_cast<const Value*>(v);
    out.begin_object();
    out.key(kVariants[value.index()].name);
    std::visit([&](const auto& content) { kVariants[value.index()].content().write(out, &content); },
               value);
    out.end_object();
  }

  bool read_text(TextReader& in, void* v) const override {
    Value& value = *static_cast<Value*>(v);
    const int c = in.peek();
    if (c < 0) return in.syntax_peek("EOF while parsing a value");
    if (c == '"') {
      in.eat();
      std::string name;
      if (!in.parse_string(name)) return false;
      if (variant_index(name) == kVariants.size()) return in.fail(Error::Kind::UnknownVariant, unknown_variant(name));
      return in.fail(Error::Kind::InvalidType, "invalid type: unit variant, expected struct variant");
    }
    if (c != '{') return in.syntax_peek("expected value");
    if (!in.enter()) return false;
    in.eat();
    const bool ok = read_tagged(in, value);
    in.leave();
    if (!ok) {
      in.place();
      return false;
    }
    const int end = in.peek();
    if (end == '}') {
      in.eat();
      return true;
    }
    if (end < 0) return in.syntax("EOF while parsing an object");
    return in.syntax("expected value");
  }

  bool read_value(ValueReader& in, const Json& j, void* v) const override {
    Value& value = *static_cast<Value*>(v);
    if (j.is_string()) {
      const auto& name = j.get_ref<const std::string&>();
      if (variant_index(name) == kVariants.size()) return in.fail(Error::Kind::UnknownVariant, unknown_variant(name));
      return in.fail(Error::Kind::InvalidType, "invalid type: unit variant, expected struct variant");
    }
    if (!j.is_object()) return in.invalid_type(j, "string or map");
    if (j.size() != 1) return in.fail(Error::Kind::InvalidValue, "invalid value: map, expected map with a single key");
    const auto entry = j.begin();
    const std::string& name = entry.key();
    const Json& content = entry.value();
    const std::size_t index = variant_index(name);
    if (index == kVariants.size()) return in.fail(Error::Kind::UnknownVariant, unknown_variant(name));
    if (!content.is_object()) return in.invalid_type(content, "struct variant");
    return kVariants[index].content().read_value(in, content, emplace(value, index));
  }

  Json schema(SchemaBuilder& b) const override { return b.reference(*this); }
  std::string_view definition_name() const override { return "Value"; }

  Json definition_body(SchemaBuilder& b) const override {
    Json one_of = Json::array();
    for (const auto& variant : kVariants) {
      Json content = variant.content().definition_body(b);
      content.erase("description");
      one_of.push_back({{"type", "object"},
                        {"properties", {{std::string(variant.name), std::move(content)}}},
                        {"required", {variant.name}},
                        {"additionalProperties", false}});
    }
    return {{"description", kValueText}, {"oneOf", std::move(one_of)}};
  }

 private:
  static bool read_tagged(TextReader& in, Value& value) {
    const int c = in.peek();
    if (c != '"') return c < 0 ? in.syntax_peek("EOF while parsing a value") : in.invalid_type("variant identifier");
    in.eat();
    std::string name;
    if (!in.parse_string(name)) return false;
    const std::size_t index = variant_index(name);
    if (index == kVariants.size()) return in.fail(Error::Kind::UnknownVariant, unknown_variant(name));
    if (!in.object_colon()) return false;
    return kVariants[index].content().read_text(in, emplace(value, index));
  }
};

std::optional<std::string> kind_from(std::string&& text, std::string& out) {
  out = read_back_kind(std::move(text));
  return std::nullopt;
}
std::string kind_to(const std::string& kind) { return kind; }

const Codec& kind_codec() {
  static const json::Converted<std::string, std::string> codec("", nullptr, kind_to, kind_from);
  return codec;
}

bool fits_in_memory(Int128 v) {
  return v >= std::numeric_limits<std::int64_t>::min() &&
         v <= static_cast<Int128>(std::numeric_limits<std::uint64_t>::max());
}

bool fits_in_memory(const std::vector<DecodedField>& fields);

bool fits_in_memory(const DecodedField& f) {
  for (const auto& l : f.labels) {
    if (!fits_in_memory(l.value)) return false;
  }
  if (!f.value) return true;
  if (const auto* i = std::get_if<IntegerValue>(&*f.value)) return fits_in_memory(i->raw);
  if (const auto* c = std::get_if<CompoundValue>(&*f.value)) return fits_in_memory(c->fields);
  if (const auto* l = std::get_if<ListValue>(&*f.value)) return fits_in_memory(l->items);
  return true;
}

bool fits_in_memory(const std::vector<DecodedField>& fields) {
  for (const auto& f : fields) {
    if (!fits_in_memory(f)) return false;
  }
  return true;
}

}  // namespace

std::string read_back_kind(std::string kind) {
  static constexpr std::array<std::string_view, 18> kKinds = {
      "int8",   "int16",  "int32",  "int64",   "int128", "uint8",    "uint16",   "uint32", "uint64",
      "uint128", "bytes", "string", "boolean", "bitField", "compound", "list", "pdEnvelope", "$ref"};
  for (auto k : kKinds) {
    if (k == kind) return kind;
  }
  return {};
}

const json::Codec& json_codec(const LabelValue*) {
  static const auto r = json::Record<LabelValue>("LabelValue", kLabelValueText)
                            .field("value", &LabelValue::value, int128_codec())
                            .field("label", &LabelValue::label).clean(prose);
  return r;
}

const json::Codec& json_codec(const BitValue*) {
  static const auto r = json::Record<BitValue>("BitValue")
                            .field("index", &BitValue::index)
                            .field("name", &BitValue::name).defaulted().clean(prose)
                            .field("set", &BitValue::set);
  return r;
}

const json::Codec& json_codec(const Value*) {
  static const ValueCodec codec;
  return codec;
}

const json::Codec& json_codec(const DecodedField*) {
  static const auto r =
      json::Record<DecodedField>("DecodedField", kDecodedFieldText)
          .field("name", &DecodedField::name).defaulted().clean(prose)
          .field("display_name", &DecodedField::display_name).defaulted().clean(prose)
          .field("notes", &DecodedField::notes).defaulted().clean(prose)
          .field("kind", &DecodedField::kind, kind_codec(), kKindText)
          .field("labels", &DecodedField::labels, kLabelsText).defaulted()
          .field("enumerated", &DecodedField::enumerated, kEnumeratedText).defaulted()
          .field("value", &DecodedField::value, deferred<std::optional<Value>>())
          .field("text", &DecodedField::text, kTextText).defaulted().clean(prose);
  return r;
}

Result<nlohmann::json, json::Error> to_value(const std::vector<DecodedField>& fields) {
  if (!fits_in_memory(fields)) return json::Error(json::Error::Kind::Custom, "number out of range");
  return json::to_value(fields);
}

}  // namespace veltrix::rdm::pid::metadata
