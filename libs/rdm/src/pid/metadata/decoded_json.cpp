// The JSON form, schema and reading back of decoded parameter data.

#include "veltrix/rdm/pid/metadata/decoded_json.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/tagged.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::rdm::pid::metadata {

namespace {

using json::Codec;
using json::SchemaBuilder;
using json::Sink;
using json::TextReader;
using json::ValueReader;
using Json = nlohmann::json;

// Handed to clean() for the free texts below, so they share one limit, kProseMax. The kind of a
// field doesn't pass through here: read_back_kind holds it to a fixed list instead.
std::string prose(std::string s) {
  return text::read_back_prose(s, text::kProseMax);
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
// Description::blank fills these for each field of a layout but, in a decode, for top-level fields
// only, so an empty list on a nested member doesn't mean that the description has no labels.
const char* const kLabelsText =
    "The labels the description gives an integer or boolean field, for\n"
    "a UI that lists the choices. Empty for other types.";
const char* const kEnumeratedText = "`true` when the labels are the whole set of allowed values.";
const char* const kTextText =
    "The value rendered: number with unit, label with number, hex,\n"
    "quoted text, set bits. Locale-neutral; the words are the fixture's.";
// A missing base counts as 10 and a missing power as 0, so raw 1234 with only a power of -1 gives
// 123.4.
const char* const kScaledText = "`raw × prefixBase^prefixPower`, when either is given.";
const char* const kUnitText = "Table A-13 symbol, when `units` is given.";
const char* const kBitsText = "Every named bit, in the description's order, with its state.";

// Returns nullopt whatever the input: an unknown kind is stored as an empty string instead of
// being reported.
std::optional<std::string> kind_from(std::string&& text, std::string& out) {
  out = read_back_kind(std::move(text));
  return std::nullopt;
}
std::string kind_to(const std::string& kind) {
  return kind;
}

// Built on first use and kept for the rest of the program, so the reference stays good for the
// DecodedField codec that takes it.
const Codec& kind_codec() {
  static const json::Converted<std::string, std::string> codec("", nullptr, kind_to, kind_from);
  return codec;
}

}  // namespace

// Compares exactly, case included: "uint8" comes back as it is, "UInt8" as an empty string.
// Description::blank fills kind from kind_name, so a name that function can give must stand in
// this list, or it is lost on reading back. The array's size has to grow with the list.
std::string read_back_kind(std::string kind) {
  static constexpr std::array<std::string_view, 18> kKinds = {
      "int8",    "int16",    "int32",    "int64",   "int128",     "uint8",
      "uint16",  "uint32",   "uint64",   "uint128", "bytes",      "string",
      "boolean", "bitField", "compound", "list",    "pdEnvelope", "$ref"};
  for (auto k : kKinds) {
    if (k == kind) return kind;
  }
  return {};
}

// The pointer only picks the overload by its type and is not read, here and in the codecs below.
// Each codec is a function-local static, built once on first use. In the chain, defaulted() and
// clean() apply to the field named just before them, so their place matters.
const json::Codec& json_codec(const LabelValue*) {
  static const auto r = json::Record<LabelValue>("LabelValue", kLabelValueText)
                            .field("value", &LabelValue::value)
                            .field("label", &LabelValue::label)
                            .clean(prose);
  return r;
}

const json::Codec& json_codec(const BitValue*) {
  static const auto r = json::Record<BitValue>("BitValue")
                            .field("index", &BitValue::index)
                            .field("name", &BitValue::name)
                            .defaulted()
                            .clean(prose)
                            .field("set", &BitValue::set);
  return r;
}

// The texts are cleaned, while raw and scaled are numbers and need no cleaning. The decoder sets
// label, scaled and unit independently, so a labelled value can carry all three.
const json::Codec& json_codec(const IntegerValue*) {
  static const auto r = json::Record<IntegerValue>("Value::Integer")
                            .struct_variant()
                            .field("raw", &IntegerValue::raw)
                            .field("label", &IntegerValue::label)
                            .defaulted()
                            .clean(prose)
                            .field("scaled", &IntegerValue::scaled, kScaledText)
                            .field("unit", &IntegerValue::unit, kUnitText)
                            .defaulted()
                            .clean(prose);
  return r;
}
const json::Codec& json_codec(const BooleanValue*) {
  static const auto r = json::Record<BooleanValue>("Value::Boolean")
                            .struct_variant()
                            .field("value", &BooleanValue::value)
                            .field("label", &BooleanValue::label)
                            .defaulted()
                            .clean(prose);
  return r;
}
const json::Codec& json_codec(const BytesValue*) {
  static const auto r =
      json::Record<BytesValue>("Value::Bytes").struct_variant().field("bytes", &BytesValue::bytes);
  return r;
}
const json::Codec& json_codec(const TextValue*) {
  static const auto r = json::Record<TextValue>("Value::Text")
                            .struct_variant()
                            .field("text", &TextValue::text)
                            .clean(prose);
  return r;
}
const json::Codec& json_codec(const BitsValue*) {
  static const auto r = json::Record<BitsValue>("Value::Bits")
                            .struct_variant()
                            .field("bits", &BitsValue::bits, kBitsText);
  return r;
}
// The members are DecodedFields whose values may be compounds or lists again, so the types form a
// circle through Value and DecodedField.
const json::Codec& json_codec(const CompoundValue*) {
  static const auto r = json::Record<CompoundValue>("Value::Compound")
                            .struct_variant()
                            .field("fields", &CompoundValue::fields);
  return r;
}
const json::Codec& json_codec(const ListValue*) {
  static const auto r =
      json::Record<ListValue>("Value::List").struct_variant().field("items", &ListValue::items);
  return r;
}

// The tags stand without their types, so they go by position and must keep the order of Value's
// alternatives; a new alternative needs a tag here and a codec above. A pdEnvelope has no tag of
// its own: it decodes to a BytesValue and appears under bytes.
const json::Codec& json_codec(const Value*) {
  static const json::Tagged<Value> codec(
      "Value", kValueText, {"integer", "boolean", "bytes", "text", "bits", "compound", "list"});
  return codec;
}

// kind is given its codec by hand because its type is a plain string, which by itself says nothing
// of the list of known kinds. value is left empty by a layout and filled by a decode. The texts of
// labels are cleaned by LabelValue's own codec.
const json::Codec& json_codec(const DecodedField*) {
  static const auto r = json::Record<DecodedField>("DecodedField", kDecodedFieldText)
                            .field("name", &DecodedField::name)
                            .defaulted()
                            .clean(prose)
                            .field("display_name", &DecodedField::display_name)
                            .defaulted()
                            .clean(prose)
                            .field("notes", &DecodedField::notes)
                            .defaulted()
                            .clean(prose)
                            .field("kind", &DecodedField::kind, kind_codec(), kKindText)
                            .field("labels", &DecodedField::labels, kLabelsText)
                            .defaulted()
                            .field("enumerated", &DecodedField::enumerated, kEnumeratedText)
                            .defaulted()
                            .field("value", &DecodedField::value)
                            .field("text", &DecodedField::text, kTextText)
                            .defaulted()
                            .clean(prose);
  return r;
}

}  // namespace veltrix::rdm::pid::metadata
