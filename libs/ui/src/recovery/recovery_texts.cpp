// The interrupted-work sheet's words, looked up under the "RecoverySheet" context.

#include "veltrix/ui/recovery/recovery_texts.hpp"

#include <set>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace {

// Turns interrupted runs and tasks into the sentences, symbols and caution flags of their sheet.
// All of it is computed from the arguments, with no state kept, so a caller may ask again whenever
// something changes. The sweep and restore lines come back empty for tasks of another kind, which
// lets the caller try both on any task. Two small tests, shows_output and offers_put_back, tell it
// when the output line and the put back choice apply.
QString recovery_texts_tr(const char* text) {
  return QCoreApplication::translate("RecoverySheet", text);
}

QString port_of(const InterruptedTask& task) { return QString::fromStdString(task.port); }

}  // namespace

QString recovery_subtitle(const std::vector<session::InterruptedRun>& runs) {
  // The set folds repeats together: three runs of the app count as one program and get the app's
  // sentence. Runs of the app and the command line together give two entries, leave sole empty and
  // end at the general sentence, as does an empty list or a program not named here.
  std::set<std::string> programs;
  for (const auto& run : runs) programs.insert(run.program);
  const std::string sole = programs.size() == 1 ? *programs.begin() : std::string();
  if (sole == "app") return recovery_texts_tr("Veltrix quit while these were running.");
  if (sole == "cli") return recovery_texts_tr("The command line quit while these were running.");
  if (sole == "mcp")
    return recovery_texts_tr("An assistant's server quit while these were running.");
  return recovery_texts_tr("These were left running when their programs quit.");
}

QString recovery_symbol(InterruptedKind kind) {
  switch (kind) {
    case InterruptedKind::Monitor:
      return QStringLiteral("waveform.path.ecg");
    case InterruptedKind::Walk:
      return QStringLiteral("list.bullet.rectangle");
    case InterruptedKind::Load:
      return QStringLiteral("bolt");
    case InterruptedKind::Output:
      return QStringLiteral("slider.horizontal.3");
    case InterruptedKind::Restore:
      return QStringLiteral("exclamationmark.triangle");
    // Leaves the switch for the symbol after it. With no default label, a compiler can still warn
    // when a new kind is not handled.
    case InterruptedKind::Sweep:
      break;
  }
  return QStringLiteral("square.stack.3d.down.right");
}

QString recovery_title(InterruptedKind kind, const QString& unit) {
  switch (kind) {
    case InterruptedKind::Monitor:
      return recovery_texts_tr("Monitoring %1").arg(unit);
    case InterruptedKind::Walk:
      return recovery_texts_tr("Channel walk of %1").arg(unit);
    case InterruptedKind::Load:
      return recovery_texts_tr("Load on %1").arg(unit);
    case InterruptedKind::Output:
      return recovery_texts_tr("DMX held for %1").arg(unit);
    // A restore concerns a backup and not one fixture, so the unit is left out.
    case InterruptedKind::Restore:
      return recovery_texts_tr("Restore from a backup");
    case InterruptedKind::Sweep:
      break;
  }
  return recovery_texts_tr("Mode sweep of %1").arg(unit);
}

QString recovery_unit(const InterruptedTask& task, const std::vector<appmodel::Fixture>& fixtures) {
  // A task without a uid still needs something to put in the titles, so it gets words in place of
  // a name.
  if (!task.uid) return recovery_texts_tr("no fixture");
  const std::string uid = task.uid->to_string();
  for (const auto& unit : fixtures) {
    if (unit.uid != uid) continue;
    const std::string title = unit.title();
    // A title equal to the uid would print it twice, so the search stops and the bare uid is
    // returned, just as for a uid that no fixture has. A fixture titled Spot with uid U gives
    // "Spot (U)".
    if (title == uid) break;
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(title), QString::fromStdString(uid));
  }
  return QString::fromStdString(uid);
}

