// One finding on one line.

#include "veltrix/ui/report/finding_row.hpp"

#include <QtWidgets/QHBoxLayout>

#include "veltrix/ui/report/finding_help_link.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"

namespace veltrix::ui {

FindingRow::FindingRow(const findings::assess::Finding& finding,
                       std::function<void(const QString&)> open_help, QWidget* parent,
                       std::optional<QString> title)
    : FindingRow(finding.severity, title.value_or(QString::fromStdString(finding.text)), finding.id,
                 std::move(open_help), parent) {}

FindingRow::FindingRow(findings::assess::Severity severity, const QString& text,
                       std::string_view help_id, std::function<void(const QString&)> open_help,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("findingRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  text_ = marked_label(text, ScaledFont{TextStyle::Body}, this, false, true);
  // The dot sits beside the first line of the text, not its middle, as
  // much larger as the text at every text size and desktop font (it had
  // stayed 11 px, lifted for the text at scale 1).
  row->addWidget(SeverityDot::beside_line_of(severity, ScaledFont{TextStyle::Body}, this), 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  if (!help_id.empty())
    row->addWidget(new FindingHelpLink(help_id, std::move(open_help), this), 0, Qt::AlignTop);
}

}  // namespace veltrix::ui
