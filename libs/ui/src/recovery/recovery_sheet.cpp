// RecoverySheet: header, the rows of every interrupted task, and the footer.

#include "veltrix/ui/recovery/recovery_sheet.hpp"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/ui/recovery/recovery_texts.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

using state::running::Task;
using session::InterruptedRun;

// Shows each interrupted task as a row with what is known of it and the buttons that can settle
// it. The constructor sets up the lasting parts and ties the signals of the model and the facts to
// refresh, which throws the rows away and builds them anew from the current state. For each task
// row lays out the texts and, while there is no outcome, asks choices for the buttons. A click
// passes the run's path and the task's id to the model and alters nothing in the sheet itself;
// what the user sees changes at the next refresh.
constexpr int kRecoverySheetWidth = 620;
const ScaledFont kRecoveryCaption{TextStyle::Caption};

QLabel* wrapping(const QString& text, ScaledFont font, QWidget* parent, const char* name, bool secondary = false) {
  QLabel* label = plain_label(text, font, parent, secondary, true);
  label->setObjectName(QLatin1String(name));
  return label;
}

// A line with its mark before it, in the caution colour when it warns.
QWidget* marked(const MarkedLine& line, QWidget* parent, const char* name) {
  // Without a symbol the label itself carries the name; otherwise the whole row does. A lookup by
  // name therefore finds the outermost widget in both cases.
  if (line.symbol.isEmpty()) return wrapping(line.text, ScaledFont{TextStyle::Body}, parent, name);
  // A caution in the caution colour of the look in use, followed as the desktop changes it.
  QWidget* row = line.caution ? symbol_line(line.symbol, line.text, ScaledFont{TextStyle::Body},
                                            severity_mark(SeverityColour::Caution), parent, QStringLiteral("text"))
                              : symbol_line(line.symbol, line.text, ScaledFont{TextStyle::Body}, std::nullopt, parent,
                                            QStringLiteral("text"));
  row->setObjectName(QLatin1String(name));
  row->setProperty("symbol", line.symbol);
  return row;
}

}  // namespace