QString recovery_who(const session::InterruptedRun& run) {
  const QString pid = QString::number(run.pid);
  if (run.program == "app") return recovery_texts_tr("the app");
  if (run.program == "cli") return recovery_texts_tr("the command line (pid %1)").arg(pid);
  if (run.program == "mcp") return recovery_texts_tr("an assistant's server (pid %1)").arg(pid);
  // An unfamiliar program keeps its own name: one called tool with process 42 reads "tool (pid
  // 42)".
  return QStringLiteral("%1 (pid %2)").arg(QString::fromStdString(run.program), pid);
}

QString recovery_row_subtitle(const session::InterruptedRun& run, const InterruptedTask& task) {
  // All three values go in with one call, so a percent marker in a port name stays as it is.
  return recovery_texts_tr("On %1, started %2 by %3")
      .arg(port_of(task), date_and_time_ms(task.started_at_unix_ms), recovery_who(run));
}

QString load_line(const QString& unit) {
  return recovery_texts_tr(
             "A load on %1 was interrupted. It has no run to recover; a load files its run only "
             "once output is down.")
      .arg(unit);
}

std::optional<MarkedLine> restore_line(const InterruptedTask& task) {
  if (task.kind != InterruptedKind::Restore) return std::nullopt;
  // The file is optional; without it the sentence speaks of the backup in general.
  const QString archive =
      task.file ? QString::fromStdString(*task.file) : recovery_texts_tr("the backup");
  return MarkedLine{
      recovery_texts_tr(
          "It quit before every file of %1 was restored, so some of the backup is not on the "
          "bench. "
          "A restore only adds files: restoring from the same backup again adds what is missing.")
          .arg(archive),
      QStringLiteral("exclamationmark.triangle"), true};
}

std::optional<MarkedLine> sweep_line(const InterruptedTask& task) {
  if (task.kind != InterruptedKind::Sweep) return std::nullopt;
  // With no record of the sweep there are no personalities to name, so the line only asks for a
  // check. This also keeps the dereference below from reading an empty value.
  if (!task.sweep)
    return MarkedLine{
        recovery_texts_tr(
            "It quit before noting where the unit was. Check the unit's mode in its report."),
        {},
        false};
  const auto& sweep = *task.sweep;
  // Only the personality decides whether the unit was moved. offers_put_back makes the same
  // comparison, so the warning below and the put back choice appear for the same sweeps; the two
  // must change together.
  if (sweep.personality_now == sweep.personality_was)
    return MarkedLine{recovery_texts_tr("It had not moved the unit from personality %1 at address "
                                        "%2, so there is nothing to put back.")
                          .arg(int{sweep.personality_was})
                          .arg(int{sweep.address_was}),
                      {},
                      false};
  // Each arg call fills the lowest marker left, so the order is now, was, address. A unit in
  // personality 3 that was in 1 at address 101 reads as left in 3, formerly in 1 at address 101.
  return MarkedLine{recovery_texts_tr("It was left in personality %1. It was in personality %2 at "
                                      "address %3 — a console patched to "
                                      "it sees the wrong mode until it is put back.")
                        .arg(int{sweep.personality_now})
                        .arg(int{sweep.personality_was})
                        .arg(int{sweep.address_was}),
                    QStringLiteral("exclamationmark.triangle"), true};
}

