#pragma once
// The report's and the monitor's tables show every row without scrolling:
// 26 per row plus 32 for the header and frame, not scaled with the text.

class QTableView;

namespace veltrix::ui {

constexpr int fixed_table_height(int rows) { return rows * 26 + 32; }

// Fixes the table's height for its model's rows and its rows at 26 (call it
// again when the rows change).
void fix_table_height(QTableView* table);

}  // namespace veltrix::ui
