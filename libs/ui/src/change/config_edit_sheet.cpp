// ConfigEditSheet: the form, the confirmation and the results over the model's state.

#include "veltrix/ui/change/config_edit_sheet.hpp"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/changes/edit_report.hpp"
#include "veltrix/ui/change/config_edit_rules.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace {

// Called while the base class is being constructed, before the sheet's own members exist, so it
// takes the model as an argument. The heading is worked out that one time.
QString heading_of(const appmodel::ChangeModel& changes) {
  const auto& state = changes.config_edit();
  return state ? ConfigEditSheet::tr("Address and mode for %1").arg(QString::fromStdString(state->title)) : QString();
}

std::optional<QString> uid_of(const appmodel::ChangeModel& changes) {
  const auto& state = changes.config_edit();
  return state ? std::optional<QString>(QString::fromStdString(state->uid)) : std::nullopt;
}

}  // namespace

// Builds the three pages and their buttons once; refresh() then decides which are visible. Both
// models are kept by reference and have to outlive the sheet.
ConfigEditSheet::ConfigEditSheet(appmodel::ChangeModel& changes, const appmodel::Readings& readings,
                                 QWidget* parent)
    : EditSheet(heading_of(changes), uid_of(changes), parent, 460),
      changes_(changes),
      readings_(readings) {
  // The form: the address, the personality, the hint.
  form_ = new QWidget(this);
  form_->setObjectName(QStringLiteral("configForm"));
  QVBoxLayout* form_column = stack_in(form_, 12);
  fields_ = new QFormLayout;
  address_ = new QLineEdit(form_);
  address_->setObjectName(QStringLiteral("addressField"));
  // The filter sees Return before the line edit does, which is how eventFilter can act on it.
  address_->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText(), so the text that refresh_form
  // writes back does not come round as another edit.
  connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) {
    edit([&](appmodel::ConfigEdit& state) { state.new_address = text.toStdString(); });
  });
  fields_->addRow(tr("DMX address"), address_);
  personality_ = new QWidget(form_);
  auto* choice = new QHBoxLayout(personality_);
  choice->setContentsMargins(0, 0, 0, 0);
  picker_ = new QComboBox(personality_);
  picker_->setObjectName(QStringLiteral("personalityPicker"));
  // activated likewise reports only the user's own choice. The item's data holds the personality
  // number, which need not equal its row in the list.
  connect(picker_, &QComboBox::activated, this, [this](int index) {
    const auto number = picker_->itemData(index).toLongLong();
    edit([&](appmodel::ConfigEdit& state) { state.new_personality = number; });
  });
  choice->addWidget(picker_, 1);
  list_problem_ = plain_label({}, ScaledFont{TextStyle::Body}, personality_, true, true);
  list_problem_->setObjectName(QStringLiteral("personalityProblem"));
  choice->addWidget(list_problem_, 1);
  list_reading_ = new QProgressBar(personality_);
  list_reading_->setObjectName(QStringLiteral("personalityReading"));
  // An empty range turns the bar into a busy indicator, as there is no progress to measure.
  list_reading_->setRange(0, 0);
  list_reading_->setTextVisible(false);
  list_reading_->setFixedWidth(60);
  choice->addWidget(list_reading_);
  choice->addStretch(0);
  fields_->addRow(tr("Personality"), personality_);
  form_column->addLayout(fields_);
  hint_ = plain_label({}, ScaledFont{TextStyle::Caption}, form_, false, true);
  hint_->setObjectName(QStringLiteral("addressHint"));
  form_column->addWidget(hint_);
  body()->addWidget(form_);

  // The confirmation: what changes, and what that does to the patch.
  confirm_ = new QWidget(this);
  confirm_->setObjectName(QStringLiteral("configConfirm"));
  QVBoxLayout* confirm_column = stack_in(confirm_, 12);
  // The title is read once, here; refresh() does not rewrite the question.
  QLabel* question =
      plain_label(tr("Change %1?")
                      .arg(QString::fromStdString(changes_.config_edit()
                                                      ? changes_.config_edit()->title
                                                      : std::string())),
                  ScaledFont{TextStyle::Body}, confirm_);
  question->setObjectName(QStringLiteral("confirmQuestion"));
  confirm_column->addWidget(question);
  confirm_rows_ = new QFormLayout;
  confirm_rows_->setVerticalSpacing(6);
  confirm_column->addLayout(confirm_rows_);
  QLabel* warning = plain_label(tr("Whatever is patched for the old values stops driving this unit as it did. The "
                                   "unit is read again afterwards, with the line, so an overlap it now makes shows "
                                   "straight away."),
                                ScaledFont{TextStyle::Caption}, confirm_, true, true);
  warning->setObjectName(QStringLiteral("confirmWarning"));
  confirm_column->addWidget(warning);
  body()->addWidget(confirm_);

  // The results: one line per setting written.
  results_ = new QWidget(this);
  results_->setObjectName(QStringLiteral("configResults"));
  QVBoxLayout* results_column = stack_in(results_, 12);
  address_left_ = plain_label(tr("The address was left as it was."), ScaledFont{TextStyle::Caption}, results_, true,
                              true);
  address_left_->setObjectName(QStringLiteral("addressLeft"));
  results_column->addWidget(address_left_);
  body()->addWidget(results_);

  // An auto-default button becomes the default while it has the focus. Switching that off keeps
  // Return from pressing Cancel.
  cancel_button()->setAutoDefault(false);
  back_ = add_button(tr("Back"));
  back_->setObjectName(QStringLiteral("configBack"));
  // Three buttons are added as default buttons, one per step. refresh() shows one at a time and
  // hands it the default.
  continue_ = add_default_button(tr("Continue…"));
  continue_->setObjectName(QStringLiteral("configContinue"));
  change_ = add_default_button(tr("Change"));
  change_->setObjectName(QStringLiteral("configChange"));
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("configDone"));
  connect(continue_, &QPushButton::clicked, this, &ConfigEditSheet::go_on);
  connect(back_, &QPushButton::clicked, this,
          [this] { edit([](appmodel::ConfigEdit& state) { state.confirming = false; }); });
  connect(change_, &QPushButton::clicked, &changes_,
          [changes = &changes_] { changes->apply_config_edit(); });
  // The lambda holds the model and not the sheet, so nothing in it depends on the sheet once the
  // edit is closed.
  connect(done_, &QPushButton::clicked, &changes_,
          [changes = &changes_] { changes->close_config_edit(); });

  set_first_focus(address_);
  connect(&changes_, &appmodel::ChangeModel::config_edit_changed, this,
          &ConfigEditSheet::refresh);
  // Snapshots matter because refresh_form reads the unit's personality count from them, and that
  // may arrive after the sheet opens.
  connect(&readings_, &appmodel::Readings::snapshots_changed, this,
          &ConfigEditSheet::refresh);
  // Signals only report later changes, so the state that already exists has to be drawn once by
  // hand.
  refresh();
}

