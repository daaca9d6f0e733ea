// SweepSheet: setup, running line, results, and the walk in their place.

#include "veltrix/ui/output/sweep_sheet.hpp"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <algorithm>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/ui/output/channel_walk_view.hpp"
#include "veltrix/ui/output/sweep_texts.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/small_wait.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

using appmodel::SweepState;
using tasks::sweep::SweepCheck;
using SweepPhase = appmodel::SweepState::Phase;

// Shows one unit's mode sweep as a sheet whose body is the setup, a running line, the results or
// the channel walk. All four parts are built once, and refresh shows the one that fits the phase
// held in the output model. The setup controls keep no sweep state of their own: they send changes
// through edit, which hands the model a changed copy. The model's signals lead back to refresh,
// which writes the state into the widgets with their signals blocked, so that a refresh does not
// turn into another edit. The results body is the exception to building once, as it is made anew
// for each different record.
constexpr int kSweepWidth = 720;
// Used while the walk fills the sheet; refresh switches between the two widths.
constexpr int kWalkWidth = 760;
// The hold limits and step are in seconds: one step up from 30 gives 35, and the box stops at 5
// and at 600.
constexpr int kLeastHold = 5;
constexpr int kMostHold = 600;
constexpr int kHoldStep = 5;

QString sweep_text_of(const std::string& text) {
  return QString::fromStdString(text);
}

// Takes the model as an argument because the constructor needs the heading for its base class,
// before output_ is set. With no sweep the title part is empty.
QString sweep_heading_of(const appmodel::OutputModel& output) {
  const auto& sweep = output.sweep();
  return SweepSheet::tr("Sweep Modes of %1").arg(sweep ? sweep_text_of(sweep->title) : QString());
}

std::optional<QString> uid_of(const appmodel::OutputModel& output) {
  const auto& sweep = output.sweep();
  return sweep ? std::optional(sweep_text_of(sweep->uid)) : std::nullopt;
}

