// JSON forms of the GDTF Share catalogue, with the lenient readers of the
// service's loosely typed values, and the cache file.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/converted.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::knowledge::share {
namespace {

// The error for a true, a false, an array or an object where a single value is expected.
constexpr const char* kNotAScalar = "data did not match any variant of untagged enum Scalar";

// One loosely typed value of the service's list.
using Scalar = std::variant<std::uint64_t, std::int64_t, double, std::string, std::monostate>;

// Keeps the kind the parser found, since the conversions below treat the three number types
// differently.
Scalar of_number(const json::Number& n) {
  switch (n.kind) {
    case json::Number::Kind::Unsigned:
      return n.u;
    case json::Number::Kind::Signed:
      return n.i;
    case json::Number::Kind::Float:
      break;
  }
  return n.f;
}

std::optional<Scalar> of_value(const nlohmann::json& v) {
  // Must come before the test for integers, which in nlohmann::json is true for unsigned numbers
  // too; a value above the int64 maximum would otherwise be read as signed.
  if (v.is_number_unsigned()) return Scalar(v.get<std::uint64_t>());
  if (v.is_number_integer()) return Scalar(v.get<std::int64_t>());
  if (v.is_number_float()) return Scalar(v.get<double>());
  if (v.is_string()) return Scalar(v.get<std::string>());
  if (v.is_null()) return Scalar(std::monostate{});
  return std::nullopt;
}

// Converting a double that doesn't fit an int64 is undefined in C++, so the bounds are tested
// before the cast. The upper literal rounds to 2^63, hence >= and not >. In range, the fraction is
// cut towards zero: -2.9 gives -2.
std::int64_t saturate_i64(double f) {
  if (std::isnan(f)) return 0;
  if (f >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (f <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(f);
}

std::string_view trimmed(const std::string& s) { return core::utf8::trim_white_space(s); }

// An empty text is not a number. Signs are refused as well, so callers strip a sign they allow
// beforehand.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Text for a field that may arrive as a number: 2.5 gives "2.5", 2.0 gives "2" and null gives an
// empty text. Strings lose their layout controls but are not trimmed.
std::string de_text(const Scalar& s) {
  if (const auto* u = std::get_if<std::uint64_t>(&s)) return std::to_string(*u);
  if (const auto* i = std::get_if<std::int64_t>(&s)) return std::to_string(*i);
  if (const auto* f = std::get_if<double>(&s)) {
    if (std::isfinite(*f) && *f != std::trunc(*f)) {
      // Large enough for fixed notation. A double with a fraction is below 2^53, and the tiniest
      // ones need well under 350 characters, so the result's error code is not tested.
      char buf[400];
      const auto r = std::to_chars(buf, buf + sizeof buf, *f, std::chars_format::fixed);
      return std::string(buf, r.ptr);
    }
    return std::to_string(saturate_i64(*f));
  }
  if (const auto* t = std::get_if<std::string>(&s)) {
    return std::string(rdm::pid::text::without_layout_controls(*t).view());
  }
  return {};
}

// Reads 12.9 as 12 and " +42 " as 42. Negative numbers, null and texts such as "4.2" give no
// value. A scalar held as a signed integer has no branch here and gives none either.
std::optional<std::uint64_t> de_opt_u64(const Scalar& s) {
  if (const auto* u = std::get_if<std::uint64_t>(&s)) return *u;
  if (const auto* f = std::get_if<double>(&s)) {
    if (std::isnan(*f) || *f < 0) return std::nullopt;
    // The literal rounds to 2^64, the first double that doesn't fit, so the cast below stays in
    // range.
    if (*f >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(*f);
  }
  if (const auto* t = std::get_if<std::string>(&s)) {
    std::string_view text = trimmed(*t);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (!all_digits(text)) return std::nullopt;
    std::uint64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too large is capped, but a digit text too large gives no value.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

// Like de_opt_u64, but with a sign allowed. An unsigned number above the int64 maximum is capped
// to it, while a text out of range gives no value.
std::optional<std::int64_t> de_opt_i64(const Scalar& s) {
  if (const auto* u = std::get_if<std::uint64_t>(&s)) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(*u, std::numeric_limits<std::int64_t>::max()));
  }
  if (const auto* i = std::get_if<std::int64_t>(&s)) return *i;
  if (const auto* f = std::get_if<double>(&s)) return saturate_i64(*f);
  if (const auto* t = std::get_if<std::string>(&s)) {
    std::string_view text = trimmed(*t);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      negative = text.front() == '-';
      text.remove_prefix(1);
    }
    if (!all_digits(text)) return std::nullopt;
    // The minus sign is put back before parsing because the digits of the smallest int64 alone,
    // 9223372036854775808, would overflow. A plus sign stays off, as from_chars doesn't accept
    // one.
    const std::string digits = (negative ? "-" : "") + std::string(text);
    std::int64_t v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

// Numbers are narrowed to float, so large integers may lose digits. Null gives no value.
std::optional<float> de_opt_f32(const Scalar& s) {
  if (const auto* u = std::get_if<std::uint64_t>(&s)) return static_cast<float>(*u);
  if (const auto* i = std::get_if<std::int64_t>(&s)) return static_cast<float>(*i);
  if (const auto* f = std::get_if<double>(&s)) return static_cast<float>(*f);
  if (const auto* t = std::get_if<std::string>(&s)) {
    std::string_view text = trimmed(*t);
    // from_chars takes a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    float v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Anything left over after the number, as in "4.5 stars", makes the whole text invalid.
    if (r.ptr != text.data() + text.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
      return text.front() == '-' ? -std::numeric_limits<float>::infinity()
                                 : std::numeric_limits<float>::infinity();
    }
    if (r.ec != std::errc()) return std::nullopt;
    // "nan(...)" and hexadecimal forms are not decimal numbers.
    for (char c : text) {
      if (c == '(' || c == 'x' || c == 'X') return std::nullopt;
    }
    return v;
  }
  return std::nullopt;
}

// A field read from one Scalar through `Convert`, written by `Write`.
template <class T, T (*Convert)(const Scalar&), void (*Write)(json::Sink&, const T&),
          bool (*Empty)(const T&)>
class LenientCodec final : public json::Codec {
 public:
  // The schema comes from each instance and describes the type as it is written; reading accepts
  // more than the schema says.
  explicit LenientCodec(nlohmann::json schema) : schema_(std::move(schema)) {}
  std::string expected() const override { return "untagged enum Scalar"; }
  void write(json::Sink& out, const void* value) const override {
    Write(out, *static_cast<const T*>(value));
  }
  // The first character decides which kind of value is parsed. The target is assigned only after
  // that succeeds, so a failed read leaves it as it was. Convert itself can't fail: a scalar it
  // can't use turns into a fallback or an empty optional.
  bool read_text(json::TextReader& in, void* value) const override {
    const int c = in.peek();
    // A negative character means the input has ended.
    if (c < 0) return in.syntax_peek("EOF while parsing a value");
    Scalar s;
    if (c == '"') {
      // The opening quote is consumed here, before parse_string; numbers and null are parsed from
      // their first character.
      in.eat();
      std::string text;
      if (!in.parse_string(text)) return false;
      s = std::move(text);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      json::Number n;
      if (!in.parse_number(n)) return false;
      s = of_number(n);
    } else if (c == 'n') {
      if (!in.parse_ident("null")) return false;
      s = std::monostate{};
    } else {
      // The value is skipped first so that broken JSON gets its own syntax error; only a
      // well-formed value of the wrong type reaches the message below.
      if (!in.skip_value()) return false;
      return in.fail(json::Error::Kind::Custom, kNotAScalar);
    }
    *static_cast<T*>(value) = Convert(s);
    return true;
  }
  // The same reading from a parsed value. Both paths end in Convert, so a change to the accepted
  // kinds has to be made in of_value and in read_text.
  bool read_value(json::ValueReader& in, const nlohmann::json& from, void* value) const override {
    const auto s = of_value(from);
    if (!s) return in.fail(json::Error::Kind::Custom, kNotAScalar);
    *static_cast<T*>(value) = Convert(*s);
    return true;
  }
  nlohmann::json schema(json::SchemaBuilder&) const override { return schema_; }
  // Answered by the Empty argument: never for plain values, none for optionals.
  bool is_empty(const void* value) const override { return Empty(*static_cast<const T*>(value)); }

 private:
  nlohmann::json schema_;
};

// For plain strings and ids: an empty text or a 0 is still a value and doesn't count as empty.
template <class T>
bool never(const T&) { return false; }
template <class T>
bool none(const std::optional<T>& v) { return !v; }

std::string text_of(const Scalar& s) { return de_text(s); }
// An id that can't be read becomes 0 instead of failing the read, so 0 can also mean "unreadable".
std::uint64_t rid_of(const Scalar& s) { return de_opt_u64(s).value_or(0); }
std::optional<std::uint64_t> u64_of(const Scalar& s) { return de_opt_u64(s); }
std::optional<std::int64_t> i64_of(const Scalar& s) { return de_opt_i64(s); }
std::optional<float> f32_of(const Scalar& s) { return de_opt_f32(s); }
// 65536 gives no value; a bare cast would have turned it into 0.
std::optional<std::uint16_t> u16_of(const Scalar& s) {
  const auto v = de_opt_u64(s);
  if (!v || *v > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

void write_text(json::Sink& out, const std::string& v) { out.string(v); }
void write_u64(json::Sink& out, const std::uint64_t& v) { out.unsigned_integer(v); }
// An absent value is written as null; leaving the field out altogether is up to the record.
void write_opt_u64(json::Sink& out, const std::optional<std::uint64_t>& v) {
  v ? out.unsigned_integer(*v) : out.null();
}
void write_opt_u16(json::Sink& out, const std::optional<std::uint16_t>& v) {
  v ? out.unsigned_integer(*v) : out.null();
}
void write_opt_i64(json::Sink& out, const std::optional<std::int64_t>& v) {
  v ? out.integer(*v) : out.null();
}
void write_opt_f32(json::Sink& out, const std::optional<float>& v) {
  // JSON has no infinity or NaN, so those are written as null too.
  if (v && std::isfinite(*v)) {
    out.number(*v);
  } else {
    out.null();
  }
}

// One codec for each field type, built on first use and kept until the program ends, because the
// records below refer to it.
const json::Codec& text() {
  static const LenientCodec<std::string, &text_of, &write_text, &never<std::string>> c(
      nlohmann::json{{"type", "string"}});
  return c;
}
// Not nullable in the schema, since rid_of puts 0 in place of a missing number.
const json::Codec& rid() {
  static const LenientCodec<std::uint64_t, &rid_of, &write_u64, &never<std::uint64_t>> c(
      nlohmann::json{{"type", "integer"}, {"minimum", 0}});
  return c;
}
const json::Codec& opt_u64() {
  static const LenientCodec<std::optional<std::uint64_t>, &u64_of, &write_opt_u64, &none<std::uint64_t>>
      c(nlohmann::json{{"type", {"integer", "null"}}, {"minimum", 0}});
  return c;
}
// The limits match u16_of, which gives no value for anything above 65535.
const json::Codec& opt_u16() {
  static const LenientCodec<std::optional<std::uint16_t>, &u16_of, &write_opt_u16, &none<std::uint16_t>>
      c(nlohmann::json{{"type", {"integer", "null"}}, {"minimum", 0}, {"maximum", 65535}});
  return c;
}
const json::Codec& opt_i64() {
  static const LenientCodec<std::optional<std::int64_t>, &i64_of, &write_opt_i64, &none<std::int64_t>>
      c(nlohmann::json{{"type", {"integer", "null"}}});
  return c;
}
const json::Codec& opt_f32() {
  static const LenientCodec<std::optional<float>, &f32_of, &write_opt_f32, &none<float>> c(
      nlohmann::json{{"type", {"number", "null"}}});
  return c;
}

}  // namespace

nlohmann::json uploader_schema(json::SchemaBuilder&) {
  return {{"type", "string"}, {"description", "Who uploaded the revision."}};
}
std::string uploader_text(const Uploader& u) { return u.written(); }
// The returned optional would hold an error text; it is always empty here, so no string is
// refused.
std::optional<std::string> uploader_from(std::string&& s, Uploader& out) {
  out = Uploader::from_text(s);
  return std::nullopt;
}

// Reads and writes the uploader as a plain JSON string through the two functions above.
const json::Codec& json_codec(const Uploader*) {
  static const json::Converted<Uploader, std::string> c("Uploader", &uploader_schema,
                                                         &uploader_text, &uploader_from);
  return c;
}

// A mode with a footprint out of range, say 70000, is read without one, and the field is then left
// out when written.
const json::Codec& json_codec(const ShareMode*) {
  static const auto record = json::Record<ShareMode>("ShareMode", "One DMX mode of an entry.")
                                 .field("name", &ShareMode::name, text())
                                 .defaulted()
                                 .field("dmxfootprint", &ShareMode::dmxfootprint, opt_u16())
                                 .defaulted()
                                 .omit_when_none();
  return record;
}

const json::Codec& json_codec(const ShareEntry*) {
  // Only rid has no default, so an entry must carry it, though a null there is read as 0. An
  // absent filesize is left out when written, while creationDate, lastModified and rating are
  // written as null.
  static const auto record =
      json::Record<ShareEntry>("ShareEntry", "One revision of a fixture file in the GDTF Share.")
          .field("rid", &ShareEntry::rid, rid())
          .field("fixture", &ShareEntry::fixture, text())
          .defaulted()
          .field("manufacturer", &ShareEntry::manufacturer, text())
          .defaulted()
          .field("revision", &ShareEntry::revision, text())
          .defaulted()
          .field("creationDate", &ShareEntry::creation_date, opt_i64())
          .defaulted()
          .field("lastModified", &ShareEntry::last_modified, opt_i64())
          .defaulted()
          .field("uploader", &ShareEntry::uploader)
          .defaulted()
          .field("rating", &ShareEntry::rating, opt_f32())
          .defaulted()
          .field("version", &ShareEntry::version, text())
          .defaulted()
          .field("creator", &ShareEntry::creator, text())
          .defaulted()
          .field("uuid", &ShareEntry::uuid, text())
          .defaulted()
          .field("filesize", &ShareEntry::filesize, opt_u64())
          .defaulted()
          .omit_when_none()
          .field("modes", &ShareEntry::modes)
          .defaulted();
  return record;
}

const json::Codec& json_codec(const Catalogue*) {
  // The timestamp may be missing; the time of the fetch and the entries have no default.
  static const auto record =
      json::Record<Catalogue>("Catalogue", "The GDTF Share catalogue as the bench keeps it.")
          .field("timestamp", &Catalogue::timestamp)
          .defaulted()
          .field("fetched_unix_ms", &Catalogue::fetched_unix_ms)
          .field("entries", &Catalogue::entries);
  return record;
}

// A missing file, invalid UTF-8 and JSON that doesn't fit all give the same empty result, so a
// caller can treat a damaged cache like an absent one.
std::optional<Catalogue> Catalogue::read(const std::filesystem::path& path) {
  auto text = state::atomic::read_file(path);
  // Tested before parsing, so that no ill-formed text gets into the entries.
  if (!text || !core::utf8::is_valid(*text)) return std::nullopt;
  auto catalogue = json::read<Catalogue>(*text);
  if (!catalogue) return std::nullopt;
  return std::move(*catalogue);
}

Status<ShareError> Catalogue::write(const std::filesystem::path& path) const {
  // A bare file name has an empty parent path, for which there is no folder to create.
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return ShareError::io(path.parent_path(), IoError::from_errno(ec.value()));
  }
  auto replaced = state::atomic::replace(path, json::write(*this));
  // The error names the catalogue file, whereas the one above names the folder.
  if (!replaced) return ShareError::io(path, std::move(replaced).error());
  return Unit{};
}

}  // namespace veltrix::knowledge::share
