// A boxed section of the report.

#include "veltrix/ui/report/report_section.hpp"

#include <QtWidgets/QHBoxLayout>

#include "veltrix/ui/toolbox/plain_label.hpp"

namespace veltrix::ui {

// The title goes into a label of its own and not into the group box's title, so the accessible
// name has to be set separately. content_ starts empty, below the title row.
ReportSection::ReportSection(const QString& title, QWidget* parent) : QGroupBox(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(8);
  auto* label_row = new QHBoxLayout;
  label_row->setSpacing(6);
  title_ = plain_label(title, ScaledFont{TextStyle::Headline}, this);
  title_->setObjectName(QStringLiteral("sectionTitle"));
  count_ = plain_label(QString(), ScaledFont{TextStyle::Body}, this, true);
  count_->setObjectName(QStringLiteral("sectionCount"));
  // Hidden until set_count passes a number.
  count_->hide();
  label_row->addWidget(title_, 0, Qt::AlignVCenter);
  label_row->addWidget(count_, 0, Qt::AlignVCenter);
  label_row->addStretch(1);
  column->addLayout(label_row);
  content_ = new QVBoxLayout;
  content_->setSpacing(6);
  column->addLayout(content_);
  setAccessibleName(title);
}

// Changes the label and the accessible name together, so that what is read aloud matches what is
// seen.
void ReportSection::set_title(const QString& title) {
  title_->setText(title);
  setAccessibleName(title);
}

// No value hides the label, while 0 is a value and shows as "0".
void ReportSection::set_count(std::optional<std::size_t> count) {
  count_value_ = count;
  count_->setVisible(count.has_value());
  count_->setText(count ? QString::number(*count) : QString());
}

}  // namespace veltrix::ui
