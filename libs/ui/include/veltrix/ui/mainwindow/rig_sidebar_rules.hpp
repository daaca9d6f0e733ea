#pragma once
// Rig sidebar rules: what the sidebar of an Art-Net rig shows, decided
// without drawing: the filter's query, whether a unit passes it, whether a
// universe's group shows and is open, and the texts and marks of a
// universe's header row.
//
//   RigFilter filter{query_of(typed), problems_only};
//   if (shows_group(!units.empty(), filter, watch.problems_in(line))) ...

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QtCore/QString>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/findings/assess/severity.hpp"

namespace veltrix::appmodel {
class MonitorModel;
class Readings;
class WatchModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

// The filter as typed with space-class characters and tabs trimmed at both
// ends (line breaks stay).
QString query_of(const QString& typed);

struct RigFilter {
  QString query;  // trimmed
  bool problems_only = false;
  bool filtering() const { return !query.isEmpty() || problems_only; }
};

// Whether any of the candidate texts contains the query, ignoring case in
// the current locale; an empty query matches.
bool matches_text(const std::vector<QString>& candidates, const QString& query);
// The unit's texts a filter searches: title, label, model, UID, slot range.
std::vector<QString> filter_candidates(const appmodel::WatchModel& watch, const appmodel::Fixture& unit);
// Whether the unit passes the filter.
bool matches(const appmodel::WatchModel& watch, const appmodel::Fixture& unit, const RigFilter& filter);
// Whether a universe's group shows: some unit passes; or nothing filters;
// or only "Problems only" filters and the universe has problems.
bool shows_group(bool any_unit_passes, const RigFilter& filter, std::size_t problems);
// Whether a universe's group shows open: always while filtering, else as stored.
bool expanded(const RigFilter& filter, const std::set<std::uint16_t>& stored, std::uint16_t universe);

// A universe header row, as drawn.
struct UniverseHeaderLook {
  std::optional<findings::assess::Severity> dot;
  QString title;           // "Universe 3"
  QString counts;          // "12 units" or "9 of 12 chosen"
  QString counts_tooltip;  // empty when every unit is chosen
  QString problems;        // "2 problems"; empty for none
  QString where;           // the node, else the Port-Address
  bool watched = false;
  bool silent = false;
  QString watch_symbol;      // empty unless watched
  QString watch_tooltip;     // empty unless watched
  QString watch_accessible;  // empty unless watched
  friend bool operator==(const UniverseHeaderLook&, const UniverseHeaderLook&) = default;
};

struct UniverseHeaderFacts {
  std::uint16_t universe = 0;
  std::size_t total = 0;
  std::size_t chosen = 0;
  std::size_t problems = 0;
  bool error = false;
  std::optional<findings::assess::Severity> rollup;
  std::optional<std::string> node;
  std::string port_address;
  bool watched = false;
  bool silent = false;
};

UniverseHeaderLook universe_header_look(const UniverseHeaderFacts& facts);
// The header's facts of the line: its units chosen or left alone (`readings`),
// those it lists and those also on it that are listed on another universe
// (its twins) alike,
// its problems and worst severity (`watch`), and whether the line monitor
// watches it and a unit is silent (`monitor`).
UniverseHeaderFacts universe_header_facts(const appmodel::Readings& readings, const appmodel::WatchModel& watch,
                                          const appmodel::MonitorModel& monitor, const appmodel::UniverseLine& line);
// The same with the line's problem count as the watch gives it
// (`watch.problems_in(line)`), asked once by the caller.
UniverseHeaderFacts universe_header_facts(const appmodel::Readings& readings, const appmodel::WatchModel& watch,
                                          const appmodel::MonitorModel& monitor, const appmodel::UniverseLine& line,
                                          std::size_t problems);

// A universe header's drawn look in one text (the sidebar row's LookRole:
// the header says it changed, and is measured again, only when this text
// does), and the look again from that text, as the row's delegate draws it
// without asking the line's units at each paint; none for a text no look writes.
QString universe_header_look_text(const UniverseHeaderLook& look);
std::optional<UniverseHeaderLook> universe_header_look_of_text(const QString& text);

}  // namespace veltrix::ui
