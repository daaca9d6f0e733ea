#pragma once
// Decoded parameter data: each field of a command with its names, its type
// name, the labels of its choices and, after a decode, its typed Value and the
// value rendered as text. Layouts carry no value and no text.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/rdm/pid/metadata/int_kind.hpp"

namespace veltrix::rdm::pid::metadata {

struct DecodedField;

// One named value of a labelled field (an ENUM_LABEL entry's counterpart).
struct LabelValue {
  Int128 value = 0;   // 0 or 1 for a boolean's labels
  std::string label;  // the label's displayName, else its name
  friend bool operator==(const LabelValue&, const LabelValue&) = default;
};

// One named bit of a decoded bit field.
struct BitValue {
  std::uint32_t index = 0;
  std::optional<std::string> name;  // displayName, else name
  bool set = false;
  friend bool operator==(const BitValue&, const BitValue&) = default;
};

struct IntegerValue {
  // The number as read. A "uint128" of 2^127 or more keeps its bit pattern
  // here (a negative number); its text and scaled figure show it unsigned.
  Int128 raw = 0;
  std::optional<std::string> label;  // the label whose value equals raw
  std::optional<double> scaled;      // raw x prefixBase^prefixPower, when either is given
  std::optional<std::string> unit;   // E1.20 Table A-13 symbol, when units is given
  friend bool operator==(const IntegerValue&, const IntegerValue&) = default;
};
struct BooleanValue {
  bool value = false;
  std::optional<std::string> label;
  friend bool operator==(const BooleanValue&, const BooleanValue&) = default;
};
struct BytesValue {
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const BytesValue&, const BytesValue&) = default;
};
struct TextValue {
  std::string text;
  friend bool operator==(const TextValue&, const TextValue&) = default;
};
struct BitsValue {
  std::vector<BitValue> bits;  // every named bit, in the description's order
  friend bool operator==(const BitsValue&, const BitsValue&) = default;
};
struct CompoundValue {
  std::vector<DecodedField> fields;  // one per member
  friend bool operator==(const CompoundValue&, const CompoundValue&);
};
struct ListValue {
  std::vector<DecodedField> items;  // one per item
  friend bool operator==(const ListValue&, const ListValue&);
};

// In this order: integer, boolean, bytes, text, bits, compound, list.
using Value = std::variant<IntegerValue, BooleanValue, BytesValue, TextValue, BitsValue,
                           CompoundValue, ListValue>;

struct DecodedField {
  std::optional<std::string> name;
  std::optional<std::string> display_name;
  std::optional<std::string> notes;
  std::string kind;                 // the type name: "uint8", "string", "bitField", ...
  std::vector<LabelValue> labels;   // a command's own integer or boolean fields only
  bool enumerated = false;          // the labels are the whole set of allowed values
  std::optional<Value> value;       // absent in a layout
  std::optional<std::string> text;  // the value rendered; absent in a layout
  friend bool operator==(const DecodedField&, const DecodedField&) = default;
};

inline bool operator==(const CompoundValue& a, const CompoundValue& b) {
  return a.fields == b.fields;
}
inline bool operator==(const ListValue& a, const ListValue& b) {
  return a.items == b.items;
}

// A decoded command: its fields and the bytes left over after the last one.
struct Decoded {
  std::vector<DecodedField> fields;
  std::uint64_t left_over = 0;
  friend bool operator==(const Decoded&, const Decoded&) = default;
};

}  // namespace veltrix::rdm::pid::metadata
