#pragma once
// Columns that follow their texts. `column_text_widths` measures, for each of
// a table's columns, the least it shows its head and every cell whole in, as
// the table's fonts draw them. `fit_columns_to_texts` sizes a table's
// columns by those and share_steps: each at least its texts, ideally its
// `ideal` (a count of the body font's average characters at the window's
// text size: as wide as the font in use makes that many letters), what is
// left of the pane going to the columns that grow. Short of room, they give
// way in steps, each only once the one before has given all it could:
//   1. every column down to its texts whole (its room over them);
//   2. a long free text (`GivesWay::First`, notes) down to its ideal (its
//      first words still read), its cells ending in "…";
//   3. the names (`GivesWay::Name`) down to their heads (or their first
//      letters, below, where those are wider), cut alike;
//   4. the heads of the short texts (`GivesWay::Head`: an address, a count,
//      an id) down to their cells, which stay whole;
//   5. the free text down to its head;
//   6. the names down to their first four letters and "…" (their cells
//      whole where shorter), their heads cut to that, and the free text's
//      head down to a first letter and "…";
// and only short of that does the table scroll sideways: a name cut to its
// first letter reads as nothing. A cut head shows
// its title cut with "…" (the header would clip it at both ends), whole in
// its tooltip; a cut cell shows whole in its tooltip where the table has
// show_cut_cells_whole. It sizes them again whenever the pane, the text
// scale or the rows change.
//
//   fit_columns_to_texts(table, {{8}, {22, true, GivesWay::Name}, {16, true, GivesWay::First}});

#include <vector>

class QTableView;

namespace veltrix::ui {

std::vector<int> column_text_widths(const QTableView* table);

enum class GivesWay { Head, Name, First };

struct TextColumn {
  double ideal = 0;  // average characters of the body font at the window's text size
  bool grows = false;
  GivesWay gives = GivesWay::Head;
};

void fit_columns_to_texts(QTableView* table, std::vector<TextColumn> columns);

// The table's property that is true while its columns stand at their least
// and still run past its pane: it scrolls sideways as its last resort.
inline constexpr char kColumnsAtTheirLeast[] = "columnsAtTheirLeast";

}  // namespace veltrix::ui
