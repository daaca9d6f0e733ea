// FinishSheet: the form, the result and the way on to the repair sheet.

#include "veltrix/ui/repair/finish_sheet.hpp"

#include <QtCore/QFutureWatcher>
#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QVBoxLayout>
#include <chrono>

#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/ui/repair/finish_result_view.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/wrapped_choice.hpp"

namespace veltrix::ui {
namespace {

// The wait between this sheet going and the repair sheet coming.
constexpr std::chrono::milliseconds kRepairSheetDelay{300};

// Gives an empty heading when no finish is open, so the constructor can call it before it has
// looked at the state. Using FinishSheet::tr keeps the text in that class's translation context.
QString finish_heading(const appmodel::RepairModel& model) {
  const auto& state = model.finish();
  return state ? FinishSheet::tr("Finish repair of %1").arg(QString::fromStdString(state->title)) : QString();
}

std::optional<QString> uid_of(const appmodel::RepairModel& model) {
  const auto& state = model.finish();
  return state ? std::optional<QString>(QString::fromStdString(state->uid)) : std::nullopt;
}

}  // namespace

// Builds the form and all the buttons once; refresh then decides which of them show. The model
// holds the values being edited: a widget reports the user's change through edit, and
// finish_changed brings the state back to the widgets. Running the finish puts a result into that
// state, which turns the sheet from form to result.
FinishSheet::FinishSheet(appmodel::RepairModel& model, appmodel::ModelClock& clock, QWidget* parent)
    : EditSheet(finish_heading(model), uid_of(model), parent, 460), model_(model), clock_(clock) {
  form_ = new QWidget(this);
  form_->setObjectName(QStringLiteral("finishForm"));
  QVBoxLayout* column = stack_in(form_, 12);
  const ScaledFont caption{TextStyle::Caption};
  new_lamp_ = new WrappedCheckBox(tr("New lamp fitted — reset lamp hours and strikes to 0"), form_);
  new_lamp_->setObjectName(QStringLiteral("newLamp"));
  connect(new_lamp_, &QCheckBox::toggled, this,
          [this](bool on) { edit([on](appmodel::FinishState& state) { state.new_lamp = on; }); });
  column->addWidget(new_lamp_);
  no_lamp_ = plain_label(tr("This fixture reports no lamp hours."), caption, form_, true, true);
  no_lamp_->setObjectName(QStringLiteral("noLamp"));
  column->addWidget(no_lamp_);
  record_ = new WrappedCheckBox(tr("Record every sensor's value as it is now"), form_);
  record_->setObjectName(QStringLiteral("recordSensors"));
  connect(record_, &QCheckBox::toggled, this,
          [this](bool on) { edit([on](appmodel::FinishState& state) { state.record_sensors = on; }); });
  column->addWidget(record_);
  sensor_note_ = plain_label({}, caption, form_, true, true);
  sensor_note_->setObjectName(QStringLiteral("sensorNote"));
  column->addWidget(sensor_note_);
  note_ = new QLineEdit(form_);
  note_->setObjectName(QStringLiteral("finishNote"));
  note_->setAccessibleName(tr("Note"));
  note_->setPlaceholderText(tr("What was done, e.g. replaced fan, reseated ribbon"));
  // Sends the note's key events through eventFilter, which catches Return.
  note_->installEventFilter(this);
  // The textEdited signal comes only from typing, so the setText in refresh does not return here
  // as an edit.
  connect(note_, &QLineEdit::textEdited, this, [this](const QString& text) {
    edit([&text](appmodel::FinishState& state) { state.note = text.toStdString(); });
  });
  column->addWidget(note_);
  QLabel* closing = plain_label(tr("A closing report is taken and saved, and the note is filed against it, so the "
                                   "next visit — and an assistant asked what was done last time — reads both."),
                                caption, form_, true, true);
  closing->setObjectName(QStringLiteral("closingNote"));
  column->addWidget(closing);
  body()->addWidget(form_);

  repair_sheet_ = add_leading_button(tr("Repair Sheet…"));
  repair_sheet_->setObjectName(QStringLiteral("openRepairSheet"));
  finish_ = add_default_button(tr("Finish"));
  finish_->setObjectName(QStringLiteral("runFinish"));
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("finishDone"));
  // The handler holds the model and not the sheet, so it does not depend on the sheet still being
  // there once the model acts.
  connect(finish_, &QPushButton::clicked, &model_,
          [model = &model_] { model->run_finish(); });
  connect(done_, &QPushButton::clicked, &model_,
          [model = &model_] { model->close_finish(); });
  connect(repair_sheet_, &QPushButton::clicked, this, [this] {
    if (const auto& state = model_.finish())
      show_repair_sheet_later(model_, clock_, state->uid);
  });
  connect(&model_, &appmodel::RepairModel::finish_changed, this,
          &FinishSheet::refresh);
  // Nothing has been signalled yet, so the first state is drawn by hand.
  refresh();
}

