// The toolbar's items and the status text.

#include "veltrix/ui/mainwindow/toolbar_rules.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/ui/backup/backup_schedule_texts.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace {

// Turns the connection, selection and backup state handed in into toolbar buttons, a status line
// and a backup line. The three public functions don't call one another and keep nothing between
// calls, so a caller has to ask again when a fact changes. Their fixed wording goes through one
// translation helper, while symbol names stay untranslated.
QString toolbar_rules_tr(const char* text) {
  return QCoreApplication::translate("Toolbar", text);
}

}  // namespace

std::vector<ToolbarItem> toolbar_items(const ToolbarFacts& facts) {
  using Kind = appmodel::Connection::Kind;
  // Any kind other than Connected yields Connect alone, greyed while busy; the selection facts
  // play no part.
  if (facts.connection.kind != Kind::Connected)
    return {{ToolbarCommand::Connect,
             toolbar_rules_tr("Connect…"),
             QStringLiteral("cable.connector"),
             !facts.busy,
             {},
             false}};
  // The label, symbol, tooltip and last flag all follow selected_lit, so they have to change
  // together. Enabling ignores it: stopping also needs a selected unit and an idle bench.
  ToolbarItem identify{
      ToolbarCommand::Identify,
      facts.selected_lit ? toolbar_rules_tr("Stop Identify") : toolbar_rules_tr("Identify"),
      facts.selected_lit ? QStringLiteral("light.beacon.max.fill")
                         : QStringLiteral("light.beacon.max"),
      facts.unit_selected && !facts.busy,
      facts.selected_lit ? toolbar_rules_tr("Stop the fixture identifying itself")
                         : toolbar_rules_tr("Make the fixture identify itself (strobe / wiggle)"),
      facts.selected_lit};
  // Disconnect alone stays enabled while busy, so a long operation can't shut the user out of it.
  return {{ToolbarCommand::Rediscover,
           toolbar_rules_tr("Rediscover"),
           QStringLiteral("arrow.clockwise"),
           !facts.busy,
           {},
           false},
          {ToolbarCommand::Snapshot,
           toolbar_rules_tr("Snapshot"),
           QStringLiteral("camera"),
           facts.unit_selected && !facts.busy,
           {},
           false},
          identify,
          {ToolbarCommand::Disconnect,
           toolbar_rules_tr("Disconnect"),
           QStringLiteral("xmark.circle"),
           true,
           {},
           false}};
}

QString status_text(const appmodel::Connection& connection, const appmodel::OptionalTime& reconnected_at,
                    const appmodel::OptionalTime& searched_at) {
  // Without a connection both times are ignored, even when set.
  if (connection.kind != appmodel::Connection::Kind::Connected) return connection.label();
  QString text = QString::fromStdString(connection.description);
  if (reconnected_at)
    text += toolbar_rules_tr(" · reconnected at %1").arg(time_of_day(*reconnected_at));
  if (searched_at) text += toolbar_rules_tr(" · last searched %1").arg(time_of_day(*searched_at));
  return text;
}

std::optional<BackupLine> backup_line(bool scheduled_backup_running,
                                      const std::optional<appmodel::ScheduledBackupResult>& from_menu,
                                      const std::optional<appmodel::ScheduledBackupResult>& notice,
                                      const QString& home) {
  using Result = appmodel::ScheduledBackupResult;
  // The order of these checks is the precedence: a running backup hides any earlier result.
  if (scheduled_backup_running)
    return BackupLine{toolbar_rules_tr("Backing up…"), {}, {}, BackupLine::Press::Nothing, {}};
  // A menu result that isn't Written falls through to the failure line below.
  if (from_menu)
    if (const auto* written = std::get_if<Result::Written>(&from_menu->outcome)) {
      const QString path = QString::fromStdString(written->path);
      // The shortened path is for display; Reveal carries the full one.
      return BackupLine{toolbar_rules_tr("Backed up"), QStringLiteral("checkmark.circle"),
                        with_home_tilde(path, home), BackupLine::Press::Reveal, path};
    }
  // A menu result wins over the notice, which counts only when from_menu is empty.
  const std::optional<Result>& shown = from_menu ? from_menu : notice;
  if (!shown) return std::nullopt;
  const bool missing = std::holds_alternative<Result::Unreachable>(shown->outcome);
  // An unreachable folder changes only the title; a result without a description leaves the detail
  // empty.
  return BackupLine{
      missing ? toolbar_rules_tr("Backup folder not found") : toolbar_rules_tr("Backup failed"),
      QStringLiteral("externaldrive.badge.exclamationmark"),
      describe(*shown).value_or(QString()),
      BackupLine::Press::OpenBackups,
      {}};
}

}  // namespace veltrix::ui
