// The detail column's choice, the placeholder and the unit pane's body.

#include "veltrix/ui/mainwindow/detail_rules.hpp"

#include <charconv>

#include <QtCore/QCoreApplication>

namespace veltrix::ui {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("Detail", text); }

}  // namespace

DetailContent detail_content(bool universe_selected, bool shows_line, bool rig, bool selected_unit_listed) {
  if (universe_selected) return DetailContent::UniverseReport;
  if (shows_line && !rig) return DetailContent::LineReport;
  if (selected_unit_listed) return DetailContent::UnitPane;
  return DetailContent::Placeholder;
}

Placeholder detail_placeholder(const appmodel::Connection& connection) {
  if (connection.kind == appmodel::Connection::Kind::Connected) return {tr("Select a fixture"), QString()};
  return {tr("Not connected"), tr("Connect to an Enttec DMX USB Pro or an Art-Net node, or use the simulator.")};
}

UnitBody unit_body(appmodel::DetailMode mode, bool left_alone, bool has_snapshot, bool not_read) {
  if (mode == appmodel::DetailMode::Monitor) return UnitBody::Monitor;
  if (left_alone && !has_snapshot) return UnitBody::LeftAloneUnread;
  if (has_snapshot) return UnitBody::Report;
  if (not_read) return UnitBody::NoReport;
  return UnitBody::Reading;
}

QString reading_text(const std::string& uid) { return tr("Reading %1…").arg(QString::fromStdString(uid)); }

std::optional<std::string> sidebar_selection(std::optional<std::uint16_t> universe, bool shows_line,
                                             const std::optional<std::string>& uid) {
  if (universe) return "universe:" + std::to_string(*universe);
  if (shows_line) return std::string("line");
  return uid;
}

SidebarTarget sidebar_target(const std::optional<std::string>& selection) {
  if (!selection) return {};
  constexpr std::string_view prefix = "universe:";
  if (selection->starts_with(prefix)) {
    const std::string_view rest = std::string_view(*selection).substr(prefix.size());
    std::uint16_t number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (!rest.empty() && error == std::errc() && end == rest.data() + rest.size())
      return {SidebarTarget::Kind::Universe, number, std::nullopt};
  }
  if (*selection == "line") return {SidebarTarget::Kind::Line, 0, std::nullopt};
  return {SidebarTarget::Kind::Unit, 0, selection};
}

}  // namespace veltrix::ui
