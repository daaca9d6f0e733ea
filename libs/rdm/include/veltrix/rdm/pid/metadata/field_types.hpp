#pragma once
// The contents of a description field's nine types: the integer, boolean,
// bytes, string, bit field, compound, list and envelope records, with the
// entries inside them (labels, ranges, bit definitions). Plain values, built
// once by the document reader and never changed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/rdm/pid/metadata/box.hpp"
#include "veltrix/rdm/pid/metadata/int_kind.hpp"

namespace veltrix::rdm::pid::metadata {

struct Field;

// One entry of an integer's "labels".
struct LabeledInteger {
  std::string name;
  std::optional<std::string> display_name;
  std::optional<std::string> notes;
  std::vector<std::string> resources;
  Int128 value = 0;
  friend bool operator==(const LabeledInteger&, const LabeledInteger&) = default;
};

// One entry of a boolean's "labels".
struct LabeledBoolean {
  std::string name;
  std::optional<std::string> display_name;
  std::optional<std::string> notes;
  std::vector<std::string> resources;
  bool value = false;
  friend bool operator==(const LabeledBoolean&, const LabeledBoolean&) = default;
};

// One entry of an integer's "ranges"; either bound may be absent.
struct Range {
  std::optional<Int128> minimum;
  std::optional<Int128> maximum;
  friend bool operator==(const Range&, const Range&) = default;
};

// One entry of a bit field's "bits".
struct Bit {
  std::optional<std::string> name;
  std::optional<std::string> display_name;
  std::optional<std::string> notes;
  std::vector<std::string> resources;
  std::uint32_t index = 0;
  std::optional<bool> reserved;
  std::optional<bool> value_if_reserved;
  friend bool operator==(const Bit&, const Bit&) = default;
};

struct IntegerType {
  IntKind kind = IntKind::U8;
  std::vector<LabeledInteger> labels;  // unique entries
  std::optional<bool> restrict_to_labeled;
  std::vector<Range> ranges;
  std::optional<std::uint8_t> units;         // E1.20 Table A-13 code
  std::optional<std::int32_t> prefix_power;  // scale exponent (absent: 0)
  std::optional<std::int64_t> prefix_base;   // scale base (absent: 10)
  friend bool operator==(const IntegerType&, const IntegerType&) = default;
};

struct BooleanType {
  std::vector<LabeledBoolean> labels;  // unique entries
  friend bool operator==(const BooleanType&, const BooleanType&) = default;
};

struct BytesType {
  std::optional<std::string> format;
  std::optional<std::uint64_t> min_length;  // bytes
  std::optional<std::uint64_t> max_length;
  friend bool operator==(const BytesType&, const BytesType&) = default;
};

struct StringType {
  std::optional<std::string> format;
  std::optional<std::string> pattern;
  std::optional<std::uint64_t> min_length;  // characters
  std::optional<std::uint64_t> max_length;
  std::optional<std::uint64_t> min_bytes;  // bytes
  std::optional<std::uint64_t> max_bytes;
  std::optional<bool> restrict_to_ascii;
  friend bool operator==(const StringType&, const StringType&) = default;
};

struct BitFieldType {
  std::uint32_t size = 0;  // bits
  std::vector<Bit> bits;   // unique entries, never more than `size`
  std::optional<bool> value_for_unspecified;
  friend bool operator==(const BitFieldType&, const BitFieldType&) = default;
};

struct CompoundType {
  std::vector<Field> subtypes;
  friend bool operator==(const CompoundType&, const CompoundType&);
};

struct ListType {
  Box<Field> item_type;
  std::optional<std::uint64_t> min_items;
  std::optional<std::uint64_t> max_items;
  friend bool operator==(const ListType&, const ListType&);
};

struct PdEnvelopeType {
  std::optional<std::uint8_t> length;
  friend bool operator==(const PdEnvelopeType&, const PdEnvelopeType&) = default;
};

// A field that stands for another: the "$ref" text, resolved on use.
struct RefType {
  std::string ref;
  friend bool operator==(const RefType&, const RefType&) = default;
};

}  // namespace veltrix::rdm::pid::metadata
