// The report page: header and sections in their fixed order.

#include "veltrix/ui/report/report_view.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>

#include "user_locale.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/ui/report/config_section.hpp"
#include "veltrix/ui/report/device_details.hpp"
#include "veltrix/ui/report/parameters_part.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/report/report_section.hpp"
#include "veltrix/ui/report/report_sections.hpp"
#include "veltrix/ui/report/self_test_section.hpp"
#include "veltrix/ui/report/sensor_table.hpp"
#include "veltrix/ui/report/status_sections.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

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
  step_timer_ = new QTimer(this);
  step_timer_->setSingleShot(true);
  step_timer_->setInterval(0);
  connect(step_timer_, &QTimer::timeout, this, &ReportView::next_step);
}

bool ReportView::viewportEvent(QEvent* event) {
  const bool handled = QScrollArea::viewportEvent(event);
  // A resize while the room is being told (the page grown past the view,
  // its scroll bar come) is read there, once the layout is done.
  if (event->type() == QEvent::Resize && !telling_room_) ask_header_room();
  return handled;
}

void ReportView::ask_header_room() {
  if (header_room_asked_) return;
  header_room_asked_ = true;
  // Posted at the normal priority, so it runs before the paint Qt posts
  // for the resize and no frame shows the header at its old room.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (header_room_asked_) tell_header_room();
      },
      Qt::QueuedConnection);
}

