// The report page: header and sections in their fixed order.

#include "veltrix/ui/report/report_view.hpp"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

#include "clear_layout.hpp"
#include "plain_label.hpp"
#include "veltrix/ui/report/config_section.hpp"
#include "veltrix/ui/report/device_details.hpp"
#include "veltrix/ui/report/parameters_part.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/report/report_section.hpp"
#include "veltrix/ui/report/report_sections.hpp"
#include "veltrix/ui/report/self_test_section.hpp"
#include "veltrix/ui/report/sensor_table.hpp"
#include "veltrix/ui/report/status_sections.hpp"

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
  ReportSection* config = add_section(ReportPart::Config, "sectionConfig");
  config_ = new ConfigSection(open_help_, config);
  config->content()->addWidget(config_);
  add_section(ReportPart::Status, "sectionStatus");
  add_section(ReportPart::Queued, "sectionQueued");
  add_section(ReportPart::SubDevices, "sectionSubDevices");
  add_section(ReportPart::SelfTest, "sectionSelfTest");
  add_section(ReportPart::DeviceDetails, "sectionDeviceDetails");

  parameters_ = new ParametersPart(page_);
  column->addWidget(parameters_);
  parts_[ReportPart::Parameters] = parameters_;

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

bool ReportView::show_parameters() const {
  return parameters_->expanded();
}

QToolButton* ReportView::parameters_disclosure() const {
  return parameters_->disclosure();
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
  // A shown section's body, emptied and filled anew.
  auto refill = [&shown, this](ReportPart part, const auto& fill) {
    if (!shown.contains(part)) return;
    QVBoxLayout* content = section(part)->content();
    clear_layout(content);
    fill(content);
  };
  for (ReportPartRow& row : report_parts(in)) shown.emplace(row.part, row);
  for (const auto& [part, widget] : parts_) widget->setVisible(shown.contains(part));
  for (const auto& [part, row] : shown) {
    if (ReportSection* box = section(part)) {
      box->set_title(row.title);
      box->set_count(row.count);
    }
  }
  parameters_->set_inputs(in);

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
  config_->set_inputs(in);
  refill(ReportPart::Status, [&](QVBoxLayout* content) { fill_status_section(content, in); });
  refill(ReportPart::Queued, [&](QVBoxLayout* content) { fill_queued_section(content, in); });
  refill(ReportPart::SubDevices,
         [&](QVBoxLayout* content) { fill_sub_devices(content, in, open_help_); });
  refill(ReportPart::SelfTest,
         [&](QVBoxLayout* content) { fill_self_test(content, s.self_test, open_help_); });
  refill(ReportPart::DeviceDetails, [&](QVBoxLayout* content) {
    fill_device_details(content, s.extras, [platform = in.platform](const QUrl& address) {
      if (platform) platform->open_url(address);
    });
  });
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
