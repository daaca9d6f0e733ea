/*
 * Defines the JSON codecs for the fixture types: enumerations, strings and integers converted with
 * a check, records and a tagged variant. The json_codec overloads are told apart by their pointer
 * parameter, which is unnamed and never read, so it serves only to select the type. Each codec is
 * a function-local static, built on the first call and returned by reference, so the reference
 * stays good for later calls. Small helpers supply the hand-written schemas, the hex digits and
 * the trimming that some of these codecs use.
 */
#include "fixtures.hpp"

#include <cstdio>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/tagged.hpp"

namespace fixture {

namespace json = veltrix::json;

const json::Codec& json_codec(const Severity*) {
  static const json::Enumeration<Severity> e("Severity", "How bad a finding is.",
                                             {
                                                 {Severity::Ok, "ok", "Nothing wrong."},
                                                 {Severity::Warning, "warning", "Worth a look."},
                                                 {Severity::Error, "error", ""},
                                             });
  return e;
}

const json::Codec& json_codec(const Source*) {
  static const json::Enumeration<Source> e(
      "Source", "Where the brand came from.",
      {
          {Source::Fixture, "fixture", "The unit's own label."},
          {Source::Registry, "registry", "The registry."},
          {Source::Unknown, "unknown", "Neither."},
      });
  return e;
}

// The two-part entries give a value and its written name, leaving out the description that the
// entries of Severity and Source carry.
const json::Codec& json_codec(const ListKind*) {
  static const json::Enumeration<ListKind> e(
      "ListKind", "", {{ListKind::Enhanced, "enhanced"}, {ListKind::Standard, "standard"}});
  return e;
}

// The written name is passed as text and not derived from the enumerator, so Lone::Only is
// "only-one" in JSON.
const json::Codec& json_codec(const Lone*) {
  static const json::Enumeration<Lone> e("Lone", "", {{Lone::Only, "only-one"}});
  return e;
}

namespace fixtures {

// Lower-case digits give -1 like any other character, in step with the upper-case pattern in
// code_schema. 'C' gives 2 + 10 = 12.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The pattern states the same form that the Code reader checks by hand: four digits, a colon,
// eight digits. Change both together, or the schema will promise something the reader refuses.
nlohmann::json code_schema(json::SchemaBuilder&) {
  return {{"type", "string"},
          {"pattern", "^[0-9A-F]{4}:[0-9A-F]{8}$"},
          {"description", "Manufacturer and device id, upper-case hex."}};
}

}  // namespace fixtures
using namespace fixtures;

const json::Codec& json_codec(const Code*) {
  static const json::Converted<Code, std::string> codec(
      "Code", &code_schema,
      [](const Code& c) {
        // A 16-bit maker and a 32-bit device print as 4 + 1 + 8 characters, 14 bytes with the
        // terminator, which fits.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04X:%08X", unsigned(c.maker), unsigned(c.device));
        return std::string(buf);
      },
      [](std::string&& s, Code& out) -> std::optional<std::string> {
        // In these converters a returned sentence means refusal and nullopt means success. The
        // sentence is made once up front because two checks below return it.
        const std::optional<std::string> refusal = "invalid code text \"" + s + "\"";
        // The length is tested first, so s[4] is read only when it exists.
        if (s.size() != 13 || s[4] != ':') return refusal;
        std::uint64_t v[2] = {0, 0};
        for (std::size_t i = 0; i < 13; ++i) {
          if (i == 4) continue;
          const int h = hex(s[i]);
          if (h < 0) return refusal;
          // The comparison picks the slot: 0 before the colon, 1 after it. "0010:0000002A" gives
          // v[0] = 1*16+0 = 16 and v[1] = 2*16+10 = 42.
          v[i > 4] = v[i > 4] * 16 + static_cast<std::uint64_t>(h);
        }
        // Reached only once every digit has passed, so a refused text leaves out untouched. Four
        // and eight hex digits fit 16 and 32 bits, so the casts lose nothing.
        out = {static_cast<std::uint16_t>(v[0]), static_cast<std::uint32_t>(v[1])};
        return std::nullopt;
      });
  return codec;
}

namespace fixtures {
// The maximum repeats the limit tested in the Universe reader, and the two must move together.
nlohmann::json universe_schema(json::SchemaBuilder&) {
  return {{"type", "integer"}, {"format", "uint16"}, {"minimum", 0}, {"maximum", 32767}};
}
}  // namespace fixtures
using namespace fixtures;

const json::Codec& json_codec(const Universe*) {
  static const json::Converted<Universe, std::uint16_t> codec(
      "", &universe_schema, [](const Universe& u) { return u.value; },
      [](std::uint16_t&& n, Universe& out) -> std::optional<std::string> {
        // The uint16_t carrier goes up to 65535, so its type alone does not keep the limit: 32767
        // is accepted and 32768 is refused here.
        if (n > 32767) return "Port-Address " + std::to_string(n) + " is above 32767";
        out.value = n;
        return std::nullopt;
      });
  return codec;
}

const json::Codec& json_codec(const Point*) {
  static const auto r =
      json::Record<Point>("Point").field("x", &Point::x, "Across.").field("y", &Point::y, "Down.");
  return r;
}

const json::Codec& json_codec(const Wrap*) {
  static const auto r = json::Record<Wrap>("Wrap").field("v", &Wrap::v);
  return r;
}

namespace fixtures {
// Strips spaces only, so tabs and line breaks stay. "  a b " has its first other character at 2
// and its last at 4, so three characters from 2 are kept: "a b".
std::string trimmed(std::string s) {
  const auto b = s.find_first_not_of(' ');
  // Text that is empty or all spaces must leave here, because npos is not a valid start for
  // substr.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
}  // namespace fixtures
using namespace fixtures;

// Modifiers such as clean, defaulted and omit_when_false are written after the field they concern,
// so a new field must not be put between a field and its modifiers.
const json::Codec& json_codec(const Reading*) {
  static const auto r = json::Record<Reading>("Reading", "One sensor as read.")
                            .field("number", &Reading::number, "The sensor number.")
                            .field("label", &Reading::label, "Its label.")
                            .clean(&trimmed)
                            .field("value", &Reading::value, "Present value; null when unread.")
                            .field("severity", &Reading::severity)
                            .field("points", &Reading::points, "Calibration points.")
                            .defaulted()
                            .field("stuck", &Reading::stuck, "Frozen value.")
                            .defaulted()
                            .omit_when_false()
                            .field("code", &Reading::code)
                            .omit_when_none()
                            .field("scale", &Reading::scale);
  return r;
}

// The field source falls back to a named value, Source::Unknown, through defaults, where other
// fields use plain defaulted. The field leftover is given its codec explicitly, unlike the fields
// around it.
const json::Codec& json_codec(const Doc*) {
  static const auto r =
      json::Record<Doc>("Doc")
          .field("taken", &Doc::taken)
          .field("code", &Doc::code)
          .field("universe", &Doc::universe, "The universe it was read on.")
          .defaulted()
          .omit_when_none()
          .field("source", &Doc::source, "Which source answered.")
          .defaults(Source::Unknown)
          .field("list", &Doc::list)
          .defaulted()
          .field("readings", &Doc::readings)
          .field("counters", &Doc::counters)
          .defaulted()
          .omit_when_empty()
          .field("extra", &Doc::extra)
          .defaulted()
          .omit_when_empty()
          .field("leftover", &Doc::leftover, json::usize_codec(), "Bytes not understood.")
          .defaulted()
          .field("lone", &Doc::lone)
          .omit_when_none();
  return r;
}

// The record's own name is "Value::Integer", while the tag listed in the codec for Value is
// "integer". They are separate strings, so renaming one does not rename the other.
const json::Codec& json_codec(const IntegerValue*) {
  static const auto r = json::Record<IntegerValue>("Value::Integer")
                            .struct_variant()
                            .field("raw", &IntegerValue::raw)
                            .field("label", &IntegerValue::label)
                            .defaulted()
                            .field("scaled", &IntegerValue::scaled, "Scaled figure.");
  return r;
}

const json::Codec& json_codec(const TextValue*) {
  static const auto r =
      json::Record<TextValue>("Value::Text").struct_variant().field("text", &TextValue::text);
  return r;
}

const json::Codec& json_codec(const Value*) {
  static const json::Tagged<Value> codec("Value", "A decoded value.", {"integer", "text"});
  return codec;
}

const json::Codec& json_codec(const Holder*) {
  static const auto r = json::Record<Holder>("Holder")
                            .field("value", &Holder::value)
                            .field("bytes", &Holder::bytes)
                            .defaulted();
  return r;
}

// Only unit has a default, "C". No modifier follows range.
const json::Codec& json_codec(const Limits*) {
  static const auto r = json::Record<Limits>("Limits")
                            .field("range", &Limits::range, "Lowest and highest.")
                            .field("unit", &Limits::unit)
                            .defaults("C");
  return r;
}

}  // namespace fixture