void FinishSheet::show_repair_sheet_later(appmodel::RepairModel& model, appmodel::ModelClock& clock,
                                          const std::string& uid) {
  model.close_finish();
  // The watcher lives with the model, not with this sheet, which goes now.
  auto* wait = new QFutureWatcher<void>(&model);
  QObject::connect(wait, &QFutureWatcherBase::finished, &model, [wait, alive = QPointer(&model), uid] {
    // The watcher is still sending its signal here, so it is deleted later, from the event loop.
    wait->deleteLater();
    if (alive) alive->show_repair_sheet(uid);
  });
  // The future is set after the connection is made, so a wait that ends at once is not missed.
  wait->setFuture(clock.after(kRepairSheetDelay));
}

bool FinishSheet::eventFilter(QObject* watched, QEvent* event) {
  // Return in the note finishes (the model ignores it while finishing runs).
  if (watched == note_ && is_return_press(event)) {
    model_.run_finish();
    // The key stops here and does not reach the note field.
    return true;
  }
  return EditSheet::eventFilter(watched, event);
}

// Applies one change to the current state and hands the result to the model, so the form's edits
// all take the same way. Without an open finish the edit is dropped.
void FinishSheet::edit(const std::function<void(appmodel::FinishState&)>& change) {
  auto state = model_.finish();
  if (!state) return;
  change(*state);
  model_.revise_finish(*state);
}

// Brings the whole sheet in line with the model's state, and may be called at any time. When the
// finish has been closed it leaves the widgets as they are.
void FinishSheet::refresh() {
  const auto& state = model_.finish();
  if (!state) return;
  // A result is what marks the finish as done: the form, Cancel and Finish give way to Repair
  // Sheet and Done, and the default button changes with them.
  const bool finished = state->result.has_value();
  form_->setVisible(!finished);
  cancel_button()->setVisible(!finished);
  finish_->setVisible(!finished);
  repair_sheet_->setVisible(finished);
  done_->setVisible(finished);
  (finished ? done_ : finish_)->setDefault(true);
  set_running(state->running);
  // While the finish runs, none of the four buttons can be pressed, so it can be neither started
  // twice nor left halfway from here.
  cancel_button()->setEnabled(!state->running);
  finish_->setEnabled(!state->running);
  repair_sheet_->setEnabled(!state->running);
  done_->setEnabled(!state->running);

  {
    // Setting a check box emits toggled, which would send the value just read from the model back
    // to it as an edit. The blockers last only for this block.
    const QSignalBlocker quiet_lamp(new_lamp_);
    const QSignalBlocker quiet_record(record_);
    new_lamp_->setChecked(state->new_lamp);
    // Without a lamp the box is disabled and a line below says why; the sensors are handled in the
    // same way.
    new_lamp_->setEnabled(state->has_lamp);
    record_->setChecked(state->record_sensors);
    record_->setEnabled(state->has_sensors);
  }
  no_lamp_->setVisible(!state->has_lamp);
  sensor_note_->setText(state->has_sensors ? tr("So the next visit's recorded readings mean \"as it left the bench\".")
                                           : tr("This fixture reports no sensors."));
  const QString note = QString::fromStdString(state->note);
  // Setting the text moves the cursor to the end, so it is done only when the text differs.
  // Otherwise typing in the middle of a note would lose its place.
  if (note_->text() != note) note_->setText(note);

  // The state also changes for reasons other than the result, so the view is rebuilt only when the
  // result differs from the one shown.
  if (state->result != shown_) {
    shown_ = state->result;
    // Deleting is harmless the first time, when there is no view yet. The pointer is then cleared,
    // so it does not dangle when there is no new result to show.
    delete result_;
    result_ = nullptr;
    if (shown_) {
      result_ = new FinishResultView(*shown_, this);
      body()->addWidget(result_);
    }
  }
}

}  // namespace veltrix::ui
