// JSON form of one named value of an enumerated parameter.

#include "veltrix/diagnostics/snapshot/enum_value.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::diagnostics::snapshot {

// The record is built once, on the first call, and later calls get the same object. The pointer is
// never read: its type alone picks this overload, so a null one will do.
const json::Codec& json_codec(const EnumValue*) {
  static const auto record =
      json::Record<EnumValue>("EnumValue", "One named value of an enumerated parameter.")
          .field("value", &EnumValue::value, "The value.")
          .field("label", &EnumValue::label, rdm::pid::text::stored::prose(),
                 "Its name, as the fixture gave it through ENUM_LABEL.");
  return record;
}

}  // namespace veltrix::diagnostics::snapshot
