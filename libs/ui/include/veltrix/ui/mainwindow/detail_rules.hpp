#pragma once
// The rules of the main window's detail column and the unit pane: what the
// column shows (a universe report, the line's report, the selected unit's
// pane or the placeholder), the placeholder's words, the body of the unit
// pane, and the sidebar's selection text both ways. Pure.

#include <cstdint>
#include <optional>
#include <string>

#include <QtCore/QString>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/states/detail_mode.hpp"

namespace veltrix::ui {

enum class DetailContent { UniverseReport, LineReport, UnitPane, Placeholder };

// The first that applies: a selected universe line, the line overview on a
// single line, the selected unit when it is listed, else the placeholder.
DetailContent detail_content(bool universe_selected, bool shows_line, bool rig, bool selected_unit_listed);

struct Placeholder {
  QString title;
  QString description;
  friend bool operator==(const Placeholder&, const Placeholder&) = default;
};
// Connected: "Select a fixture" with no description; otherwise "Not connected".
Placeholder detail_placeholder(const appmodel::Connection& connection);

enum class UnitBody { Monitor, LeftAloneUnread, Report, NoReport, Reading };

// The monitor whenever it is chosen; else a left-alone unit never read, a
// report, a read that ended without one, or the read in progress.
UnitBody unit_body(appmodel::DetailMode mode, bool left_alone, bool has_snapshot, bool not_read);

// "Reading <uid>…".
QString reading_text(const std::string& uid);

// The list's selection as text: "universe:<n>" for a universe row, "line"
// for the line overview, else the selected unit's UID; none for nothing.
std::optional<std::string> sidebar_selection(std::optional<std::uint16_t> universe, bool shows_line,
                                             const std::optional<std::string>& uid);

// What a selection text asks for.
struct SidebarTarget {
  enum class Kind { Universe, Line, Unit } kind = Kind::Unit;
  std::uint16_t universe = 0;
  std::optional<std::string> uid;  // Unit: the UID, none for no selection
  friend bool operator==(const SidebarTarget&, const SidebarTarget&) = default;
};
// "universe:" with a decimal number that fits a universe is that universe;
// "line" the overview; anything else (an unreadable universe included) a unit.
SidebarTarget sidebar_target(const std::optional<std::string>& selection);

}  // namespace veltrix::ui
