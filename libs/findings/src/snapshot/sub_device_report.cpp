// JSON form of a sub-device's report.

#include "veltrix/findings/snapshot/sub_device_report.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

// The address passed in is not used; overload resolution needs the pointer's type and nothing
// else.
const json::Codec& json_codec(const SubDeviceReport*) {
  using T = SubDeviceReport;
  // The three optional texts are defaulted, so a module that does not support those parameters
  // still loads. `rollup` is stored and cannot be rebuilt from this object alone, since it also
  // counts status entries kept in the snapshot's own list. A module with sensors all rated Ok and
  // a status entry of type 0x04 naming it gets an Error rollup with nothing here to show why.
  static const auto record =
      json::Record<T>("SubDeviceReport",
                      "One sub-device of the fixture (§9): a module of a dimmer rack, a port\n"
                      "of a splitter, a cell of a multi-cell fixture. Each has its own\n"
                      "DEVICE_INFO, sensors and DMX configuration, which the root device does\n"
                      "not repeat — for a rack the root is nearly empty and *this* is the\n"
                      "report.\n"
                      "\n"
                      "Status messages stay in [`DiagnosticSnapshot::status`]: the queue is\n"
                      "the root's (§10.3.1), and each entry already names its sub-device. The\n"
                      "per-module `rollup` folds in the ones that name this module.")
          .field("number", &T::number, "1–65520; 0 is the root and never appears here.")
          .field("model_description", &T::model_description, stored::opt(32),
                 "The module's own text, where it supports the PIDs. A rack's slots\n"
                 "may hold different module types, so this can differ from the root.")
          .defaulted()
          .field("device_label", &T::device_label, stored::opt(32))
          .defaulted()
          .field("model_id", &T::model_id)
          .field("product_category", &T::product_category, stored::prose(),
                 "Table A-5 name for the module's own product category.")
          .field("rollup", &T::rollup)
          .field("sensors", &T::sensors)
          .field("config", &T::config)
          .field("status_threshold", &T::status_threshold, stored::opt_prose(),
                 "SUB_DEVICE_STATUS_REPORT_THRESHOLD (§10.3.5) as a status-type name,\n"
                 "for a device that has it. A threshold that hides messages raises\n"
                 "a finding.")
          .defaulted()
          .field("findings", &T::findings);
  // The record is a function-local static, so the reference outlives the call.
  return record;
}

}  // namespace veltrix::findings::snapshot
