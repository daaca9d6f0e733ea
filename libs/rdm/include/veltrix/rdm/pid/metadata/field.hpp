#pragma once
// Field: one field of a command, a compound's member or a list's item, with
// its names, notes, resources and one of nine types. A Field owns the whole
// tree below it; copying one copies it deeply.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veltrix/rdm/pid/metadata/field_types.hpp"

namespace veltrix::rdm::pid::metadata {

// In the order of the types: Integer, Boolean, Bytes, String, BitField,
// Compound, List, PdEnvelope, Ref.
using FieldType = std::variant<IntegerType, BooleanType, BytesType, StringType, BitFieldType,
                               CompoundType, ListType, PdEnvelopeType, RefType>;

struct Field {
  std::optional<std::string> name;          // never empty when present
  std::optional<std::string> display_name;  // never empty when present
  std::optional<std::string> notes;
  std::vector<std::string> resources;
  FieldType type;

  bool is_ref() const { return std::holds_alternative<RefType>(type); }
  friend bool operator==(const Field&, const Field&) = default;
};

// The field's type name: the integer kind's word, or "boolean", "bytes",
// "string", "bitField", "compound", "list", "pdEnvelope", "$ref".
std::string_view kind_name(const Field& field);

// The name a message uses for a field: its name, else its display name,
// else "#n".
std::string field_name(const Field& field, std::size_t n);

inline bool operator==(const CompoundType& a, const CompoundType& b) {
  return a.subtypes == b.subtypes;
}
inline bool operator==(const ListType& a, const ListType& b) {
  return a.item_type == b.item_type && a.min_items == b.min_items && a.max_items == b.max_items;
}

}  // namespace veltrix::rdm::pid::metadata
