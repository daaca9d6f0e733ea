#pragma once
// The bodies of the report's "Status messages", "Changed at the device" and
// "Sub-devices" sections, each filled from the inputs into a section's
// (empty) content column. Status texts are rendered again in the chosen
// temperature unit; everything a unit wrote is plain text. GUI thread.

#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/report/report_inputs.hpp"
#include "veltrix/ui/report/report_sections.hpp"

namespace veltrix::ui {

// The note (why the queue went unread, or "None reported.") and one row per
// entry: dot, status type (110 wide × text scale), name (190 × text scale),
// the message and, for a sub-device's entry, "sub-device {n}".
void fill_status_section(QVBoxLayout* content, const ReportInputs& inputs);
// One row per queued message: its parameter (220 × text scale) and what it says.
void fill_queued_section(QVBoxLayout* content, const ReportInputs& inputs);
// One block per sub-device: "#{n}" (40 × text scale), its title and rating,
// then, indented 40, its fields, its findings and its sensor table.
void fill_sub_devices(QVBoxLayout* content, const ReportInputs& inputs, const OpenHelp& open_help);

}  // namespace veltrix::ui
