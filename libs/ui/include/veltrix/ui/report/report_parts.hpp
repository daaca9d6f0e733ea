#pragma once
// The parts of a unit's report, top to bottom, with the condition under
// which each is shown, its title and its count. The order never changes: a
// part that appears later takes its fixed place. Pure.
//
//   for (const ReportPartRow& row : report_parts(inputs)) show(row.part, row.title, row.count);

#include <QtCore/QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/ui/report/report_inputs.hpp"

namespace veltrix::ui {

enum class ReportPart {
  Header,
  Complaint,
  DeviceState,
  Sensors,
  Config,
  Status,
  Queued,
  SubDevices,
  SelfTest,
  DeviceDetails,
  Parameters,
  NonPrintableText,
  Problems,
};

struct ReportPartRow {
  ReportPart part = ReportPart::Header;
  QString title;                     // empty for the header
  std::optional<std::size_t> count;  // none: the section shows no count
  friend bool operator==(const ReportPartRow&, const ReportPartRow&) = default;
};

// The parts shown for these inputs, in the report's order. The parameters'
// title is their disclosure heading, whose count is inside the text.
std::vector<ReportPartRow> report_parts(const ReportInputs& inputs);

// "Parameters (%lld supported, with what each can do)" for an enhanced list,
// else "Parameters (%lld supported)".
QString parameters_heading(const findings::snapshot::DiagnosticSnapshot& snapshot);

}  // namespace veltrix::ui