RecoverySheet::RecoverySheet(const appmodel::CoreFacts& facts, appmodel::RecoveryModel& recovery, QWidget* parent)
    : SheetFrame(tr("Interrupted Work"), std::nullopt, parent, kRecoverySheetWidth), facts_(facts), recovery_(recovery) {
  setObjectName(QStringLiteral("recoverySheet"));
  // The caption starts empty and gets its words from refresh, as they depend on which programs
  // left the runs behind.
  subtitle_ = set_symbol(QStringLiteral("exclamationmark.triangle"),
                         severity_mark(SeverityColour::CautionMark), QString())
                  .caption;
  subtitle_->setObjectName(QStringLiteral("recoveryCaption"));

  list_ = new QScrollArea(this);
  list_->setObjectName(QStringLiteral("recoveryList"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body()->addWidget(list_);

  pending_ = plain_label(
      tr("Anything left here is offered again under File → Interrupted Work… and at the next launch."), kRecoveryCaption, this,
      true, true);
  pending_->setObjectName(QStringLiteral("recoveryPending"));
  // Placed ahead of the buttons with the stretch, so the note takes the spare width and wraps
  // within it.
  button_row()->insertWidget(0, pending_, 1);
  // Done answers Escape, as the sheet's Cancel does.
  cancel_button()->setText(tr("Done"));
  cancel_button()->setObjectName(QStringLiteral("recoveryDone"));

  using F = appmodel::CoreFacts;
  connect(&recovery_, &appmodel::RecoveryModel::recovery_changed, this,
          &RecoverySheet::refresh);
  // The rows use fixture titles and the busy flag, so a change in the facts can alter their words
  // and which buttons are enabled.
  for (auto signal : {&F::fixtures_changed, &F::busy_changed, &F::connection_changed})
    connect(&facts_, signal, this, &RecoverySheet::refresh);
  // Must come after list_ and pending_ are made: refresh uses both without a null check.
  refresh();
  // A new text size widens the sheet (the frame's own rule): the rows are
  // laid out again at its width, a turn later, once it has taken it.
  follow_text_scale(this, [this](double) { QTimer::singleShot(0, this, &RecoverySheet::refresh); });
}

// Tells the model first, then closes the frame only if it is still on screen, so a sheet already
// taken down is not rejected a second time.
void RecoverySheet::reject() {
  recovery_.close_recovery();
  // Shown by a presenter, the model's close has taken the sheet down already.
  if (isVisible()) SheetFrame::reject();
}

// Rebuilds every row, then sizes from the inside out: width of the rows, their height at that
// width, the list, and last the sheet. Each step uses the result of the one before, so the order
// matters.
void RecoverySheet::refresh() {
  const appmodel::RecoveryState& state = recovery_.recovery();
  if (subtitle_) subtitle_->setText(recovery_subtitle(state.runs));
  // Read before the rows are swapped, because the new widget brings a new scroll range. It is set
  // again once the list has its height; the bar clamps it, so a list that became shorter ends up
  // at its bottom.
  const int scrolled = list_->verticalScrollBar()->value();
  auto* rows = new QWidget(list_);
  rows->setObjectName(QStringLiteral("recoveryRows"));
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto& run : state.runs)
    for (const auto& task : run.tasks) {
      QWidget* one = row(run, task, rows);
      one->setContentsMargins(0, 10, 0, 10);
      column->addWidget(one);
      column->addWidget(divider(rows));
    }
  column->addStretch(1);
  // takeWidget hands the old rows over to this method. Left in place, they would be deleted at
  // once by setWidget, even in the middle of a click on one of their buttons.
  if (QWidget* old = list_->takeWidget()) old->deleteLater();  // a button inside it may be the one pressed
  list_->setWidget(rows);
  // As wide as the sheet within its margins: the sheet is as much wider as its text.
  const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
  // With margins of 20 on either side, a sheet 620 wide gives rows of 580. The floor of 1 keeps
  // the width positive when the margins take up everything.
  rows->setFixedWidth(std::max(width() - margins.left() - margins.right(), 1));
  rows->adjustSize();
  // As tall as the rows at that width (their wrapped lines counted), to a cap.
  const int tall = rows->hasHeightForWidth() ? rows->heightForWidth(rows->width()) : rows->sizeHint().height();
  // A short list is exactly as tall as its rows; one beyond the cap stays at the cap and scrolls.
  list_->setFixedHeight(std::min(tall, kRecoveryListMostHeight));
  list_->verticalScrollBar()->setValue(scrolled);
  pending_->setVisible(state.pending());
  // Comes last, since the sheet's own height follows from the list height and from whether the
  // pending note is shown.
  adjustSize();
}

// Lays out one task: symbol, title and subtitle on top, then the details that apply to it, then
// either its outcome or its choices, never both.
QWidget* RecoverySheet::row(const InterruptedRun& run, const Task& task, QWidget* parent) {
  auto* part = new QWidget(parent);
  part->setObjectName(QStringLiteral("recoveryRow"));
  // The same key finds the task in the model's outcomes, its working set and its armed discard.
  part->setProperty("taskKey", QString::fromStdString(appmodel::task_key(run, task)));
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  const QString unit = recovery_unit(task, facts_.fixtures());
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  auto* symbol = new SymbolImage(recovery_symbol(task.kind), PaletteColour(secondary_text), 16, part);
  symbol->setObjectName(QStringLiteral("recoveryKind"));
  symbol->follow_line_of(ScaledFont{TextStyle::Body}, 18);
  // The title beside it already names the kind in words, so the symbol gets no name of its own.
  symbol->setAccessibleName(QString());
  top->addWidget(symbol, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(
      wrapping(recovery_title(task.kind, unit), ScaledFont{TextStyle::Body, QFont::Medium}, part, "recoveryTitle"));
  titles->addWidget(wrapping(recovery_row_subtitle(run, task), kRecoveryCaption, part, "recoverySubtitle", true));
  top->addLayout(titles, 1);
  column->addLayout(top);

  auto* details = new QVBoxLayout;
  details->setContentsMargins(26, 0, 0, 0);
  details->setSpacing(6);
  if (task.kind == InterruptedKind::Load) details->addWidget(wrapping(load_line(unit), ScaledFont{TextStyle::Body}, part, "recoveryLoad"));
  // The line functions decide for themselves whether they apply: an empty result adds nothing.
  if (const auto sweep = sweep_line(task)) details->addWidget(marked(*sweep, part, "recoverySweep"));
  if (const auto restore = restore_line(task)) details->addWidget(marked(*restore, part, "recoveryRestore"));
  // Asked of every kind, as it depends on whether the task held output and not on what kind it is.
  if (shows_output(task))
    details->addWidget(
        marked(output_line(task, recovery_.held_output_state(run, task)), part,
               "recoveryOutput"));
  const auto& outcomes = recovery_.recovery().outcomes;
  // A settled task that is still listed keeps its row, with the result in place of the buttons, so
  // it can't be acted on twice from here.
  if (const auto done = outcomes.find(appmodel::task_key(run, task)); done != outcomes.end()) {
    details->addWidget(marked({outcome_said(done->second), QStringLiteral("checkmark.circle"), false}, part,
                              "recoveryOutcome"));
  } else if (QWidget* offered = choices(run, task, part)) {
    details->addWidget(offered);
  }
  column->addLayout(details);
  return part;
}

// Returns null when there is nothing to choose: for a load, for held output, and for a sweep
// without a changed personality to put back. The caller then adds no widget.
QWidget* RecoverySheet::choices(const InterruptedRun& run, const Task& task, QWidget* parent) {
  const appmodel::RecoveryState& state = recovery_.recovery();
  const std::string key = appmodel::task_key(run, task);
  // While the model is working on this task all its buttons are disabled; the other rows are not
  // affected by it.
  const bool working = state.working.contains(key);
  const bool has_file = task.file.has_value();
  if (task.kind != InterruptedKind::Monitor && task.kind != InterruptedKind::Walk &&
      task.kind != InterruptedKind::Restore && !offers_put_back(task))
    return nullptr;

  auto* part = new QWidget(parent);
  part->setObjectName(QStringLiteral("recoveryChoices"));
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* buttons = new QHBoxLayout;
  column->addLayout(buttons);
  // Path and id are copied because the buttons outlive this call, and the run and task behind the
  // references may be gone by the time one is clicked.
  const std::string path = run.path;
  const std::uint64_t id = task.id;
  // Appends a button to the row, so the order of the calls is the order on screen and the first
  // call makes the prominent one.
  const auto button = [&](const QString& title, const char* name, bool enabled,
                          void (appmodel::RecoveryModel::*action)(const std::string&,
                                                                  std::uint64_t)) {
    auto* pressed = new QPushButton(title, part);
    pressed->setObjectName(QLatin1String(name));
    // Keeps the Enter key of a dialog from choosing this button as its default.
    pressed->setAutoDefault(false);
    pressed->setEnabled(enabled);
    // The first choice of a row is its main one.
    pressed->setProperty("prominent", buttons->count() == 0);
    // The model is the context object as well as the target, so the connection ends with it and no
    // click reaches a deleted model.
    connect(pressed, &QPushButton::clicked, &recovery_,
            [model = &recovery_, action, path, id] { (model->*action)(path, id); });
    buttons->addWidget(pressed);
    return pressed;
  };
  const auto discard = [&] {
    // Both labels lead to the same model call; the model decides what a press does. It holds a
    // single armed key, so at most one task at a time reads as armed.
    const bool armed = state.confirming_discard == key;
    button(armed ? tr("Delete It") : tr("Discard…"), "recoverDiscard", !working,
           &appmodel::RecoveryModel::recover_discard);
  };
  QString note;
  if (task.kind == InterruptedKind::Monitor) {
    // Closing and keeping both need a saved file. Discard below does not, so a monitor that never
    // saved a reading can still be cleared away.
    button(tr("Close with Summary"), "recoverClose", has_file && !working,
           &appmodel::RecoveryModel::recover_close);
    button(tr("Keep As It Is"), "recoverKeep", has_file && !working,
           &appmodel::RecoveryModel::recover_keep);
    discard();
    note = has_file ? tr("Closing writes the summary from the readings it saved, marked as ended by a crash.")
                    : tr("It quit before its first reading was saved, so there is nothing to keep.");
  } else if (task.kind == InterruptedKind::Walk) {
    // An empty result means resuming is possible; otherwise it holds the reason, which is shown as
    // the note.
    const auto blocked = recovery_.resume_blocked(task);
    button(tr("Resume"), "recoverResume", has_file && !blocked && !working && !facts_.busy(),
           &appmodel::RecoveryModel::recover_resume);
    button(tr("File as Incomplete"), "recoverFile", has_file && !working,
           &appmodel::RecoveryModel::recover_file);
    discard();
    // The first reason that holds is the one told: no file, then the model's own reason, then a
    // busy bench. With no file and a busy bench, only the missing file is mentioned.
    if (!has_file)
      note = tr("It quit before its journal was named, so there is nothing to resume or file.");
    else if (blocked)
      note = QString::fromStdString(*blocked);
    else if (facts_.busy())
      note = tr("Resume is ready once the bench has finished with the line.");
  } else if (task.kind == InterruptedKind::Restore) {
    button(tr("Restore Again…"), "recoverRestore", !working && !facts_.busy(),
           &appmodel::RecoveryModel::recover_restore);
    // Leaving a restore is the same model call as keeping a monitor; only the label differs.
    button(tr("Leave It"), "recoverLeave", !working, &appmodel::RecoveryModel::recover_keep);
  } else {
    // Only sweeps that passed offers_put_back get this far, as the check at the top has returned
    // for the other kinds.
    const auto blocked = recovery_.put_back_blocked(task);
    button(tr("Put Back"), "recoverPutBack", !blocked && !working && !facts_.busy(),
           &appmodel::RecoveryModel::recover_put_back);
    button(tr("Leave It"), "recoverLeave", !working, &appmodel::RecoveryModel::recover_keep);
    if (blocked) note = QString::fromStdString(*blocked);
  }
  // Added after the buttons, because the prominent test counts the items of this layout and an
  // earlier stretch would leave no button prominent.
  buttons->addStretch(1);
  if (!note.isEmpty()) column->addWidget(wrapping(note, kRecoveryCaption, part, "recoveryNote", true));
  return part;
}

}  // namespace veltrix::ui
