// JSON form of one named value of an enumerated parameter.

#include "veltrix/findings/manufacturer_pids/enum_value.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::manufacturer_pids {

// The pointer is unnamed and never read: its type alone picks this overload. The record is a
// function-local static, built on the first call and shared by later ones, so the returned
// reference stays good until the program's statics are destroyed.
const json::Codec& json_codec(const EnumValue*) {
  static const auto record =
      json::Record<EnumValue>("EnumValue",
                              "One named value of an enumerated manufacturer parameter, from\n"
                              "ENUM_LABEL (§10.4.3) or the fixture's own metadata description\n"
                              "(E1.37-5 §5), whose labels may be any Unicode.")
          .field("value", &EnumValue::value)
          .field("label", &EnumValue::label, rdm::pid::text::stored::prose(),
                 "The value's name. Read back as prose, since either source may\n"
                 "fill it.");
  return record;
}

}  // namespace veltrix::findings::manufacturer_pids
