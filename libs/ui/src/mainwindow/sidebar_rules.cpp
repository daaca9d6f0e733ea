// The sidebar's sections, panel, dot, progress text and stop help.

#include "veltrix/ui/mainwindow/sidebar_rules.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QtCore/QCoreApplication>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

// Turns plain facts about the connection, the search and the reads into what the sidebar shows:
// which sections and bars stand, how wide the column is, and the wording of the status parts. Each
// function works from its arguments alone, and SidebarView::refresh calls several of them afresh
// whenever the panel changes. Texts go through the "Sidebar" translation context.
QString sidebar_rules_tr(const char* text) {
  return QCoreApplication::translate("Sidebar", text);
}

}  // namespace

SidebarSections sidebar_sections(std::size_t unresolved, std::size_t roster_findings, std::size_t line_findings,
                                 std::size_t units_on_line) {
  // The last flag needs two units or more on the line; a single unit leaves it false.
  return {unresolved > 0, roster_findings > 0 || line_findings > 0, units_on_line >= 2};
}

bool shows_empty_state(const appmodel::Connection& connection, std::size_t fixtures, std::size_t unresolved,
                       std::size_t universes, bool busy) {
  // busy holds the empty state back, so a list not yet filled is not announced as having no
  // fixtures.
  return connection.kind == appmodel::Connection::Kind::Connected && fixtures == 0 && unresolved == 0 &&
         universes == 0 && !busy;
}

StatusDot status_dot(const appmodel::Connection& connection) {
  switch (connection.kind) {
    case appmodel::Connection::Kind::Connected:
      return StatusDot::Pass;
    case appmodel::Connection::Kind::Waiting:
      return StatusDot::Caution;
    default:
      return StatusDot::Secondary;
  }
}

int sidebar_width(double scale, int total) {
  constexpr int kIdeal = 260;
  const int wanted = static_cast<int>(std::lround(kIdeal * text_ratio(scale)));
  // The column may grow with the text up to two fifths of the total width, but that cap does not
  // fall below 260. At a text ratio of 1.5 it wants 390: a total of 1000 allows 400 and gives 390,
  // 800 gives 320, and 500 gives 260.
  return std::min(wanted, std::max(kIdeal, total * 2 / 5));
}

bool shows_spinner(bool busy, bool discovering) { return busy && !discovering; }

QString discovery_progress_text(const appmodel::DiscoverProgress& progress,
                                const std::function<bool(const QString&)>& fits) {
  // A NaN, infinite or negative time counts as 0, as converting it to an unsigned number would be
  // undefined; 12.9 shows as 12 s.
  const double seconds = std::isfinite(progress.elapsed_s) && progress.elapsed_s > 0 ? progress.elapsed_s : 0.0;
  const QString counts = sidebar_rules_tr("%1 found · %2 s")
                             .arg(static_cast<qulonglong>(progress.found.size()))
                             .arg(static_cast<qulonglong>(std::floor(seconds)));
  const QString full = sidebar_rules_tr("Searching the line… ") + counts;
  return fits(full) ? full : counts;
}

QString read_stop_help(bool sheet_read, bool scanning) {
  // The sheet is asked about first, so a scan running at the same time still gets the sheet's
  // help.
  if (sheet_read)
    return sidebar_rules_tr(
        "Stop reading for the rig sheet: the unit being read ends now, and the sheet opens with "
        "the reports "
        "already taken");
  if (scanning)
    return sidebar_rules_tr(
        "Stop Scan All Fixtures: the unit being read ends now, and the reports already taken stay");
  return sidebar_rules_tr(
      "Stop taking the report: the unit being read ends now, and the report it had stays");
}

bool shows_read_stop(bool scanning, std::size_t reading) { return scanning || reading > 0; }

QString sheet_read_text(int done, int total) {
  return sidebar_rules_tr("%1 of %2 read for the rig sheet").arg(done).arg(total);
}

QString walk_bar_detail(bool lit, int position, int count, double hold_s) {
  if (!lit) return sidebar_rules_tr("Starting…");
  const double hold = std::isfinite(hold_s) && hold_s > 0 ? std::floor(hold_s) : 0.0;
  return sidebar_rules_tr("%1 of %2 · %3 s each")
      .arg(position)
      .arg(count)
      .arg(static_cast<qulonglong>(hold));
}

// Counts the uids in both sets: lit {A, B, C} and identifying {B, C, D} give 2.
std::size_t unlabelled_identifying(const std::set<std::string>& unlabelled_lit,
                                   const std::set<std::string>& identifying) {
  std::size_t count = 0;
  for (const std::string& uid : unlabelled_lit) count += identifying.contains(uid) ? 1 : 0;
  return count;
}

QString unlabelled_bar_text(std::size_t count) {
  const auto lit = static_cast<long long>(count);
  return inflected(lit, sidebar_rules_tr("%1 fixture with no label is identifying"),
                   sidebar_rules_tr("%1 fixtures with no label are identifying"))
      .arg(lit);
}

}  // namespace veltrix::ui
