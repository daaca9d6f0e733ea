#pragma once
// The readers of a description document's fields and their types.

#include <string_view>

#include "record.hpp"
#include "veltrix/rdm/pid/metadata/field.hpp"

namespace veltrix::rdm::pid::metadata::detail {

// One field from one JSON value: names, notes, resources, then "$ref" or
// the type its "type" word selects.
Read<Field> read_field(const Json& value);

// The type named by `word` from the field's remaining entries (for the ten
// integer words "type" is still among them).
Read<FieldType> read_type(std::string_view word, const Entries& entries);

}  // namespace veltrix::rdm::pid::metadata::detail
