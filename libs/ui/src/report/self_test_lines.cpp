// The self-test section's lines.

#include "veltrix/ui/report/self_test_lines.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "report_text.hpp"
#include "veltrix/client/records/self_test_entry.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

}  // namespace

// Turns a self-test record into display texts without touching widgets; fill_self_test lays them
// out. An unsupported record returns early with only its status, so its tests stay empty.
SelfTestLines self_test_lines(const findings::snapshot::SelfTestInfo& info) {
  SelfTestLines lines;
  lines.supported = info.supported;
  if (!info.supported) {
    lines.status = tr("Not supported by this fixture.");
    return lines;
  }
  lines.status = info.running ? tr("Running test %1").arg(int{*info.running}) : tr("Idle");
  // An absent value counts as no. With test 3 running and run-all supported, the status reads
  // "Running test 3, run-all supported".
  if (info.all_supported.value_or(false)) lines.status += tr(", run-all supported");
  for (const auto& entry : info.available) {
    SelfTestLine line{QStringLiteral("%1  %2").arg(QString::number(entry.number),
                                                   QString::fromStdString(entry.description)),
                      std::nullopt};
    QStringList notes;
    for (const auto& note : client::notes(entry)) notes << QString::fromStdString(note);
    // Left unset rather than empty when there are no notes, since fill_self_test picks the row's
    // layout by that.
    if (!notes.isEmpty()) line.notes = notes.join(QStringLiteral(", "));
    lines.tests.push_back(std::move(line));
  }
  return lines;
}

}  // namespace veltrix::ui
