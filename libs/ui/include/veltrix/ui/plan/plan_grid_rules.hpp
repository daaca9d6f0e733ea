#pragma once
// The plan grid's rules: which units show as rows (all, or only those the
// check says change, each keeping its row number), what a row says of where
// the unit is now ("001–012 · mode 3"), whether it takes an address at
// all, and the mark it carries (the check's refusals and clashes, else its
// stack notes, else whether it changes). Pure functions.

#include <optional>
#include <string>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "veltrix/appmodel/states/line_plan_state.hpp"
#include "veltrix/ui/toolbox/column_share.hpp"

namespace veltrix::ui {

// The widths of the grid's columns in points at text scale 1, which its
// titles and its rows share so that each title stands over its column.
inline constexpr int kGridNumberWidth = 32;
inline constexpr int kGridUnitWidth = 220;
inline constexpr int kGridNowWidth = 170;
inline constexpr int kGridAddressWidth = 80;
inline constexpr int kGridModeWidth = 230;
inline constexpr int kGridColumns = 5;  // #, Unit, Now, Address, Mode
// What a row has beside its columns, in pixels: its margins at either end,
// the spacing between its parts, the check's mark and the identify button.
inline constexpr int kGridRowMargin = 6;
inline constexpr int kGridSpacing = 10;
inline constexpr int kGridMarkWidth = 20;
inline constexpr int kGridIdentifyWidth = 24;
inline constexpr int kGridBeside =
    2 * kGridRowMargin + (kGridColumns + 1) * kGridSpacing + kGridMarkWidth + kGridIdentifyWidth;
// The mark and the identify button grow with the text beside them; what a
// row has beside its columns, `ratio` the text's to the 13-pixel body (its
// text size in the desktop's font).
int grid_mark_width(double ratio);
int grid_identify_width(double ratio);
int grid_beside(double ratio);

// One column of the grid, in pixels: the width it has at the window's text
// scale, and the least it shows its title and every cell whole in; the
// columns share the room as share_widths has it.
using GridColumn = SharedColumn;

// A row of the grid: the unit's 1-based row in the whole line, and the unit.
struct GridRow {
  std::int64_t row = 0;
  const tasks::edit::plan::LineUnit* unit = nullptr;
};

// Every unit, or with "Changes only" the units the check changes (none
// before the first check).
std::vector<GridRow> grid_rows(const appmodel::LinePlanState& plan);
// The check has the unit at both ends with another address or personality.
bool unit_changes(const appmodel::LinePlanState& plan, const std::string& uid);
// "" without a check or its `from`; "no DMX" without a footprint; else the
// slots, with " · mode {n}" for a unit with personalities.
QString now_text(const tasks::edit::plan::UnitCheck* check, const tasks::edit::plan::LineUnit& unit);
// The check has the unit on a footprint of exactly 0: no address to type.
bool takes_no_address(const tasks::edit::plan::UnitCheck* check);

enum class GridMark { None, Problems, Stacked, Changes };

struct GridMarks {
  GridMark mark = GridMark::None;
  QStringList problems;  // refusals, then the clashes it is part of
  QStringList stacked;   // the stacks it is part of
};
GridMarks grid_marks(const appmodel::LinePlanState& plan, const std::string& uid);

}  // namespace veltrix::ui
