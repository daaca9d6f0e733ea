// One finding on one line.

#include "veltrix/ui/report/finding_row.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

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
  // The dot sits beside the first line of the text, not its middle.
  auto* dot_holder = new QWidget(this);
  auto* dot_column = new QVBoxLayout(dot_holder);
  const int lift = std::max(0, (text_->fontMetrics().height() - SeverityDot::kSide) / 2);
  dot_column->setContentsMargins(0, lift, 0, 0);
  dot_column->addWidget(new SeverityDot(severity, dot_holder));
  row->addWidget(dot_holder, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  if (!help_id.empty())
    row->addWidget(new FindingHelpLink(help_id, std::move(open_help), this), 0, Qt::AlignTop);
}

}  // namespace veltrix::ui
