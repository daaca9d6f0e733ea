// The self-test section's body.

#include "veltrix/ui/report/self_test_section.hpp"

#include <QtWidgets/QHBoxLayout>

#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/report/self_test_lines.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"

namespace veltrix::ui {

// Lays out the texts from self_test_lines as a status line, then a row per test, then the findings
// taken straight from the record. It only appends, so content must be emptied beforehand and
// belong to a widget.
void fill_self_test(QVBoxLayout* content, const findings::snapshot::SelfTestInfo& info,
                    const OpenHelp& open_help) {
  QWidget* parent = content->parentWidget();
  const SelfTestLines lines = self_test_lines(info);
  QLabel* status =
      plain_label(lines.status, ScaledFont{TextStyle::Body}, parent, !lines.supported, true);
  status->setObjectName(QStringLiteral("selfTestStatus"));
  content->addWidget(status);
  // Ends the section at the status line, so findings in an unsupported record are not shown
  // either.
  if (!lines.supported) return;
  for (const SelfTestLine& line : lines.tests) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("selfTestRow"));
    auto* items = new QHBoxLayout(row);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    items->addWidget(plain_label(line.test, ScaledFont{TextStyle::Body, std::nullopt, true}, row));
    // Either the notes or an empty stretch takes the spare width, so the test's text stays at the
    // left at its own width.
    if (line.notes)
      items->addWidget(plain_label(*line.notes, ScaledFont{TextStyle::Caption}, row, true, true),
                       1);
    else
      items->addStretch(1);
    content->addWidget(row);
  }
  for (const auto& finding : info.findings)
    content->addWidget(new FindingRow(finding, open_help, parent));
}

}  // namespace veltrix::ui
