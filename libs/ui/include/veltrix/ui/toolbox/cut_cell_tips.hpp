#pragma once
// A table's cells cut to their column (their text ends in "…") show their
// whole text as their tooltip, where the model gives the cell no tooltip of
// its own; a cell shown whole shows none. GUI thread.
//
//   show_cut_cells_whole(table);

class QAbstractItemView;

namespace veltrix::ui {

void show_cut_cells_whole(QAbstractItemView* view);

}  // namespace veltrix::ui
