#include "veltrix/rdm/pid/metadata/field.hpp"

namespace veltrix::rdm::pid::metadata {

std::string_view kind_name(const Field& field) {
  struct Visitor {
    std::string_view operator()(const IntegerType& t) const { return word(t.kind); }
    std::string_view operator()(const BooleanType&) const { return "boolean"; }
    std::string_view operator()(const BytesType&) const { return "bytes"; }
    std::string_view operator()(const StringType&) const { return "string"; }
    std::string_view operator()(const BitFieldType&) const { return "bitField"; }
    std::string_view operator()(const CompoundType&) const { return "compound"; }
    std::string_view operator()(const ListType&) const { return "list"; }
    std::string_view operator()(const PdEnvelopeType&) const { return "pdEnvelope"; }
    std::string_view operator()(const RefType&) const { return "$ref"; }
  };
  return std::visit(Visitor{}, field.type);
}

std::string field_name(const Field& field, std::size_t n) {
  if (field.name) return *field.name;
  if (field.display_name) return *field.display_name;
  return "#" + std::to_string(n);
}

}  // namespace veltrix::rdm::pid::metadata
