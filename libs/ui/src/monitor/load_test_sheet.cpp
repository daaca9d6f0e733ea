// LoadTestSheet: the form, the plan asked per key, and the start.

#include "veltrix/ui/monitor/load_test_sheet.hpp"

#include <qcoro/qcorotask.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/ui/monitor/load_texts.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/small_wait.hpp"

namespace veltrix::ui {
namespace {

constexpr int kLoadSheetWidth = 540;

// The hold choices, in minutes.
constexpr double kHolds[] = {0.5, 2, 5, 10};

// Asks the model for the plan and hands the answer (or the failure's text)
// to `take`.
QCoro::Task<> request_plan(QPointer<appmodel::MonitorModel> monitor, std::int64_t level, std::int64_t seconds,
                           client::LevelPairs pairs,
                           std::function<void(std::optional<tasks::load::LoadPlanned>, std::optional<QString>)>
                               take) {
  // With the model already gone, `take` is never called, so a caller must not count on an answer.
  if (!monitor) co_return;
  std::optional<tasks::load::LoadPlanned> plan;
  std::optional<QString> error;
  try {
    // The monitor is used only here, before the wait. After it only the coroutine's own variables
    // are touched, so the model may go away meanwhile. The parameters are taken by value for the
    // same reason: the caller's arguments may be gone by the time this resumes.
    auto asked = monitor->load_plan(level, seconds, pairs);
    plan = co_await asked;
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  }
  // Called outside the try block, so an exception thrown by `take` itself is not mistaken for a
  // failed plan. After a failure the plan is empty and the error is set.
  take(std::move(plan), std::move(error));
}

}  // namespace

LoadTestSheet::LoadTestSheet(const appmodel::CoreFacts& facts, appmodel::MonitorModel& monitor,
                             std::function<void(const QString&)> open_help, QWidget* parent)
    : SheetFrame(tr("Put Under Load"), std::nullopt, parent, kLoadSheetWidth), facts_(facts), monitor_(monitor) {
  set_help(QStringLiteral("load"), std::move(open_help));
  body()->setSpacing(14);

  unit_ = plain_label({}, ScaledFont{TextStyle::Body}, this, true);
  unit_->setObjectName(QStringLiteral("loadUnit"));
  body()->addWidget(unit_);
  body()->addWidget(symbol_line(QStringLiteral("exclamationmark.triangle.fill"),
                                tr("The fixture goes bright and hot while this runs. Point it somewhere safe, keep "
                                   "hands clear of moving parts, and never run it on a fixture patched into a running "
                                   "show."),
                                ScaledFont{TextStyle::Body}, severity_colour(SeverityColour::CautionMark, palette()),
                                this, QStringLiteral("loadWarning")));

  // A label too long to leave its field the room it asks for (at a large
  // text size) goes above the field, so no field is squeezed or cut.
  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  auto* level_row = new QHBoxLayout;
  slider_ = new QSlider(Qt::Horizontal, this);
  // Long enough to set a level with the pointer, at the text size.
  follow_text_scale(slider_, [this](double scale) { slider_->setMinimumWidth(static_cast<int>(160 * text_ratio(scale))); });
  slider_->setRange(0, 255);
  // Set before valueChanged is connected, so building the form does not ask for a plan.
  slider_->setValue(static_cast<int>(level_));
  slider_->setAccessibleName(tr("Level"));
  level_value_ = plain_label({}, ScaledFont{TextStyle::Body, std::nullopt, false, true}, this);
  level_value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fix_scaled_width(level_value_, 36);
  level_row->addWidget(slider_, 1);
  level_row->addWidget(level_value_);
  form->addRow(tr("Level"), level_row);
  hold_ = new QComboBox(this);
  hold_->addItem(tr("30 seconds"), kHolds[0]);
  hold_->addItem(tr("2 minutes"), kHolds[1]);
  hold_->addItem(tr("5 minutes"), kHolds[2]);
  hold_->addItem(tr("10 minutes"), kHolds[3]);
  // Starts on 2 minutes. Each item carries its length in minutes as data, which hold_seconds()
  // reads, so the wording can change freely.
  hold_->setCurrentIndex(1);
  form->addRow(tr("Hold for"), hold_);
  channels_ = new QLineEdit(this);
  channels_->setPlaceholderText(tr("e.g. 9=0, 10=0"));
  channels_->setToolTip(tr("Channels where full is not output — a color macro, a program, a mode — counted from the "
                           "fixture's start address, as CHANNEL=VALUE"));
  channels_->setAccessibleName(tr("Channels at their own level"));
  form->addRow(tr("Channels at their own level"), channels_);
  body()->addLayout(form);

  // The plan section: one of these shows at a time.
  reading_ = new QWidget(this);
  auto* reading_row = new QHBoxLayout(reading_);
  reading_row->setContentsMargins(0, 0, 0, 0);
  reading_row->setSpacing(8);
  reading_row->addWidget(small_wait(reading_));
  reading_row->addWidget(plain_label(tr("Reading the fixture…"), ScaledFont{TextStyle::Body}, reading_, true));
  reading_row->addStretch(1);
  body()->addWidget(reading_);
  const QColor fault = severity_colour(SeverityColour::Fault, palette());
  invalid_ = symbol_line(QStringLiteral("exclamationmark.circle"),
                         tr("Write each channel as CHANNEL=VALUE, separated by commas."), ScaledFont{TextStyle::Body},
                         fault, this, QStringLiteral("loadInvalid"));
  // The lookup relies on the name handed to symbol_line() just above. If the two differ, the
  // pointer is null and refresh() would write through it.
  invalid_text_ = invalid_->findChild<QLabel*>(QStringLiteral("loadInvalid"));
  body()->addWidget(invalid_);
  error_ = symbol_line(QStringLiteral("xmark.octagon.fill"), {}, ScaledFont{TextStyle::Body}, fault, this,
                       QStringLiteral("loadPlanError"));
  error_text_ = error_->findChild<QLabel*>(QStringLiteral("loadPlanError"));
  body()->addWidget(error_);
  preview_ = new QWidget(this);
  QVBoxLayout* preview_column = stack_in(preview_, 6);
  preview_column->addWidget(plain_label(tr("What goes up"), ScaledFont{TextStyle::Headline}, preview_));
  sentence_ = plain_label({}, ScaledFont{TextStyle::Body}, preview_, false, true);
  sentence_->setObjectName(QStringLiteral("loadPreview"));
  preview_column->addWidget(sentence_);
  notes_ = new QWidget(preview_);
  stack_in(notes_, 6);
  preview_column->addWidget(notes_);
  body()->addWidget(preview_);

  body()->addWidget(plain_label(tr("Watch the fixture while it runs: the bench cannot see color or where it points. "
                                   "If it does not look fully lit, end the load and hold the channel that selects a "
                                   "macro or mode at a level of its own."),
                                ScaledFont{TextStyle::Callout}, this, true, true));

  start_ = add_default_button(tr("Put Under Load"));
  // Level, hold and channels are read at the click. refresh() enables the button only while the
  // channel text parses, so the empty list is merely a fallback.
  connect(start_, &QPushButton::clicked, this, [this] {
    const auto pairs = load_channels(channels_->text());
    monitor_.start_load(level_, hold_seconds(), pairs.value_or(client::LevelPairs{}));
    accept();
  });
  connect(cancel_button(), &QPushButton::clicked, this, &QDialog::reject);

  connect(slider_, &QSlider::valueChanged, this, [this](int value) { set_level(value); });
  connect(channels_, &QLineEdit::textChanged, this, [this] { key_changed(); });
  // The new state is followed first, then the key is worked out again, because the key includes
  // whether that state is running.
  connect(&monitor_, &appmodel::MonitorModel::monitor_changed, this, [this] {
    follow_monitor();
    key_changed();
  });
  // Neither signal alters what the plan is asked for, so the display is redrawn without asking
  // again.
  connect(&facts_, &appmodel::CoreFacts::busy_changed, this, &LoadTestSheet::refresh);
  connect(&facts_, &appmodel::CoreFacts::fixtures_changed, this, &LoadTestSheet::refresh);
  // Comes last because key_changed() ends in refresh(), which touches the widgets created above.
  // If the monitor is already running, this also asks for the first plan.
  follow_monitor();
  key_changed();
}

// Clamps to 0 to 255 and rounds halves up: 127.4 becomes 127, 127.5 becomes 128, and 300 becomes
// 255.
void LoadTestSheet::set_level(double reported) {
  const auto whole = static_cast<std::int64_t>(std::floor(std::clamp(reported, 0.0, 255.0) + 0.5));
  if (whole == level_) return;
  level_ = whole;
  // Moving the slider emits valueChanged, which calls this method again. level_ already holds the
  // new value by then, so the inner call returns early and key_changed() runs once.
  if (slider_->value() != whole) slider_->setValue(static_cast<int>(whole));
  key_changed();
}

QStringList LoadTestSheet::preview_notes() const {
  QStringList out;
  for (const QLabel* note : notes_->findChildren<QLabel*>()) out << note->text();
  return out;
}

bool LoadTestSheet::monitor_running() const {
  const auto& monitor = monitor_.monitor();
  return monitor && monitor->running();
}

// Returns early for the same state, since a second connection would run key_changed() twice for
// each change. Only the stored connection is cut, which leaves the sheet's other connections
// alone.
void LoadTestSheet::follow_monitor() {
  if (watched_ == monitor_.monitor()) return;
  disconnect(watched_running_);
  watched_ = monitor_.monitor();
  if (watched_)
    watched_running_ =
        connect(watched_.get(), &appmodel::MonitorState::running_changed, this, &LoadTestSheet::key_changed);
}

void LoadTestSheet::key_changed() {
  // The key is the level, the channel text as typed and whether the monitor runs. Running is part
  // of it so that a plan is asked for as soon as the monitor comes up.
  PlanKey now{level_, channels_->text(), monitor_running()};
  if (key_ != now) {
    key_ = now;
    // Whatever is still on its way was asked for another key: its answer is dropped.
    ++generation_;
    // The generation has moved on even if the text does not parse or the monitor is not running,
    // so a plan for the earlier key can no longer enable the start button.
    const auto pairs = load_channels(now.text);
    if (now.ready && pairs) ask_plan(generation_, *pairs);
  }
  refresh();
}

void LoadTestSheet::ask_plan(std::uint64_t generation, const client::LevelPairs& pairs) {
  // The sheet may close before the answer comes.
  request_plan(&monitor_, level_, hold_seconds(), pairs,
               [self = QPointer<LoadTestSheet>(this), generation](std::optional<tasks::load::LoadPlanned> plan,
                                                                  std::optional<QString> error) {
                 if (self) self->take_plan(generation, std::move(plan), std::move(error));
               });
}

void LoadTestSheet::take_plan(std::uint64_t generation, std::optional<tasks::load::LoadPlanned> plan,
                              std::optional<QString> error) {
  // With generations 4 and 5 both asked, an answer to 4 is dropped whether it comes before or
  // after the one to 5.
  if (generation != generation_) return;
  planned_ = error ? std::nullopt : std::move(plan);
  // Recorded for a failure too; the start button stays off then, because planned_ is empty.
  planned_generation_ = generation;
  plan_error_ = std::move(error);
  refresh();
}

// Redraws the sheet from the current fields and the model, and never asks for a plan, so it can be
// called as often as needed.
void LoadTestSheet::refresh() {
  const auto& monitor = monitor_.monitor();
  unit_->setVisible(monitor != nullptr);
  if (monitor) {
    // The uid stands in as the name when no listed fixture has it.
    QString name = QString::fromStdString(monitor->uid());
    for (const auto& fixture : facts_.fixtures())
      if (fixture.uid == monitor->uid()) {
        name = QString::fromStdString(fixture.title());
        break;
      }
    unit_->setText(name);
  }
  level_value_->setText(QString::number(static_cast<qlonglong>(level_)));

  const bool ready = monitor_running();
  const auto pairs = load_channels(channels_->text());
  // Not running shows the wait, unreadable channels the refusal, a failed plan its error, and
  // otherwise the preview. Until the first answer arrives, with the monitor running and the
  // channels readable, none of the four is visible.
  reading_->setVisible(!ready);
  invalid_->setVisible(ready && !pairs);
  if (!pairs) invalid_text_->setText(load_channels_refusal(channels_->text()).value_or(QString()));
  error_->setVisible(ready && pairs && plan_error_);
  // The generation is not checked here, so the last plan's preview stays up while a new one is on
  // its way instead of flickering. The start button does check it.
  preview_->setVisible(ready && pairs && !plan_error_ && planned_);
  if (plan_error_) error_text_->setText(*plan_error_);
  if (planned_ && pairs) {
    sentence_->setText(load_preview(level_, *pairs, !planned_->overrides.empty() || !planned_->rested.empty()));
    // Emptied first, because refresh() runs many times for one plan and the notes would pile up.
    clear_layout(notes_->layout());
    for (const auto& note : planned_->notes)
      notes_->layout()->addWidget(
          plain_label(QString::fromStdString(note.text()), ScaledFont{TextStyle::Callout}, notes_, true, true));
  }
  // Starting takes a plan that answers the current key, not just the one still on display, and a
  // core that is not busy.
  start_->setEnabled(ready && pairs && planned_ && planned_generation_ == generation_ && !facts_.busy());
}

// Minutes to whole seconds: 0.5 gives 30 and 10 gives 600. The cast would drop a fraction, but the
// four choices have none.
std::int64_t LoadTestSheet::hold_seconds() const {
  return static_cast<std::int64_t>(hold_->currentData().toDouble() * 60.0);
}

}  // namespace veltrix::ui
