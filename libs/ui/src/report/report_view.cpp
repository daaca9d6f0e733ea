// The report page: header and sections in their fixed order.

#include "veltrix/ui/report/report_view.hpp"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

#include "clear_layout.hpp"
#include "plain_label.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/report/report_section.hpp"
#include "veltrix/ui/report/report_sections.hpp"
#include "veltrix/ui/report/sensor_table.hpp"

namespace veltrix::ui {

ReportView::ReportView(std::function<void(const QString&)> open_help, QWidget* parent)
    : QScrollArea(parent), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("reportView"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  page_ = new QWidget(this);
  page_->setObjectName(QStringLiteral("reportPage"));
  auto* column = new QVBoxLayout(page_);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);

  auto* header_box = new QGroupBox(page_);
  header_box->setObjectName(QStringLiteral("headerBox"));
  auto* header_column = new QVBoxLayout(header_box);
  header_column->setContentsMargins(12, 12, 12, 12);
  header_ = new ReportHeader(header_box);
  header_column->addWidget(header_);
  column->addWidget(header_box);
  parts_[ReportPart::Header] = header_box;

  add_section(ReportPart::Complaint, "sectionComplaint");
  add_section(ReportPart::DeviceState, "sectionDeviceState");
  ReportSection* sensors = add_section(ReportPart::Sensors, "sectionSensors");
  no_sensors_ = plain_label(tr("No sensors reported."), ScaledFont{TextStyle::Body}, sensors, true);
  no_sensors_->setObjectName(QStringLiteral("noSensors"));
  sensors->content()->addWidget(no_sensors_);
  sensor_table_ = new SensorTable(open_help_, sensors);
  sensors->content()->addWidget(sensor_table_);
  // Their bodies come with the rest of the report; the sections already
  // take their places, titles and counts.
  add_section(ReportPart::Config, "sectionConfig");
  add_section(ReportPart::Status, "sectionStatus");
  add_section(ReportPart::Queued, "sectionQueued");
  add_section(ReportPart::SubDevices, "sectionSubDevices");
  add_section(ReportPart::SelfTest, "sectionSelfTest");
  add_section(ReportPart::DeviceDetails, "sectionDeviceDetails");

  auto* parameters = new QWidget(page_);
  parameters->setObjectName(QStringLiteral("parameters"));
  auto* parameters_column = new QVBoxLayout(parameters);
  parameters_column->setContentsMargins(0, 0, 0, 0);
  parameters_column->setSpacing(6);
  disclosure_ = new QToolButton(parameters);
  disclosure_->setObjectName(QStringLiteral("parametersDisclosure"));
  disclosure_->setCheckable(true);
  disclosure_->setAutoRaise(true);
  disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  disclosure_->setArrowType(Qt::RightArrow);
  scale_font(disclosure_, ScaledFont{TextStyle::Headline});
  parameters_body_ = new QWidget(parameters);
  parameters_body_->setObjectName(QStringLiteral("parametersBody"));
  parameters_body_->hide();
  connect(disclosure_, &QToolButton::toggled, this, [this](bool expanded) {
    show_parameters_ = expanded;
    disclosure_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    parameters_body_->setVisible(expanded);
  });
  parameters_column->addWidget(disclosure_, 0, Qt::AlignLeading);
  parameters_column->addWidget(parameters_body_);
  column->addWidget(parameters);
  parts_[ReportPart::Parameters] = parameters;

  add_section(ReportPart::NonPrintableText, "sectionNonPrintableText");
  add_section(ReportPart::Problems, "sectionProblems");
  column->addStretch(1);
  setWidget(page_);
  for (auto& [part, widget] : parts_) widget->hide();
}

ReportSection* ReportView::add_section(ReportPart part, const char* name) {
  auto* section = new ReportSection(QString(), page_);
  section->setObjectName(QString::fromLatin1(name));
  static_cast<QVBoxLayout*>(page_->layout())->addWidget(section);
  parts_[part] = section;
  sections_[part] = section;
  return section;
}

ReportSection* ReportView::section(ReportPart part) const {
  const auto found = sections_.find(part);
  return found == sections_.end() ? nullptr : found->second;
}

std::vector<ReportPart> ReportView::shown_parts() const {
  std::vector<ReportPart> shown;
  auto* column = page_->layout();
  for (int i = 0; i < column->count(); ++i)
    if (QWidget* widget = column->itemAt(i)->widget(); widget && !widget->isHidden())
      for (const auto& [part, known] : parts_)
        if (known == widget) shown.push_back(part);
  return shown;
}

void ReportView::set_inputs(ReportInputs inputs) {
  inputs_ = std::move(inputs);
  const ReportInputs& in = *inputs_;
  const auto& s = *in.snapshot;
  header_->set_inputs(in);

  std::map<ReportPart, ReportPartRow> shown;
  for (ReportPartRow& row : report_parts(in)) shown.emplace(row.part, row);
  for (const auto& [part, widget] : parts_) widget->setVisible(shown.contains(part));
  for (const auto& [part, row] : shown) {
    if (ReportSection* box = section(part)) {
      box->set_title(row.title);
      box->set_count(row.count);
    }
  }
  disclosure_->setText(parameters_heading(s));

  if (shown.contains(ReportPart::Complaint)) {
    QVBoxLayout* content = section(ReportPart::Complaint)->content();
    clear_layout(content);
    fill_complaint_section(content, in, open_help_);
  }
  if (shown.contains(ReportPart::DeviceState)) {
    QVBoxLayout* content = section(ReportPart::DeviceState)->content();
    clear_layout(content);
    fill_device_state(content, in, open_help_);
  }
  no_sensors_->setVisible(s.sensors.empty());
  sensor_table_->setVisible(!s.sensors.empty());
  sensor_table_->set_readings(s.sensors, SensorLocale::user(in.temperature));
  if (shown.contains(ReportPart::NonPrintableText)) {
    QVBoxLayout* content = section(ReportPart::NonPrintableText)->content();
    clear_layout(content);
    fill_non_printable_text(content, in);
  }
  if (shown.contains(ReportPart::Problems)) {
    QVBoxLayout* content = section(ReportPart::Problems)->content();
    clear_layout(content);
    fill_problems(content, in);
  }
}

}  // namespace veltrix::ui
