/*
 * Gives a parameter its PID as a number and as hex text, and gives decoded fields and label values
 * their display texts.
 */
#include "veltrix/client/records/param_info.hpp"

#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/pid/metadata/int_kind.hpp"

namespace veltrix::client {

std::int64_t id(const findings::snapshot::ParamInfo& param) { return param.pid; }

std::string pid_hex(const findings::snapshot::ParamInfo& param) {
  return findings::snapshot::hex4(param.pid);
}

// The display name wins whenever it is set, even if it is empty.
std::optional<std::string> label(const rdm::pid::metadata::DecodedField& field) {
  if (field.display_name) return field.display_name;
  return field.name;
}

std::string value_text(const rdm::pid::metadata::LabelValue& label) {
  return rdm::pid::metadata::to_decimal(label.value);
}

}  // namespace veltrix::client