bool ConfigEditSheet::eventFilter(QObject* watched, QEvent* event) {
  // Return in the address field goes on as Continue… does, and only then.
  if (watched == address_ && is_return_press(event)) {
    // Return gets here whether or not the Continue… button is enabled, so go_on() makes its own
    // check. Returning true consumes the key, and the default button is not pressed as well.
    go_on();
    return true;
  }
  return EditSheet::eventFilter(watched, event);
}

void ConfigEditSheet::edit(const std::function<void(appmodel::ConfigEdit&)>& change) {
  // A copy on purpose: the change is made on it and handed back whole through revise_config_edit,
  // so the model stays the one owner of the state. Without an open edit nothing happens.
  auto state = changes_.config_edit();
  if (!state) return;
  change(*state);
  changes_.revise_config_edit(*state);
}

void ConfigEditSheet::go_on() {
  const auto& state = changes_.config_edit();
  if (!state || !can_continue(*state)) return;
  // edit() may replace what the reference above refers to, so state is not read after this call.
  edit([](appmodel::ConfigEdit& open) { open.confirming = true; });
}

void ConfigEditSheet::refresh() {
  const auto& state = changes_.config_edit();
  // Once the edit is closed the widgets keep what they last showed.
  if (!state) return;
  const Step was = step_;
  // Results come before confirming, so an edit with both set shows its results. Only an edit with
  // neither shows the form.
  step_ = !state->results.empty() ? Step::Results : state->confirming ? Step::Confirm : Step::Form;
  form_->setVisible(step_ == Step::Form);
  confirm_->setVisible(step_ == Step::Confirm);
  results_->setVisible(step_ == Step::Results);
  cancel_button()->setVisible(step_ == Step::Form);
  continue_->setVisible(step_ == Step::Form);
  back_->setVisible(step_ == Step::Confirm);
  change_->setVisible(step_ == Step::Confirm);
  done_->setVisible(step_ == Step::Results);
  QPushButton* working = step_ == Step::Form ? continue_ : step_ == Step::Confirm ? change_ : done_;
  // The default has to move with the step, or Return would still belong to a button that is now
  // hidden.
  working->setDefault(true);
  set_running(state->running);
  // While the change runs, Back, Change and Done are all disabled, so a second click on Change
  // cannot send it again.
  back_->setEnabled(!state->running);
  change_->setEnabled(!state->running);
  done_->setEnabled(!state->running);
  continue_->setEnabled(can_continue(*state));
  // Only the visible page is filled. As the step was worked out first, a page is up to date in the
  // same pass that shows it.
  if (step_ == Step::Form) refresh_form(*state);
  if (step_ == Step::Confirm) refresh_confirm(*state);
  if (step_ == Step::Results) refresh_results(*state);
  // A new step hides the control that had the keyboard: the step's own takes it
  // (the address field, else the step's default button).
  QWidget* keys = focusWidget();
  // isVisibleTo() asks whether a control would show if the sheet did, so this also works before
  // the sheet is on screen. The focus moves as well when its holder has just been disabled, as
  // Change is when the run starts.
  if (step_ != was || !keys || !keys->isVisibleTo(this) || !keys->isEnabled()) focus_first();
}

