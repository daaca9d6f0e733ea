#pragma once
// The rules of the fixture list sidebar: its sections, the empty-state
// panel, the status dot, the spinner, the discovery progress text that fits
// the width, the stop buttons' help and the identify bars' texts. Pure: the
// sidebar applies what these return.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <QtCore/QString>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/discover_progress.hpp"

namespace veltrix::ui {

struct SidebarSections {
  bool could_not_be_listed = false;  // "Could not be listed": unresolved UIDs
  bool line = false;                 // "Line": roster and line findings
  bool line_row = false;             // the "Patch and findings" row heads "Fixtures"
  friend bool operator==(const SidebarSections&, const SidebarSections&) = default;
};

// "Fixtures" is always there; the other two only with something in them; the
// line row only with two or more units on the line.
SidebarSections sidebar_sections(std::size_t unresolved, std::size_t roster_findings, std::size_t line_findings,
                                 std::size_t units_on_line);

// The "No fixtures found" panel: connected, nothing listed anywhere, not busy.
bool shows_empty_state(const appmodel::Connection& connection, std::size_t fixtures, std::size_t unresolved,
                       std::size_t universes, bool busy);

enum class StatusDot { Pass, Caution, Secondary };
// Pass when connected, caution while an unplugged widget is awaited.
StatusDot status_dot(const appmodel::Connection& connection);

// The fixture list's width at text scale `scale` in columns `total` wide:
// ideally 260 × the scale, but never over two fifths of the columns (nor
// under 260 for that cap), so the detail column keeps the most.
int sidebar_width(double scale, int total);

// The spinner turns while busy, except when the discovery's progress shows instead.
bool shows_spinner(bool busy, bool discovering);

// The longest progress text that `fits`: "Searching the line… 12 found · 3 s",
// else "12 found · 3 s" (whole seconds, the fraction dropped). The short
// form is kept when nothing fits.
QString discovery_progress_text(const appmodel::DiscoverProgress& progress,
                                const std::function<bool(const QString&)>& fits);

// The reading Stop's help: the rig sheet's first, then the scan's, then the report's.
QString read_stop_help(bool sheet_read, bool scanning);
// The reading Stop shows while a scan runs or any unit is read.
bool shows_read_stop(bool scanning, std::size_t reading);
// "3 of 12 read for the rig sheet".
QString sheet_read_text(int done, int total);

// The walk bar's second line: "3 of 12 · 2 s each" (the hold cut to whole
// seconds) once a unit is lit, "Starting…" before.
QString walk_bar_detail(bool lit, int position, int count, double hold_s);

// The unlabelled bar's count: units lit by the unlabelled identify that still identify.
std::size_t unlabelled_identifying(const std::set<std::string>& unlabelled_lit,
                                   const std::set<std::string>& identifying);
// "3 fixtures with no label are identifying" (no singular form).
QString unlabelled_bar_text(std::size_t count);

}  // namespace veltrix::ui