// A cell of the comparison table: its dot, then its text in its tone.
QWidget* cell_widget(const SweepCell& cell, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  if (cell.dot) row->addWidget(new SeverityDot(*cell.dot, box), 0, Qt::AlignVCenter);
  QLabel* text = plain_label(cell.text, ScaledFont{TextStyle::Body}, box, cell.tone == CellTone::Secondary);
  text->setObjectName(QStringLiteral("sweepCellText"));
  if (cell.tone == CellTone::Fault) set_text_colour(text, severity_mark(SeverityColour::Fault));
  // Gives a screen reader words where the cell shows only a sign: the dash of an unchecked mode is
  // read as "Not checked".
  if (!cell.spoken.isEmpty()) text->setAccessibleName(cell.spoken);
  row->addWidget(text, 0, Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

// A wrapping caption beside its symbol, secondary or in the caution colour.
QWidget* remark(const QString& symbol, const QString& text, bool caution, QWidget* parent, const QString& name) {
  const PaletteColour colour = caution ? severity_mark(SeverityColour::Caution) : PaletteColour(secondary_text);
  return symbol_line(symbol, text, caution ? ScaledFont{TextStyle::Body} : ScaledFont{TextStyle::Caption}, colour,
                     parent, name);
}

}  // namespace

// uid_ is set once and ties the sheet to one unit: edit and refresh do nothing when the model
// holds no sweep or another uid. All the parts have to be built before the first refresh, which
// writes to widgets of each of them.
SweepSheet::SweepSheet(const appmodel::CoreFacts& facts, appmodel::OutputModel& output,
                       appmodel::RepairModel& repair, std::function<void(const QString&)> open_help,
                       QWidget* parent)
    : SheetFrame(sweep_heading_of(output), uid_of(output), parent, kSweepWidth),
      facts_(facts),
      output_(output),
      repair_(repair) {
  if (output_.sweep()) uid_ = output_.sweep()->uid;
  set_help(QStringLiteral("mode-sweep"), open_help);
  build_setup();
  build_running();
  build_results();
  // open_help is moved from here, so set_help has to be given it earlier.
  walk_ = new ChannelWalkView(output_, repair_, std::move(open_help), this);
  body()->addWidget(walk_);
  // Needs the finished walk view. refresh and showEvent use it to put the keyboard focus into the
  // walk.
  walk_keys_.emplace(this, walk_);

  // Whether the walk is shown depends on the sweep's phase and on the channel walk, so a change of
  // either has to refresh the sheet.
  for (auto signal : {&appmodel::OutputModel::sweep_changed, &appmodel::OutputModel::channel_walk_changed})
    connect(&output_, signal, this, &SweepSheet::refresh);
  // The DMX state decides which checks are offered and the busy state whether Sweep is enabled, so
  // neither can wait for the next change of the sweep.
  connect(&output_.facts(), &appmodel::OutputFacts::can_send_dmx_changed, this, &SweepSheet::refresh);
  connect(&facts_, &appmodel::CoreFacts::busy_changed, this, &SweepSheet::refresh);
  refresh();
}

// Makes the setup's controls and connects them, but leaves the changing texts, values and
// visibility to refresh_setup. The labels created with empty text get their words there.
void SweepSheet::build_setup() {
  setup_ = new QWidget(this);
  setup_->setObjectName(QStringLiteral("sweepSetup"));
  QVBoxLayout* column = stack_in(setup_, 12);
  intro_ = plain_label({}, ScaledFont{TextStyle::Callout}, setup_, false, true);
  intro_->setObjectName(QStringLiteral("sweepIntro"));
  column->addWidget(intro_);

  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
  auto* picker = new QWidget(setup_);
  auto* picks = new QHBoxLayout(picker);
  picks->setContentsMargins(0, 0, 0, 0);
  picks->setSpacing(0);
  checks_ = new QButtonGroup(picker);
  checks_->setExclusive(true);
  const std::vector<std::pair<SweepCheck, QString>> named = {
      {SweepCheck::Snapshot, tr("Report")}, {SweepCheck::Load, tr("Under Load")}, {SweepCheck::Walk, tr("Walk by Eye")}};
  for (const auto& [check, title] : named) {
    auto* pick = new QToolButton(picker);
    pick->setObjectName(QStringLiteral("sweepCheck"));
    pick->setText(title);
    pick->setCheckable(true);
    // The enum value serves as the button's id, so a click gives the check back by a cast, and
    // refresh_setup and check_button find the button by the same number.
    checks_->addButton(pick, static_cast<int>(check));
    picks->addWidget(pick);
  }
  picks->addStretch(1);
  // idClicked comes from a click, not from setChecked, so it reports the user's choice only.
  connect(checks_, &QButtonGroup::idClicked, this,
          [this](int id) { edit([id](SweepState& s) { s.check = static_cast<SweepCheck>(id); }); });
  form->addRow(tr("Check"), picker);

  hold_row_ = new QWidget(setup_);
  hold_row_->setObjectName(QStringLiteral("sweepHoldRow"));
  auto* hold = new QHBoxLayout(hold_row_);
  hold->setContentsMargins(0, 0, 0, 0);
  hold_label_ = plain_label({}, ScaledFont{TextStyle::Body}, hold_row_);
  hold_label_->setObjectName(QStringLiteral("sweepHoldLabel"));
  hold->addWidget(hold_label_);
  hold_ = new QSpinBox(hold_row_);
  hold_->setObjectName(QStringLiteral("sweepHold"));
  hold_->setRange(kLeastHold, kMostHold);
  hold_->setSingleStep(kHoldStep);
  // The line edit is a child the spin box makes for itself, so findChild has one to return here.
  hold_->findChild<QLineEdit*>()->setReadOnly(true);  // a stepper: the arrows move it
  hold_->setAccessibleName(tr("Hold each mode for"));
  connect(hold_, &QSpinBox::valueChanged, this, [this](int seconds) {
    edit([seconds](SweepState& s) { s.seconds = seconds; });
  });
  hold->addWidget(hold_);
  hold->addStretch(1);
  form->addRow(QString(), hold_row_);

  // One form row with three parts stacked in it: the mode toggles, the problem text and the wait.
  // refresh_modes shows exactly one of them at a time.
  auto* modes_cell = new QWidget(setup_);
  QVBoxLayout* modes_column = stack_in(modes_cell, 4);
  modes_ = new QWidget(modes_cell);
  modes_->setObjectName(QStringLiteral("sweepModes"));
  // Gives modes_ the layout that refresh_modes later clears and fills again; without it there
  // would be nothing to add the rows to.
  stack_in(modes_, 4);
  modes_column->addWidget(modes_);
  list_problem_ = plain_label({}, ScaledFont{TextStyle::Body}, modes_cell, true, true);
  list_problem_->setObjectName(QStringLiteral("sweepListProblem"));
  modes_column->addWidget(list_problem_);
  list_wait_ = small_wait(modes_cell);
  list_wait_->setObjectName(QStringLiteral("sweepListWait"));
  modes_column->addWidget(list_wait_);
  form->addRow(tr("Modes"), modes_cell);
  column->addLayout(form);

  const PaletteColour caution = severity_mark(SeverityColour::Caution);
  past_end_ = symbol_line(QStringLiteral("exclamationmark.triangle"), {}, ScaledFont{TextStyle::Caption}, caution,
                          setup_, QStringLiteral("sweepPastTheEndText"));
  past_end_->setObjectName(QStringLiteral("sweepPastTheEnd"));
  // The name passed to symbol_line belongs to the text label inside the line, while the line
  // itself is named separately. The label is kept for changing the words and the line for hiding
  // symbol and words together. The error line below works the same way.
  past_end_text_ = past_end_->findChild<QLabel*>(QStringLiteral("sweepPastTheEndText"));
  column->addWidget(past_end_);
  caveat_ = plain_label({}, ScaledFont{TextStyle::Caption}, setup_, true, true);
  caveat_->setObjectName(QStringLiteral("sweepCaveat"));
  column->addWidget(caveat_);
  // The words are fixed, so refresh_setup only shows or hides this label with the DMX state.
  no_dmx_ = plain_label(tr("Under Load and Walk by Eye light the fixture, and this connection can't send DMX. "
                           "Connect to the widget or to an Art-Net node for those."),
                        ScaledFont{TextStyle::Caption}, setup_, true, true);
  no_dmx_->setObjectName(QStringLiteral("sweepNoDmx"));
  column->addWidget(no_dmx_);
  error_ = symbol_line(QStringLiteral("exclamationmark.triangle"), {}, ScaledFont{TextStyle::Body}, caution, setup_,
                       QStringLiteral("sweepErrorText"));
  error_->setObjectName(QStringLiteral("sweepError"));
  error_text_ = error_->findChild<QLabel*>(QStringLiteral("sweepErrorText"));
  column->addWidget(error_);
  body()->addWidget(setup_);

  cancel_button()->setObjectName(QStringLiteral("sweepCancel"));
  sweep_ = add_default_button(tr("Sweep"));
  sweep_->setObjectName(QStringLiteral("sweepRun"));
  connect(sweep_, &QPushButton::clicked, this, [this] { output_.run_sweep(); });
}

// Besides the Running phase, this part also covers a Walking phase for which the model has no
// channel walk at that moment.
void SweepSheet::build_running() {
  running_ = new QWidget(this);
  running_->setObjectName(QStringLiteral("sweepRunning"));
  QVBoxLayout* column = stack_in(running_, 12);
  auto* line = new QWidget(running_);
  line->setMinimumHeight(80);
  auto* progress = new QHBoxLayout(line);
  progress->setContentsMargins(0, 0, 0, 0);
  progress->setSpacing(10);
  progress->addWidget(small_wait(line), 0, Qt::AlignVCenter);
  progress_line_ = plain_label({}, ScaledFont{TextStyle::Body}, line);
  progress_line_->setObjectName(QStringLiteral("sweepProgress"));
  progress->addWidget(progress_line_, 1, Qt::AlignVCenter);
  column->addWidget(line);
  auto* stop_row = new QHBoxLayout;
  stop_row->addWidget(plain_label(tr("Stop finishes the mode it is in and puts the unit back."),
                                  ScaledFont{TextStyle::Caption}, running_, true));
  stop_row->addStretch(1);
  stop_ = new QPushButton(tr("Stop"), running_);
  stop_->setObjectName(QStringLiteral("sweepStop"));
  // A push button in a dialog is auto-default unless told otherwise, and would then take Return
  // when it has the focus. Stopping a sweep should need a press meant for this button.
  stop_->setAutoDefault(false);
  connect(stop_, &QPushButton::clicked, this, [this] { output_.stop_sweep(); });
  stop_row->addWidget(stop_);
  column->addLayout(stop_row);
  body()->addWidget(running_);
}

// Builds only the footer, which is the same for every record. What depends on the record is made
// by fill_results and put in above it.
void SweepSheet::build_results() {
  results_ = new QWidget(this);
  results_->setObjectName(QStringLiteral("sweepResults"));
  QVBoxLayout* column = stack_in(results_, 12);
  auto* footer = new QHBoxLayout;
  footer->addWidget(plain_label(tr("Filed under this unit; its repair sheet lists what differed."),
                                ScaledFont{TextStyle::Caption}, results_, true));
  footer->addStretch(1);
  results_wait_ = small_wait(results_);
  results_wait_->setObjectName(QStringLiteral("sweepRereading"));
  footer->addWidget(results_wait_, 0, Qt::AlignVCenter);
  repair_sheet_ = new QPushButton(tr("Repair Sheet…"), results_);
  repair_sheet_->setObjectName(QStringLiteral("sweepRepairSheet"));
  repair_sheet_->setAutoDefault(false);
  connect(repair_sheet_, &QPushButton::clicked, this, [this] {
    const auto& sweep = output_.sweep();
    if (!sweep || !sweep->record) return;
    // sweep refers into the model, so the uid is copied out before close_sweep. Afterwards the
    // reference may no longer lead to a record, and the repair sheet still needs the uid.
    const std::string uid = sweep->record->uid.to_string();
    output_.close_sweep();
    repair_.show_repair_sheet(uid);
  });
  footer->addWidget(repair_sheet_);
  done_ = new QPushButton(tr("Done"), results_);
  done_->setObjectName(QStringLiteral("sweepDone"));
  done_->setAutoDefault(false);
  connect(done_, &QPushButton::clicked, this, [this] { output_.close_sweep(); });
  footer->addWidget(done_);
  column->addLayout(footer);
  body()->addWidget(results_);
}

// Relies on build_setup having added each check under its enum value; an id the group does not
// know would give null.
QToolButton* SweepSheet::check_button(SweepCheck check) const {
  return qobject_cast<QToolButton*>(checks_->button(static_cast<int>(check)));
}

// The toggles are found by object name instead of being kept in a list, so the name has to stay
// the same as the one refresh_modes gives them.
QList<QCheckBox*> SweepSheet::mode_toggles() const {
  return modes_->findChildren<QCheckBox*>(QStringLiteral("sweepMode"));
}

void SweepSheet::reject() {
  // Escape is Cancel in the setup and Done on the results (the model keeps
  // a sheet whose unit is being read again); a running sweep is left by Stop.
  const auto& sweep = output_.sweep();
  if (!sweep) return;
  // In the setup, Escape works only while Cancel itself could be clicked. The base class's reject
  // is not called: the sheet asks the model to close the sweep and does not close itself here.
  if (sweep->phase == SweepPhase::Done ||
      (sweep->phase == SweepPhase::Setup && cancel_button()->isVisible() && cancel_button()->isEnabled()))
    output_.close_sweep();
}

// The setup controls change the sweep through here. The change is made on a copy, so the model
// gets one whole new state, and a copy that comes out equal is not sent: clicking the check
// already chosen does nothing. The uid test keeps a late click from changing another unit's sweep.
void SweepSheet::edit(const std::function<void(SweepState&)>& change) {
  if (!output_.sweep() || output_.sweep()->uid != uid_) return;
  SweepState sweep = *output_.sweep();
  change(sweep);
  if (sweep != *output_.sweep()) output_.edit_sweep_sheet(sweep);
}

void SweepSheet::refresh() {
  // Cleared, or another unit's sweep on its way in: this sheet is closing.
  if (!output_.sweep() || output_.sweep()->uid != uid_) return;
  const SweepState& sweep = *output_.sweep();
  // The phase alone is not enough, as the walk view needs a channel walk to show.
  const bool walking =
      sweep.phase == SweepPhase::Walking && output_.channel_walk().has_value();
  // A Walking phase without a channel walk counts as running. Otherwise none of the four parts
  // would be visible in that state.
  const bool running = sweep.phase == SweepPhase::Running || (sweep.phase == SweepPhase::Walking && !walking);

  // The walk takes the whole sheet, the header too.
  for (const char* name : {"sheetHeading", "sheetUid", "sheetHelp"})
    if (auto* part = findChild<QWidget*>(QString::fromLatin1(name))) part->setVisible(!walking);
  set_sheet_width(walking ? kWalkWidth : kSweepWidth);
  walk_->setVisible(walking);
  setup_->setVisible(sweep.phase == SweepPhase::Setup);
  cancel_button()->setVisible(sweep.phase == SweepPhase::Setup);
  sweep_->setVisible(sweep.phase == SweepPhase::Setup);
  running_->setVisible(running);
  results_->setVisible(sweep.phase == SweepPhase::Done);

  // One default button in a dialog: setting one clears the others.
  if (sweep.phase == SweepPhase::Setup) sweep_->setDefault(true);
  if (sweep.phase == SweepPhase::Done) done_->setDefault(true);
  if (sweep.phase == SweepPhase::Setup) refresh_setup(sweep);
  if (running) {
    progress_line_->setText(sweep_progress_line(sweep.progress));
    // Off for Walk by Eye, where this line is seen only while no channel walk is there to show.
    stop_->setEnabled(sweep.check != SweepCheck::Walk);
  }
  if (sweep.phase == SweepPhase::Done) refresh_results(sweep);
  // Comes after the parts have been shown, hidden and filled, so that the new size fits what is
  // visible now.
  adjustSize();

  // The walk coming in takes the keyboard to its first control, and keeps
  // it there step by step; as it leaves, the keyboard goes back to the
  // sheet's own first control (Stop, Done).
  const bool walk_came = walking && !walk_shown_;
  const bool walk_went = !walking && walk_shown_;
  walk_shown_ = walking;
  if (walking)
    walk_keys_->place(walk_came);
  else if (walk_went && isVisible())
    focus_first();
}

// A refresh may have placed the focus before the sheet was on screen, as the one in the
// constructor does, so a walk already open gets it placed again on showing.
void SweepSheet::showEvent(QShowEvent* event) {
  SheetFrame::showEvent(event);
  if (walk_shown_) walk_keys_->place(true);
}

// Writes the model's setup state into the controls. It can run after any change, so each step sets
// a value outright and does not depend on what was shown before.
void SweepSheet::refresh_setup(const SweepState& sweep) {
  intro_->setText(tr("Each mode picked is set and read back, the unit is read there and the check run, and then it "
                     "is put back in personality %1 at address %2.")
                      .arg(sweep.personality)
                      .arg(sweep.address));
  const bool dmx = output_.can_send_dmx();
  // The buttons are hidden, not removed, so their ids stay valid and they can return when DMX
  // becomes available.
  check_button(SweepCheck::Load)->setVisible(dmx);
  check_button(SweepCheck::Walk)->setVisible(dmx);
  if (QAbstractButton* chosen = checks_->button(static_cast<int>(sweep.check))) {
    // Silences the group while the model's choice is written into it. The buttons still exclude
    // one another, as only the group's signals are blocked.
    const QSignalBlocker quiet(checks_);
    chosen->setChecked(true);
  }
  hold_row_->setVisible(sweep.check == SweepCheck::Load);
  hold_label_->setText(tr("Hold each mode for %1 s").arg(sweep.seconds));
  {
    // setValue emits valueChanged when the number changes, which would call edit in the middle of
    // a refresh. The braces end the blocking right after the value is set.
    const QSignalBlocker quiet(hold_);
    hold_->setValue(sweep.seconds);
  }
  refresh_modes(sweep);

  const QString past = past_the_end_warning(sweep.address, sweep.past_the_end());
  past_end_text_->setText(past);
  // past_the_end_warning returns an empty string when no mode runs past the end, and that hides
  // the symbol along with the text.
  past_end_->setVisible(!past.isEmpty());
  caveat_->setText(sweep_caveat(sweep.check));
  no_dmx_->setVisible(!dmx);
  error_text_->setText(sweep.error ? sweep_text_of(*sweep.error) : QString());
  error_->setVisible(sweep.error.has_value());
  // Needs the mode list to be read, at least one mode picked and the core not busy. Clearing the
  // last tick therefore turns Sweep off at the next refresh.
  sweep_->setEnabled(sweep.personalities && !sweep.picked.empty() && !facts_.busy());
  // The sheet opens while the modes are read, Sweep still off: once it can
  // sweep, the keyboard goes to Sweep (Return sweeps), unless the
  // technician has put it on a choice of the setup meanwhile.
  const bool ready = sweep_->isEnabled();
  // Only the step from off to on moves the focus. If every refresh did it, each tick of a mode
  // would take the keyboard away from the toggle.
  if (ready && !sweep_ready_ && isVisible()) {
    QWidget* now = focusWidget();
    // The focus is left alone only on a visible widget inside setup_. With no focus, a hidden
    // widget or one outside the setup, it goes to the first control.
    if (!now || !now->isVisibleTo(this) || !setup_->isAncestorOf(now)) focus_first();
  }
  sweep_ready_ = ready;
}

void SweepSheet::refresh_modes(const SweepState& sweep) {
  list_wait_->setVisible(!sweep.personalities && !sweep.list_problem);
  list_problem_->setVisible(!sweep.personalities && sweep.list_problem);
  list_problem_->setText(sweep.list_problem ? sweep_text_of(*sweep.list_problem) : QString());
  modes_->setVisible(sweep.personalities.has_value());
  // The rows are rebuilt only when the list itself differs from the one shown. A refresh caused by
  // a tick keeps the same check boxes, and with them the keyboard focus.
  if (sweep.personalities != modes_shown_) {
    modes_shown_ = sweep.personalities;
    clear_layout(modes_->layout());
    if (sweep.personalities)
      for (const auto& choice : sweep.personalities->choices) {
        auto* row = new QWidget(modes_);
        row->setObjectName(QStringLiteral("sweepModeRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* toggle = new QCheckBox(sweep_text_of(sweep.describe(choice.number)), row);
        toggle->setObjectName(QStringLiteral("sweepMode"));
        // Stores the mode number on the check box, so the loop at the end can match each toggle
        // with the picked set.
        toggle->setProperty("personality", int{choice.number});
        // number is captured by value, because choice refers into a state that may be replaced
        // long before the box is clicked.
        connect(toggle, &QCheckBox::toggled, this, [this, number = choice.number](bool on) {
          edit([&](SweepState& s) {
            if (on)
              s.picked.insert(number);
            else
              s.picked.erase(number);
          });
        });
        line->addWidget(toggle);
        // A mode without a known footprint gets no channel count, not a zero.
        if (choice.footprint) {
          QLabel* channels = plain_label(tr("%1 ch").arg(*choice.footprint), ScaledFont{TextStyle::Body}, row, true);
          channels->setObjectName(QStringLiteral("sweepModeFootprint"));
          line->addWidget(channels);
        }
        if (choice.number == sweep.personality) {
          QLabel* now = plain_label(tr("(now)"), ScaledFont{TextStyle::Body}, row, true);
          now->setObjectName(QStringLiteral("sweepModeNow"));
          line->addWidget(now);
        }
        line->addStretch(1);
        modes_->layout()->addWidget(row);
      }
  }
  // Runs on every refresh, even when the rows were kept, so that the ticks follow the model. With
  // modes 1 and 3 picked, those two are ticked and mode 2 is cleared.
  for (QCheckBox* toggle : mode_toggles()) {
    // Without the blocker each changed tick would emit toggled and send an edit while the others
    // are still being set.
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(sweep.picked.contains(static_cast<std::uint8_t>(toggle->property("personality").toInt())));
  }
}

// The wait and the buttons follow the state on every refresh, while the body below is rebuilt only
// for a different record. This matters during a reread, when the record may stay the same and only
// the buttons change.
void SweepSheet::refresh_results(const SweepState& sweep) {
  results_wait_->setVisible(sweep.rereading);
  repair_sheet_->setEnabled(!sweep.rereading && sweep.record.has_value());
  repair_sheet_->setVisible(sweep.record.has_value());
  // The sheet cannot be left by Done while the unit is being read again; Repair Sheet is held back
  // for the same time.
  done_->setEnabled(!sweep.rereading);
  if (sweep.record == record_shown_) return;
  record_shown_ = sweep.record;
  // Deleting the body also takes it out of the layout of results_. The comparison lived inside it,
  // so both pointers are cleared before fill_results, which runs only when there is a record.
  delete results_body_;
  results_body_ = nullptr;
  comparison_ = nullptr;
  if (sweep.record) fill_results(*sweep.record);
}

namespace {

// The comparison's height follows its table: every row whole at the text
// size in use and the width the table has, with room for the sideways
// scroll bar, now and whenever the text, the table or the width changes
// (the sheet at a larger size, the text size changed while it is open).
class ComparisonHeight final : public QObject {
 public:
  // Being a child of the area, this object is deleted with it and needs no other owner. It watches
  // the table for changes of text and layout and the area for changes of width, and fits once
  // straight away. The area must already have its table.
  explicit ComparisonHeight(QScrollArea* area) : QObject(area), area_(area) {
    area->widget()->installEventFilter(this);
    area->installEventFilter(this);
    fit();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::LayoutRequest:
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::Show:
        fit();
        break;
      // Only the area's own resize counts. The table is resized as a result of it, and fitting for
      // that as well would repeat the work.
      case QEvent::Resize:
        if (watched == area_) fit();
        break;
      default:
        break;
    }
    // The events are only observed, so the area and the table still handle them.
    return false;
  }

 private:
  void fit() {
    QWidget* table = area_->widget();
    if (!table || !table->layout()) return;
    // Brings the layout up to date now, so that the hints read below belong to the current text.
    table->layout()->activate();
    // The table does not get narrower than its minimum. With a viewport of 400 and a minimum of
    // 520 the rows are measured at 520, and the rest is reached by scrolling sideways.
    const int width = std::max(area_->viewport()->width(), table->minimumSizeHint().width());
    const int rows = table->hasHeightForWidth() ? table->heightForWidth(width) : table->sizeHint().height();
    // Takes the taller of the two measures and adds the bar's height, whether or not the bar is
    // showing: rows of 120, a hint of 130 and a bar of 14 give 144.
    const int height = std::max(rows, table->sizeHint().height()) + area_->horizontalScrollBar()->sizeHint().height();
    // Setting the height can resize the area, which leads back to fit through the filter. Leaving
    // an unchanged height alone ends that round.
    if (area_->minimumHeight() != height || area_->maximumHeight() != height) area_->setFixedHeight(height);
  }

  QScrollArea* area_;
};

}  // namespace

// Builds everything that depends on the record from top to bottom: summary, table, differences,
// then remarks, notes and problems. The body goes into the sheet only when it is complete.
void SweepSheet::fill_results(const tasks::sweep::SweepRecord& record) {
  results_body_ = new QWidget(results_);
  results_body_->setObjectName(QStringLiteral("sweepResultsBody"));
  QVBoxLayout* column = stack_in(results_body_, 12);

  auto* summary = new QHBoxLayout;
  summary->setSpacing(8);
  // The dot follows record.restored alone. Differences between the modes do not change it.
  summary->addWidget(new SeverityDot(record.restored ? Severity::Ok : Severity::Error, results_body_), 0,
                     Qt::AlignVCenter);
  QLabel* said = plain_label(sweep_text_of(record.summary.text()), ScaledFont{TextStyle::Title3},
                             results_body_, false, true);
  said->setObjectName(QStringLiteral("sweepSummary"));
  summary->addWidget(said, 1);
  column->addLayout(summary);

  comparison_ = new QScrollArea(results_body_);
  comparison_->setObjectName(QStringLiteral("sweepComparison"));
  comparison_->setFrameShape(QFrame::NoFrame);
  comparison_->setWidgetResizable(true);
  // No upright bar is needed because ComparisonHeight makes the area as tall as the table;
  // sideways scrolling stays for sweeps with many modes.
  comparison_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  comparison_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Made without a parent, since setWidget hands it to the scroll area.
  auto* table = new QWidget;
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(0, 4, 0, 4);
  grid->setHorizontalSpacing(18);
  grid->setVerticalSpacing(6);
  fill_table(grid, record);
  comparison_->setWidget(table);
  // Comes after setWidget because its constructor uses the area's table. The pointer is not kept,
  // as the area owns the object.
  new ComparisonHeight(comparison_);
  column->addWidget(comparison_);

  switch (differs_shown(record)) {
    case DiffersShown::List: {
      QLabel* heading = plain_label(tr("What differs"), ScaledFont{TextStyle::Headline}, results_body_);
      heading->setObjectName(QStringLiteral("sweepWhatDiffers"));
      column->addWidget(heading);
      auto* lines = new QWidget(results_body_);
      QVBoxLayout* rows = stack_in(lines, 4);
      for (const auto& difference : record.differences) {
        const DifferenceLine shown = difference_line(difference);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(SeverityDot::beside_line_of(shown.dot, ScaledFont{TextStyle::Body}, lines), 0, Qt::AlignTop);
        auto* text = new QLabel(shown.rich_text, lines);
        text->setObjectName(QStringLiteral("sweepDifference"));
        // Shows the bold tag that difference_line adds. The sentences themselves arrive escaped,
        // so a "<" in them appears as a plain character.
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        rows->addLayout(row);
      }
      column->addWidget(lines);
      break;
    }
    case DiffersShown::Nothing: {
      QLabel* nothing = plain_label(nothing_differs(), ScaledFont{TextStyle::Body}, results_body_, true);
      nothing->setObjectName(QStringLiteral("sweepNothingDiffers"));
      column->addWidget(nothing);
      break;
    }
    // With no differences and fewer than two checked modes there was nothing to compare, so the
    // sheet makes no statement either way.
    case DiffersShown::Neither:
      break;
  }
  for (const QString& text : column_remarks(record))
    column->addWidget(remark(QStringLiteral("info.circle"), text, false, results_body_, QStringLiteral("sweepRemark")));
  for (const auto& note : record.notes)
    column->addWidget(remark(QStringLiteral("thermometer.medium"), sweep_text_of(note.text()),
                             false, results_body_, QStringLiteral("sweepNote")));
  for (const auto& problem : record.problems)
    column->addWidget(remark(QStringLiteral("exclamationmark.triangle"),
                             sweep_text_of(problem.text()), true, results_body_,
                             QStringLiteral("sweepProblem")));
  // The cast holds because stack_in gave results_ its QVBoxLayout. Position 0 puts the body above
  // the footer already there.
  static_cast<QVBoxLayout*>(results_->layout())->insertWidget(0, results_body_);
}

// Grid column 0 holds the row titles, and mode i goes into column i + 1, so three modes fill
// columns 1 to 3. The rows are 0 for the heads, 1 for the divider, 2 for the channels, 3 for the
// report and 4 for the extra check.
void SweepSheet::fill_table(QGridLayout* grid, const tasks::sweep::SweepRecord& record) {
  // Works because the caller made the grid directly on the table widget; the cells need that
  // widget as their parent.
  QWidget* table = grid->parentWidget();
  const auto title = [&](const QString& text, int row) {
    QLabel* label = plain_label(text, ScaledFont{TextStyle::Body}, table, true);
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
  };
  const int columns = static_cast<int>(record.columns.size());
  for (int i = 0; i < columns; ++i) {
    const auto& column = record.columns[static_cast<std::size_t>(i)];
    auto* head = new QWidget(table);
    QVBoxLayout* lines = stack_in(head, 1);
    lines->addWidget(plain_label(QString::number(column.personality),
                                 ScaledFont{TextStyle::Headline, std::nullopt, false, true}, head));
    lines->addWidget(
        plain_label(column.description ? sweep_text_of(*column.description) : QString(),
                    ScaledFont{TextStyle::Caption}, head, true));
    grid->addWidget(head, 0, i + 1, Qt::AlignLeft | Qt::AlignTop);
  }
  // Spans the title column and all the modes: four grid columns for three modes.
  grid->addWidget(divider(table), 1, 0, 1, columns + 1);

  title(tr("Channels"), 2);
  title(tr("Report"), 3);
  const bool load = record.check == SweepCheck::Load;
  const bool walk = record.check == SweepCheck::Walk;
  if (load) title(tr("Under load"), 4);
  if (walk) title(tr("By eye"), 4);
  for (int i = 0; i < columns; ++i) {
    const auto& column = record.columns[static_cast<std::size_t>(i)];
    auto* channels = new QWidget(table);
    QVBoxLayout* lines = stack_in(channels, 1);
    QWidget* footprint = cell_widget(channels_cell(column), channels);
    footprint->setObjectName(QStringLiteral("sweepChannelsCell"));
    lines->addWidget(footprint);
    // The note is there only when the column carries a second footprint, and then stands under the
    // first in the same cell, so the grid needs no extra row.
    if (const auto note = device_info_note(column)) {
      QLabel* says = plain_label(*note, ScaledFont{TextStyle::Caption}, channels);
      says->setObjectName(QStringLiteral("sweepDeviceInfo"));
      set_text_colour(says, severity_mark(SeverityColour::Caution));
      says->setToolTip(device_info_help());
      lines->addWidget(says);
    }
    grid->addWidget(channels, 2, i + 1, Qt::AlignLeft | Qt::AlignTop);
    QWidget* report = cell_widget(report_cell(column), table);
    report->setObjectName(QStringLiteral("sweepReportCell"));
    grid->addWidget(report, 3, i + 1, Qt::AlignLeft | Qt::AlignTop);
    // A Snapshot sweep has no second check, so row 4 gets neither a title nor cells.
    if (load || walk) {
      QWidget* checked = cell_widget(load ? load_cell(column) : walk_cell(column), table);
      checked->setObjectName(QStringLiteral("sweepCheckCell"));
      grid->addWidget(checked, 4, i + 1, Qt::AlignLeft | Qt::AlignTop);
    }
  }
  // An empty column after the last mode takes up the spare width and keeps the others together at
  // the left. With three modes it is column 4.
  grid->setColumnStretch(columns + 1, 1);
}

}  // namespace veltrix::ui
