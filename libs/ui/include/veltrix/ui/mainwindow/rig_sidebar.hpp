#pragma once
// RigSidebar: the rows of the sidebar list while an Art-Net rig is
// connected, laid into the list's item model: the notices raised while
// opening the rig ("Opening the rig"), the findings across universes
// ("Across universes"), then one group per universe the filter shows: its
// header row (selection id "universe:N"), the line's error, the units that
// pass the filter (selection id: the UID) and the units also listed on
// another universe. Only header and unit rows can be selected; the error
// and twin rows are never filtered out of a shown group. GUI thread.

#include <QtGui/QStandardItemModel>

#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"

namespace veltrix::appmodel {
class CoreFacts;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

// The rows a rig adds to the list's kinds (held in FixtureListModel::KindRole).
enum class RigRowKind { Notice = 100, UniverseHeader, UniverseError, Twin };

// Roles of the rig's rows beyond the list's own.
enum RigRole {
  UniverseRole = Qt::UserRole + 20,  // a header's, error's or twin's universe
  FirstUniverseRole,                 // a twin's first universe; none when unknown
  AcrossRole,                        // true on the section of the findings across universes
};

// The most findings across universes their section opens with: more open
// it closed (its arrow says it holds rows), leaving the universes under it
// in view, until it is opened.
inline constexpr int kAcrossOpen = 3;

// Clears `rows` and lays out the rig's rows as the core and the models stand.
void fill_rig_rows(QStandardItemModel& rows, const appmodel::CoreFacts& facts, const appmodel::Readings& readings,
                   const appmodel::WatchModel& watch, const appmodel::MonitorModel& monitor, const RigFilter& filter);

// A unit's row under its universe's header (selection id: the UID).
QStandardItem* rig_unit_row(const appmodel::Fixture& unit);
// A universe header's look in one text (its LookRole) as the line and its
// problem count (`watch.problems_in(line)`) stand.
QString rig_header_look_text(const appmodel::Readings& readings, const appmodel::WatchModel& watch,
                             const appmodel::MonitorModel& monitor, const appmodel::UniverseLine& line,
                             std::size_t problems);

// The selection id of a universe's header row: "universe:3".
QString universe_selection(std::uint16_t universe);

}  // namespace veltrix::ui
