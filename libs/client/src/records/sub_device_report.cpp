/*
 * Gives a sub-device its number as id and a name from its quoted label and its model description.
 */
#include "veltrix/client/records/sub_device_report.hpp"

namespace veltrix::client {

std::int64_t id(const findings::snapshot::SubDeviceReport& report) { return report.number; }

std::string display_name(const findings::snapshot::SubDeviceReport& report) {
  std::string out;
  if (report.device_label) out = "\u201C" + *report.device_label + "\u201D";
  if (report.model_description && !report.model_description->empty()) {
    // The middle dot is added only when a label stands before it.
    if (!out.empty()) out += " \u00B7 ";
    out += *report.model_description;
  }
  return out;
}

}  // namespace veltrix::client
