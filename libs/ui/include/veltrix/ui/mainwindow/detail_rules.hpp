#pragma once
// The rules of the main window's detail column and the unit pane: what the
// column shows (a universe report, the line's report, the selected unit's
// pane or the placeholder), the placeholder's words and the body of the
// unit pane. Pure.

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

}  // namespace veltrix::ui
