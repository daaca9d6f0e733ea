// The status, queued and sub-device texts.

#include "veltrix/ui/report/status_texts.hpp"

#include <QtCore/QCoreApplication>

#include "report_text.hpp"
#include "veltrix/client/records/sub_device_report.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

}  // namespace

// An unread status is tested first: its list may be empty too, and "None reported." would then
// hide the reason. No value means there are entries and nothing to add.
std::optional<QString> status_note(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  if (snapshot.status_unread) return QString::fromStdString(snapshot.status_unread->reason.text());
  if (snapshot.status.empty()) return tr("None reported.");
  return std::nullopt;
}

std::optional<QString> status_sub_device(const findings::snapshot::StatusEntry& entry) {
  // Zero stands for no sub-device; 3 gives "sub-device 3".
  if (entry.sub_device == 0) return std::nullopt;
  return tr("sub-device %1").arg(entry.sub_device);
}

QString sub_device_title(const findings::snapshot::SubDeviceReport& report) {
  // An empty label names nothing: it is left out like an absent one.
  findings::snapshot::SubDeviceReport named;
  if (report.device_label && !report.device_label->empty())
    named.device_label = report.device_label;
  // Only the label and the model description are copied, so display_name() has nothing else of the
  // report to draw on. Where it finds no name, the product category is the title.
  named.model_description = report.model_description;
  const std::string name = client::display_name(named);
  return QString::fromStdString(name.empty() ? report.product_category : name);
}

std::vector<ConfigField> sub_device_fields(const findings::snapshot::SubDeviceReport& report) {
  std::vector<ConfigField> fields = config_fields(report.config);
  // The threshold comes after the configuration's own fields, and only where the report has one.
  if (report.status_threshold)
    fields.push_back(
        {tr("Reports"), tr("%1 and up").arg(QString::fromStdString(*report.status_threshold))});
  return fields;
}

std::vector<findings::assess::Finding> sub_device_findings(
    const findings::snapshot::SubDeviceReport& report) {
  std::vector<findings::assess::Finding> shown;
  auto add = [&shown](const findings::assess::Finding& finding) {
    // Both conditions must hold: a finding with this id prefix at any other severity is still
    // shown, as is an Ok finding with another id.
    if (finding.severity == findings::assess::Severity::Ok &&
        finding.id.starts_with("config-address-fits"))
      return;
    shown.push_back(finding);
  };
  // The configuration's findings come first, then the report's own, each in their given order. A
  // finding in both lists is shown twice.
  for (const auto& finding : report.config.findings) add(finding);
  for (const auto& finding : report.findings) add(finding);
  return shown;
}

}  // namespace veltrix::ui
