#pragma once
// Columns that follow their texts. `column_text_widths` measures, for each of
// a table's columns, the least it shows its head and every cell whole in, as
// the table's fonts draw them. `fit_columns_to_texts` sizes a table's
// columns by those and share_widths: each at least its texts, ideally its
// `ideal` points times the window's text scale (or its texts where they are
// wider), what is left of the pane going to the columns that grow; short of
// room they give up what they have over their least alike. A column that
// `cuts` (its cells end in "…" and show whole in their tooltip) wants its
// texts whole too but needs only its head, so it is the one cut when the
// room is short; short of every least, the columns that grow or cut give
// up their texts and heads too, down to a head's first letter and "…" (a
// table that shows names should show their cells whole in their tooltips),
// and only short of that does the table scroll sideways. It sizes them again whenever the pane,
// the text scale or the rows change.
//
//   fit_columns_to_texts(table, {{60}, {160, true}, {0, false, true}});

#include <vector>

class QTableView;

namespace veltrix::ui {

std::vector<int> column_text_widths(const QTableView* table);

struct TextColumn {
  double ideal = 0;  // points at text scale 1
  bool grows = false;
  bool cuts = false;
};

void fit_columns_to_texts(QTableView* table, std::vector<TextColumn> columns);

}  // namespace veltrix::ui
