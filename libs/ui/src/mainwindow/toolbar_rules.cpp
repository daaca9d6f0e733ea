// The toolbar's items and the status text.

#include "veltrix/ui/mainwindow/toolbar_rules.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/ui/mainwindow/view_time.hpp"

namespace veltrix::ui {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("Toolbar", text); }

}  // namespace

std::vector<ToolbarItem> toolbar_items(const ToolbarFacts& facts) {
  using Kind = appmodel::Connection::Kind;
  if (facts.connection.kind != Kind::Connected)
    return {{ToolbarCommand::Connect, tr("Connect…"), QStringLiteral("cable.connector"), !facts.busy, {}, false}};
  ToolbarItem identify{ToolbarCommand::Identify,
                       facts.selected_lit ? tr("Stop Identify") : tr("Identify"),
                       facts.selected_lit ? QStringLiteral("light.beacon.max.fill") : QStringLiteral("light.beacon.max"),
                       facts.unit_selected && !facts.busy,
                       facts.selected_lit ? tr("Stop the fixture identifying itself")
                                          : tr("Make the fixture identify itself (strobe / wiggle)"),
                       facts.selected_lit};
  return {{ToolbarCommand::Rediscover, tr("Rediscover"), QStringLiteral("arrow.clockwise"), !facts.busy, {}, false},
          {ToolbarCommand::Snapshot, tr("Snapshot"), QStringLiteral("camera"), facts.unit_selected && !facts.busy, {}, false},
          identify,
          {ToolbarCommand::Disconnect, tr("Disconnect"), QStringLiteral("xmark.circle"), true, {}, false}};
}

QString status_text(const appmodel::Connection& connection, const appmodel::OptionalTime& reconnected_at,
                    const appmodel::OptionalTime& searched_at) {
  if (connection.kind != appmodel::Connection::Kind::Connected) return connection.label();
  QString text = QString::fromStdString(connection.description);
  if (reconnected_at) text += tr(" · reconnected at %1").arg(time_of_day(*reconnected_at));
  if (searched_at) text += tr(" · last searched %1").arg(time_of_day(*searched_at));
  return text;
}

std::optional<QString> backup_line(bool scheduled_backup_running) {
  if (scheduled_backup_running) return tr("Backing up…");
  return std::nullopt;
}

}  // namespace veltrix::ui
