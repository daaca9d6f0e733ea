// The report's parts in order, with their conditions, titles and counts.

#include "veltrix/ui/report/report_parts.hpp"

#include <QtCore/QCoreApplication>

#include "report_text.hpp"
#include "veltrix/client/knowledge/quirk_report.hpp"
#include "veltrix/client/records/device_extras.hpp"
#include "veltrix/ui/report/shown_findings.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

}  // namespace

// Puts the number of parameters into the title itself: 42 of them give "Parameters (42
// supported)", and an enhanced list gets the longer wording. ParametersPart uses the same
// function, so its heading and the row in report_parts agree.
QString parameters_heading(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  const bool enhanced = snapshot.parameter_list == findings::snapshot::ParameterList::Enhanced;
  const QString count = QString::number(snapshot.parameters.size());
  return enhanced ? tr("Parameters (%1 supported, with what each can do)").arg(count)
                  : tr("Parameters (%1 supported)").arg(count);
}

// Lists the parts in the order they are added, leaving out those whose condition fails. A part's
// position therefore varies from report to report, and callers should go by the part value. The
// snapshot must not be null.
std::vector<ReportPartRow> report_parts(const ReportInputs& inputs) {
  const auto& s = *inputs.snapshot;
  std::vector<ReportPartRow> rows;
  // An absent count means the part has no number to show, which differs from 0: Sensors is listed
  // even when there are none, with a count of 0.
  auto add = [&rows](bool shown, ReportPart part, QString title,
                     std::optional<std::size_t> count = std::nullopt) {
    if (shown) rows.push_back({part, std::move(title), count});
  };
  add(true, ReportPart::Header, {});
  add(!inputs.complaint.empty(), ReportPart::Complaint, tr("Came in for"));
  // Either is enough: findings to show, or quirks known about the device.
  add(!shown_findings(s, inputs.quirks).empty() || !client::is_empty(inputs.quirks),
      ReportPart::DeviceState, tr("Device state"));
  add(true, ReportPart::Sensors, tr("Sensors"), s.sensors.size());
  add(true, ReportPart::Config, tr("DMX configuration"));
  add(true, ReportPart::Status, tr("Status messages"), s.status.size());
  // Parts listed only when they hold something, as here, have a count of at least 1.
  add(!s.queued.empty(), ReportPart::Queued, tr("Changed at the device"), s.queued.size());
  add(!s.sub_devices.empty(), ReportPart::SubDevices, tr("Sub-devices"), s.sub_devices.size());
  add(true, ReportPart::SelfTest, tr("Self-test"));
  add(!client::is_empty(s.extras), ReportPart::DeviceDetails, tr("Device details"));
  add(true, ReportPart::Parameters, parameters_heading(s));
  add(!s.non_printable_text.empty(), ReportPart::NonPrintableText,
      tr("Text that is not printable ASCII (§10.1)"), s.non_printable_text.size());
  add(!s.problems.empty(), ReportPart::Problems, tr("Problems during read"), s.problems.size());
  return rows;
}

}  // namespace veltrix::ui
