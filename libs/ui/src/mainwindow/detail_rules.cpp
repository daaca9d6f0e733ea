// The detail column's choice, the placeholder and the unit pane's body.

#include "veltrix/ui/mainwindow/detail_rules.hpp"

#include <QtCore/QCoreApplication>

namespace veltrix::ui {
namespace {

// Looks the text up in the "Detail" context; with no translation there, the text comes back as
// given.
QString detail_rules_tr(const char* text) {
  return QCoreApplication::translate("Detail", text);
}

}  // namespace

DetailContent detail_content(bool universe_selected, bool shows_line, bool rig, bool selected_unit_listed) {
  if (universe_selected) return DetailContent::UniverseReport;
  // On a rig this is passed over even with shows_line set, leaving the unit pane or the
  // placeholder.
  if (shows_line && !rig) return DetailContent::LineReport;
  if (selected_unit_listed) return DetailContent::UnitPane;
  return DetailContent::Placeholder;
}

Placeholder detail_placeholder(const appmodel::Connection& connection) {
  // Every other kind of connection falls through to the "Not connected" text.
  if (connection.kind == appmodel::Connection::Kind::Connected)
    return {detail_rules_tr("Select a fixture"), QString()};
  return {detail_rules_tr("Not connected"),
          detail_rules_tr(
              "Connect to an Enttec DMX USB Pro or an Art-Net node, or use the simulator.")};
}

UnitBody unit_body(appmodel::DetailMode mode, bool left_alone, bool has_snapshot, bool not_read) {
  if (mode == appmodel::DetailMode::Monitor) return UnitBody::Monitor;
  // A unit left alone that has a snapshot still gets Report.
  if (left_alone && !has_snapshot) return UnitBody::LeftAloneUnread;
  // Tested before not_read: an earlier snapshot stays shown when both are true.
  if (has_snapshot) return UnitBody::Report;
  if (not_read) return UnitBody::NoReport;
  return UnitBody::Reading;
}

QString reading_text(const std::string& uid) {
  // The UID goes in after translation, so the lookup key stays constant.
  return detail_rules_tr("Reading %1…").arg(QString::fromStdString(uid));
}

}  // namespace veltrix::ui