MarkedLine output_line(const InterruptedTask& task, const appmodel::HeldOutputState& state) {
  using Kind = appmodel::HeldOutputState::Kind;
  // The opening shared by every state. The endings below start with a space or a comma's pause of
  // their own, as nothing is put between the two parts.
  const QString held = recovery_texts_tr("It was holding DMX on %1").arg(port_of(task));
  switch (state.kind) {
    case Kind::Reopened:
      return {held + recovery_texts_tr(" when it quit. Output ended when the line was reopened."),
              QStringLiteral("lightbulb.slash"), false};
    case Kind::Reopening:
      return {held + recovery_texts_tr(" when it quit. Reopening the line, which ends it…"),
              QStringLiteral("lightbulb"), false};
    case Kind::EndingAtNode:
      return {held + recovery_texts_tr(" through a node when it quit. A node keeps its last frame "
                                       "up, so it is being sent every "
                                       "channel at zero…"),
              QStringLiteral("lightbulb"), false};
    case Kind::NodeResult: {
      // A state without a result falls back to a default one, so the fields can be read without
      // another check.
      const appmodel::NodeOutputResult result = state.node.value_or(appmodel::NodeOutputResult{});
      // The symbol and the caution flag both follow from sent: a result that was not sent warns
      // that the fixture may still be lit.
      return {held + recovery_texts_tr(" through a node when it quit. %1")
                         .arg(QString::fromStdString(result.said)),
              result.sent ? QStringLiteral("lightbulb.slash") : QStringLiteral("lightbulb.max"),
              !result.sent};
    }
    // Falls to the warning after the switch, which is thus also the answer for a state that no
    // case handles.
    case Kind::NotReopened:
      break;
  }
  return {held + recovery_texts_tr(" when it quit, and that line has not been reopened. The "
                                   "fixture may still be lit — connect to "
                                   "that widget, or unplug it."),
          QStringLiteral("lightbulb.max"), true};
}

// Simulated output lights no fixture, so a simulated task gets no output line even if it held
// output.
bool shows_output(const InterruptedTask& task) { return task.holds_output && !task.simulated; }

// Tries the alternatives one by one. The last sentence answers for whatever is left, so a new kind
// of outcome would read as resumed until it gets a test of its own.
QString outcome_said(const appmodel::RecoveryOutcome& outcome) {
  if (const auto* closed = std::get_if<appmodel::RecoveryClosed>(&outcome)) {
    // Converted before dividing, so fractions survive: 12500 ms becomes 12.5, and the shortest
    // form prints no trailing zeros.
    const double seconds = static_cast<double>(closed->summary.duration_ms) / 1000.0;
    const QString polls = QLocale().toString(static_cast<qulonglong>(closed->summary.polls));
    // The raw count chooses between singular and plural, and the count formatted for the locale
    // then fills that phrase before it goes into the sentence.
    return recovery_texts_tr("Closed: %1 over %2 s, %3 unanswered. Marked as ended by a crash.")
        .arg(inflected(static_cast<long long>(closed->summary.polls), recovery_texts_tr("%1 poll"),
                       recovery_texts_tr("%1 polls"))
                 .arg(polls),
             QLocale().toString(seconds, 'f', QLocale::FloatingPointShortest),
             QLocale().toString(static_cast<qulonglong>(closed->summary.silent_polls)));
  }
  if (const auto* filed = std::get_if<appmodel::RecoveryFiled>(&outcome))
    return recovery_texts_tr("Filed as incomplete: %1")
        .arg(QFileInfo(QString::fromStdString(filed->text)).fileName());
  if (const auto* put_back = std::get_if<appmodel::RecoveryPutBack>(&outcome)) {
    QStringList lines;
    for (const auto& line : put_back->texts) lines << QString::fromStdString(line);
    // The lines become one paragraph with a space between them; no lines give an empty text.
    return lines.join(QLatin1Char(' '));
  }
  if (std::holds_alternative<appmodel::RecoveryKept>(outcome))
    return recovery_texts_tr("Kept as it is, with no summary.");
  if (std::holds_alternative<appmodel::RecoveryDiscarded>(outcome))
    return recovery_texts_tr("Discarded.");
  return recovery_texts_tr("Resumed.");
}

// Needs a recorded sweep whose personality differs from the earlier one: now 3 and was 1
// qualifies, 2 and 2 does not. The record is tested before it is read, so the order of the
// conditions matters.
bool offers_put_back(const InterruptedTask& task) {
  return task.kind == InterruptedKind::Sweep && task.sweep && task.sweep->personality_now != task.sweep->personality_was;
}

}  // namespace veltrix::ui