// The inside's width less what the page's margins and the header's box take
// beside the header (known once the header is laid out in sight).
void ReportView::tell_header_room() {
  header_room_asked_ = false;
  if (!header_->isVisible()) return;
  ++header_room_layouts_;
  telling_room_ = true;
  page_->layout()->activate();
  telling_room_ = false;
  if (page_->width() < header_->width()) return;
  const int columns = header_->fact_columns();
  header_->set_room(viewport()->width() - (page_->width() - header_->width()));
  // The facts moved to other columns: laid out before this turn's paint,
  // which Qt posted with the resize, so no frame shows them as they were.
  if (header_->fact_columns() != columns) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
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

namespace {

// The same callback presence: what the report shows of a callback is whether
// it is given.
template <typename F>
bool report_same_presence(const F& a, const F& b) {
  return static_cast<bool>(a) == static_cast<bool>(b);
}

}  // namespace

ReportInputs ReportView::forwarding(const ReportInputs& in) {
  ReportInputs out = in;
  // Each given callback is called through the latest inputs, so a part left
  // as it was still calls what the owner gave last.
  auto forward = [this](std::function<void()> ReportInputs::*callback) -> std::function<void()> {
    if (!((*inputs_).*callback)) return {};
    return [this, callback] {
      if (!inputs_) return;
      if (const std::function<void()> call = (*inputs_).*callback) call();
    };
  };
  out.on_export_pids = forward(&ReportInputs::on_export_pids);
  out.on_propose_pids = forward(&ReportInputs::on_propose_pids);
  out.on_contribute_profile = forward(&ReportInputs::on_contribute_profile);
  out.on_toggle_identify = forward(&ReportInputs::on_toggle_identify);
  out.on_show_gdtf = forward(&ReportInputs::on_show_gdtf);
  out.on_edit_config = forward(&ReportInputs::on_edit_config);
  out.on_clear_complaint = forward(&ReportInputs::on_clear_complaint);
  if (in.on_toggle_symptom)
    out.on_toggle_symptom = [this](findings::symptom::Symptom symptom) {
      if (!inputs_) return;
      if (const auto call = inputs_->on_toggle_symptom) call(symptom);
    };
  return out;
}

void ReportView::set_inputs(ReportInputs inputs) {
  ++updates_;
  const std::string locale = user_locale_tag();
  const double scale = text_scale_of(page_);
  std::optional<ReportInputs> before = std::move(inputs_);
  inputs_ = std::move(inputs);
  auto in = std::make_shared<const ReportInputs>(forwarding(*inputs_));
  // What each part rests on, against the rendering before; with another
  // locale or text scale every part is drawn again.
  const bool settled = before && locale == locale_ && scale == scale_;
  locale_ = locale;
  scale_ = scale;
  const bool same_snapshot =
      settled && (before->snapshot == in->snapshot || *before->snapshot == *in->snapshot);
  const bool same_quirks = settled && before->quirks == in->quirks;
  const bool same_temperature = settled && before->temperature == in->temperature;
  const bool same_header = same_snapshot && same_quirks &&
                           before->is_identifying == in->is_identifying &&
                           before->symptom_options == in->symptom_options &&
                           before->symptoms == in->symptoms &&
                           report_same_presence(before->on_toggle_identify, in->on_toggle_identify) &&
                           report_same_presence(before->on_contribute_profile, in->on_contribute_profile) &&
                           report_same_presence(before->on_toggle_symptom, in->on_toggle_symptom) &&
                           report_same_presence(before->on_clear_complaint, in->on_clear_complaint);
  const bool same_complaint = settled && same_temperature && before->complaint == in->complaint;
  // A section rests on its own records only: a unit read again as it was
  // (a new time, new sensor values) leaves the lists it shows as they were.
  auto same_records = [&](const auto member) {
    return settled && (same_snapshot || (*before->snapshot).*member == (*in->snapshot).*member);
  };
  using findings::snapshot::DiagnosticSnapshot;
  // Another unit's report is drawn top first, a part per turn, where the
  // owner asks for it; a report of the same unit is drawn again at once.
  const bool another_unit = !before || !before->snapshot || before->snapshot->uid != in->snapshot->uid;
  // Parts still waiting from a draw before are drawn for these inputs instead.
  std::set<ReportPart> waiting_before;
  for (const Step& step : steps_) waiting_before.insert(step.part);
  steps_.clear();
  step_timer_->stop();

  if (!same_header) header_->set_inputs(*in);

  std::map<ReportPart, ReportPartRow> shown;
  for (ReportPartRow& row : report_parts(*in)) shown.emplace(row.part, row);
  for (auto part = filled_.begin(); part != filled_.end();)
    part = shown.contains(*part) ? std::next(part) : filled_.erase(part);
  for (const auto& [part, row] : shown) {
    if (ReportSection* box = section(part)) {
      box->set_title(row.title);
      box->set_count(row.count);
    }
  }
  // A shown section's body is emptied and filled anew unless it shows these
  // inputs already; one not shown is filled when it shows again.
  auto refill = [&](ReportPart part, bool same, auto fill) {
    if (!shown.contains(part)) return;
    if (same && filled_.contains(part)) return;
    filled_.erase(part);
    steps_.push_back({part, [this, part, in, fill = std::move(fill)] {
                        QVBoxLayout* content = section(part)->content();
                        clear_layout(content);
                        fill(content, *in);
                        ++section_fills_;
                        filled_.insert(part);
                      }});
  };
  // The parts that hold their own drawing are given every update and keep
  // what did not change.
  auto give = [&](ReportPart part, std::function<void()> draw) { steps_.push_back({part, std::move(draw)}); };
  const auto help = open_help_;
  refill(ReportPart::Complaint, same_complaint,
         [help](QVBoxLayout* content, const ReportInputs& i) { fill_complaint_section(content, i, help); });
  refill(ReportPart::DeviceState, same_records(&DiagnosticSnapshot::extras) && same_quirks,
         [help](QVBoxLayout* content, const ReportInputs& i) { fill_device_state(content, i, help); });
  give(ReportPart::Sensors, [this, in] {
    const auto& sensors = in->snapshot->sensors;
    no_sensors_->setVisible(sensors.empty());
    sensor_table_->setVisible(!sensors.empty());
    sensor_table_->set_readings(sensors, SensorLocale::user(in->temperature));
  });
  give(ReportPart::Config, [this, in] { config_->set_inputs(*in); });
  refill(ReportPart::Status,
         same_records(&DiagnosticSnapshot::status) && same_records(&DiagnosticSnapshot::status_unread) &&
             same_temperature,
         [](QVBoxLayout* content, const ReportInputs& i) { fill_status_section(content, i); });
  refill(ReportPart::Queued, same_records(&DiagnosticSnapshot::queued),
         [](QVBoxLayout* content, const ReportInputs& i) { fill_queued_section(content, i); });
  refill(ReportPart::SubDevices, same_records(&DiagnosticSnapshot::sub_devices) && same_temperature,
         [help](QVBoxLayout* content, const ReportInputs& i) { fill_sub_devices(content, i, help); });
  refill(ReportPart::SelfTest, same_records(&DiagnosticSnapshot::self_test), [help](QVBoxLayout* content, const ReportInputs& i) {
    fill_self_test(content, i.snapshot->self_test, help);
  });
  refill(ReportPart::DeviceDetails,
         same_records(&DiagnosticSnapshot::extras) && settled && before->platform == in->platform, [](QVBoxLayout* content, const ReportInputs& i) {
    fill_device_details(content, i.snapshot->extras, [platform = i.platform](const QUrl& address) {
      if (platform) platform->open_url(address);
    });
  });
  give(ReportPart::Parameters, [this, in] { parameters_->set_inputs(*in); });
  refill(ReportPart::NonPrintableText, same_records(&DiagnosticSnapshot::non_printable_text),
         [](QVBoxLayout* content, const ReportInputs& i) { fill_non_printable_text(content, i); });
  refill(ReportPart::Problems, same_records(&DiagnosticSnapshot::problems),
         [](QVBoxLayout* content, const ReportInputs& i) { fill_problems(content, i); });

  // A part shows once it is drawn for these inputs: while another unit's
  // report is being drawn, a part still waiting stays out of sight rather
  // than show the unit before.
  shown_now_.clear();
  for (const auto& [part, row] : shown) shown_now_.insert(part);
  if (!another_unit && in_steps_ && !waiting_before.empty()) {
    // The same unit while its report is still coming in: the parts in sight
    // are drawn again at once, those still waiting keep their turns.
    std::stable_partition(steps_.begin(), steps_.end(),
                          [&](const Step& step) { return !waiting_before.contains(step.part); });
    const auto in_sight = std::count_if(steps_.begin(), steps_.end(),
                                        [&](const Step& step) { return !waiting_before.contains(step.part); });
    run_steps(static_cast<std::size_t>(in_sight));
    if (steps_.empty()) hold_paints(false);
  } else if (!(another_unit && in_steps_)) {
    run_steps(steps_.size());
    hold_paints(false);
  } else {
    // The header and the first part this turn, each later part in a turn of
    // its own; the unit drawn before is not left in sight meanwhile.
    hold_paints(false);
    run_steps(1);
  }
  ask_header_room();
}

void ReportView::run_steps(std::size_t count) {
  count = std::min(count, steps_.size());
  std::vector<Step> now(std::make_move_iterator(steps_.begin()),
                        std::make_move_iterator(steps_.begin() + static_cast<std::ptrdiff_t>(count)));
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(count));
  std::set<ReportPart> waiting;
  for (const Step& step : steps_) waiting.insert(step.part);
  for (const auto& [part, widget] : parts_)
    widget->setVisible(shown_now_.contains(part) && !waiting.contains(part));
  for (const Step& step : now) step.draw();
  if (!steps_.empty()) step_timer_->start();
}

