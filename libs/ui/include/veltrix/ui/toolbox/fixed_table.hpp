#pragma once
// The report's and the monitor's tables show every row without scrolling:
// 26 per row plus 32 for the header and frame at actual size in the usual
// desktop font. At a larger text size or desktop font a row is as tall as
// the body text needs, and the header a row and 6 (the monitor's chart
// takes what its tables leave).

class QTableView;

namespace veltrix::ui {

constexpr int fixed_table_height(int rows) { return rows * 26 + 32; }

// Fixes the table's height for its model's rows and its rows at 26 (call it
// again when the rows change).
void fix_table_height(QTableView* table);

// A row at text scale `scale`: 26, or the body text's line (in the font in
// use, at that scale) and 8 where that is more.
int fixed_row_height(double scale);
// The header's height with the table's frame at `scale`: 32 at scale 1.
inline int fixed_header_height(double scale) { return fixed_row_height(scale) + 6; }
// `rows` rows and the header at `scale`.
inline int fixed_table_height(int rows, double scale) {
  return rows * fixed_row_height(scale) + fixed_header_height(scale);
}
// Fixes the table's height for its model's rows with its rows at the text
// size of its window, now and at every later change of that size (call it
// again when the rows change).
void fix_scaled_table_height(QTableView* table);

}  // namespace veltrix::ui