void ConfigEditSheet::refresh_form(const appmodel::ConfigEdit& state) {
  const QString typed = QString::fromStdString(state.new_address);
  // setText() puts the cursor at the end of the field. Skipping equal text lets the user type in
  // the middle of an address without losing the place.
  if (address_->text() != typed) address_->setText(typed);

  // refresh() also runs for each snapshot change, so the items are rebuilt only when the list
  // differs from the last one shown. A list that has gone empties the picker.
  if (state.personalities != listed_) {
    listed_ = state.personalities;
    const QSignalBlocker quiet(picker_);
    picker_->clear();
    if (listed_)
      for (const auto& entry : listed_->choices)
        picker_->addItem(QString::fromStdString(state.describe(entry.number)), qlonglong{entry.number});
  }
  {
    const QSignalBlocker quiet(picker_);
    // Set on each pass, because the choice can change while the list does not. findData() gives -1
    // for a number that isn't listed, which leaves the picker with no selection. The lookup uses
    // the same qlonglong type as the stored data.
    picker_->setCurrentIndex(picker_->findData(qlonglong{state.new_personality}));
  }
  const auto snapshot = readings_.snapshots().find(state.uid);
  // A unit without a snapshot, or with an empty one, counts as not having many. With fewer than
  // two personalities there is nothing to wait for.
  const bool many = snapshot != readings_.snapshots().end() && snapshot->second &&
                    snapshot->second->config.personality_count >= 2;
  // At most one of the picker, the problem text and the busy bar shows: a list beats a problem,
  // and a problem beats waiting. With none of them the whole row goes, its label included.
  picker_->setVisible(state.personalities.has_value());
  list_problem_->setVisible(!state.personalities && state.list_problem);
  list_problem_->setText(QString::fromStdString(state.list_problem.value_or("")));
  list_reading_->setVisible(!state.personalities && !state.list_problem && many);
  fields_->setRowVisible(personality_, state.personalities || state.list_problem || many);

  const AddressHint hint = address_hint(state);
  hint_->setText(hint.text);
  set_text_colour(hint_, hint.fault ? severity_colour(SeverityColour::Fault, palette()) : secondary_text(palette()));
}

// Rebuilt from scratch on each pass. removeRow() deletes the row's widgets too and moves the rest
// up, which is why it takes row 0 until none is left.
void ConfigEditSheet::refresh_confirm(const appmodel::ConfigEdit& state) {
  while (confirm_rows_->rowCount() > 0) confirm_rows_->removeRow(0);
  for (const ConfirmRow& row : confirm_rows(state)) {
    auto* value = new QLabel(confirm_);
    value->setTextFormat(Qt::RichText);
    value->setText(confirm_value_html(row));
    // Gives assistive tools the plain text in place of the HTML set above.
    value->setAccessibleName(confirm_value_text(row));
    value->setObjectName(row.label == tr("Personality") ? QStringLiteral("confirmPersonality")
                                                         : QStringLiteral("confirmAddress"));
    confirm_rows_->addRow(row.label, value);
  }
}

void ConfigEditSheet::refresh_results(const appmodel::ConfigEdit& state) {
  // Set before the early return below, because it depends on the address as well as on the
  // results.
  address_left_->setVisible(address_left_alone(state));
  // Equal results keep their widgets, so a refresh caused by an unrelated snapshot does not
  // rebuild the lines.
  if (shown_results_ == state.results) return;
  shown_results_ = state.results;
  // Deleting the container takes its dots and labels with it, and the layout drops the deleted
  // widget by itself.
  delete reports_;
  reports_ = new QWidget(results_);
  reports_->setObjectName(QStringLiteral("configReports"));
  QVBoxLayout* lines = stack_in(reports_, 6);
  for (const auto& report : state.results) {
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    const bool took = client::took(report);
    line->addWidget(SeverityDot::beside_line_of(took ? Severity::Ok : Severity::Warning, ScaledFont{TextStyle::Body},
                                                reports_),
                    0, Qt::AlignTop);
    QLabel* text = plain_label(QString::fromStdString(report.sentence.text()), ScaledFont{TextStyle::Body}, reports_,
                               false, true);
    text->setObjectName(took ? QStringLiteral("reportTook") : QStringLiteral("reportDidNotTake"));
    line->addWidget(text, 1);
    lines->addLayout(line);
  }
  // The cast relies on stack_in() having given results_ a QVBoxLayout. Index 0 keeps the reports
  // above the line about the address, which was added in the constructor.
  static_cast<QVBoxLayout*>(results_->layout())->insertWidget(0, reports_);
}

}  // namespace veltrix::ui
