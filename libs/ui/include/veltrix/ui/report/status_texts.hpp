#pragma once
// The texts of the report's status, queued-message and sub-device sections:
// the note over the status rows, the sub-device a status row names, what a
// queued message says, and a sub-device block's title, fields and findings.
// Pure.
//
//   status_note(snapshot)   // "None reported." for a read queue with nothing in it

#include <QtCore/QString>
#include <optional>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/ui/report/config_texts.hpp"

namespace veltrix::ui {

// Why the status queue was not read; else "None reported." when it held
// nothing; else none.
std::optional<QString> status_note(const findings::snapshot::DiagnosticSnapshot& snapshot);

// "sub-device {n}" for an entry a sub-device raised; none for the root's.
std::optional<QString> status_sub_device(const findings::snapshot::StatusEntry& entry);

// The block's title: the label and model ("“Dock 3” · Dimmer"), else the
// product category's name.
QString sub_device_title(const findings::snapshot::SubDeviceReport& report);

// The configuration's fields, then "Reports": "{threshold} and up" when the
// sub-device has a status threshold.
std::vector<ConfigField> sub_device_fields(const findings::snapshot::SubDeviceReport& report);

// The configuration's findings then the sub-device's own, less the ok ones
// whose id begins "config-address-fits" (an address that fits says nothing
// about a module).
std::vector<findings::assess::Finding> sub_device_findings(
    const findings::snapshot::SubDeviceReport& report);

}  // namespace veltrix::ui
