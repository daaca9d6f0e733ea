#pragma once
// The one JSON form of decoded parameter data, with its JSON Schema, and its
// reading back (from JSON text and from parsed values), through the JSON
// toolkit: json::write / json::read / json::from_value / json::schema_document
// work on DecodedField, Value, BitValue, LabelValue and lists of them.
//
// Every member is always written, absent ones as null. A Value is externally
// tagged: {"integer": {"raw": 1, "label": null, "scaled": null, "unit": null}}.
// Integers ("raw", a label's "value") are signed 128-bit and written in full
// in text; an in-memory document holds only -2^63..2^64-1, so build one with
// json::to_value_checked, which refuses other values with "number out of range".
// Reading back cleans every free text (layout controls out, at most 7623
// bytes) and takes an unknown "kind" as "".

#include <string>
#include <string_view>
#include <vector>

#include "veltrix/json/codec.hpp"
#include "veltrix/rdm/pid/metadata/decoded.hpp"

namespace veltrix::rdm::pid::metadata {

const json::Codec& json_codec(const DecodedField*);
const json::Codec& json_codec(const Value*);
// The contents of the seven variants.
const json::Codec& json_codec(const IntegerValue*);
const json::Codec& json_codec(const BooleanValue*);
const json::Codec& json_codec(const BytesValue*);
const json::Codec& json_codec(const TextValue*);
const json::Codec& json_codec(const BitsValue*);
const json::Codec& json_codec(const CompoundValue*);
const json::Codec& json_codec(const ListValue*);
const json::Codec& json_codec(const BitValue*);
const json::Codec& json_codec(const LabelValue*);

// A "kind" read back: the text when it is one of the 18 type names ("uint8",
// "bitField", "$ref", ...), else "".
std::string read_back_kind(std::string kind);

}  // namespace veltrix::rdm::pid::metadata
