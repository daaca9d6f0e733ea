#pragma once
// The mode sweep sheet's texts, each a pure function of the sweep state or
// record it is given: the running line, the warning about modes that run
// past slot 512, the caveat of each check, the cells of the comparison table
// (report, under load, by eye, channels), the lines of "What differs" and
// the remarks under the table. The sheet only lays them out.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_difference.hpp"
#include "veltrix/tasks/sweep/sweep_progress.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

// "Reading the unit…" before the first progress, then "Personality {p} ({i}
// of {n})", with ": driven, {elapsed} s of {total} s" (whole seconds, the
// fraction dropped) while both times are known.
QString sweep_progress_line(const std::optional<tasks::sweep::SweepProgress>& progress);

// The warning under the modes when some picked ones would run past 512 at
// `address`: the numbers as given, joined by ", ", and "it" or "them" by
// their count. Empty when `modes` is empty.
QString past_the_end_warning(int address, const std::vector<std::uint8_t>& modes);

// What each check does to a console patched to the unit.
QString sweep_caveat(tasks::sweep::SweepCheck check);

// How a cell's text shows.
enum class CellTone { Plain, Secondary, Fault };

// One cell of the comparison table: its text and tone, the severity dot in
// front of it (none: no dot) and, where it differs from the text, what a
// screen reader says.
struct SweepCell {
  QString text;
  CellTone tone = CellTone::Plain;
  std::optional<Severity> dot;
  QString spoken;

  friend bool operator==(const SweepCell&, const SweepCell&) = default;
};

// The mode's footprint, or "—" read out as "Not reported".
SweepCell channels_cell(const tasks::sweep::SweepColumn& column);
// "DEVICE_INFO says {n}" when DEVICE_INFO disagrees with the personality;
// none otherwise. Its help tag is `device_info_help()`.
std::optional<QString> device_info_note(const tasks::sweep::SweepColumn& column);
QString device_info_help();
// The report's rollup and its count of lines above OK, or how the mode came out.
SweepCell report_cell(const tasks::sweep::SweepColumn& column);
// How many sensors moved under load, "Did not run", or "—" (not checked).
SweepCell load_cell(const tasks::sweep::SweepColumn& column);
// "{passed} passed, {failed} failed" with a warning dot once one failed, or
// as the load cell without a walk.
SweepCell walk_cell(const tasks::sweep::SweepColumn& column);

// A line of "What differs": the dot and the rich text (the difference in
// bold with its colon, then the report's line); a difference without a line
// takes a warning dot and its own sentence. Texts from the engine are
// escaped, never read as markup.
struct DifferenceLine {
  Severity dot = Severity::Warning;
  QString rich_text;

  friend bool operator==(const DifferenceLine&, const DifferenceLine&) = default;
};
DifferenceLine difference_line(const tasks::sweep::SweepDifference& difference);

// What the results say about differences: the list, "Nothing differs…"
// (none found among at least two checked modes), or neither.
enum class DiffersShown { List, Nothing, Neither };
DiffersShown differs_shown(const tasks::sweep::SweepRecord& record);
QString nothing_differs();

// One remark per column that was not checked or whose check failed, in
// column order: why the check failed, else the column's own sentence.
QStringList column_remarks(const tasks::sweep::SweepRecord& record);

}  // namespace veltrix::ui