bool ReportView::tell_header_room_unseen() {
  if (isVisible() || !header_->isVisibleTo(this) || page_->width() < header_->width()) return false;
  const int columns = header_->fact_columns();
  header_->set_room(viewport()->width() - (page_->width() - header_->width()));
  return header_->fact_columns() != columns;
}

void ReportView::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  // The parts waiting come in from the turn after the one the page shows
  // in, which lays it out and paints it.
  if (!steps_.empty()) step_timer_->start();
  // A page laid out out of sight had its resizes there, where the header's
  // room is not told: it is told as it shows, before its paint.
  ask_header_room();
}

void ReportView::next_step() {
  // Out of sight, the parts wait for the page to show.
  if (!isVisible()) return;
  // The page shows the header and the first part as drawn in the turn of
  // the inputs; the parts after are painted once, with the last, rather
  // than the whole page again in every turn while its layout settles.
  hold_paints(true);
  run_steps(1);
  // Telling the header its room lays the whole page out at once: done when
  // the last part is in, as a report drawn at once does.
  if (steps_.empty()) {
    tell_header_room();
    hold_paints(false);
  }
}

void ReportView::hold_paints(bool hold) {
  if (paints_held_ == hold) return;
  paints_held_ = hold;
  // Updates enabled again paint the whole page once.
  page_->setUpdatesEnabled(!hold);
}

}  // namespace veltrix::ui
