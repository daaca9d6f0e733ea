// apply_columns: fixed, ideal and flexible sections of a table's header.

#include "veltrix/ui/toolbox/column_width.hpp"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <cmath>

#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

// Sizes a table's header sections by position, from widths worked out for the text scale in use.
// The work sits in the callback handed to follow_text_scale, which keeps the column function with
// it but holds the table as a bare pointer. Each section gets its mode and size first; the minimum
// size and the stretch follow, as they depend on the whole list.
void apply_columns(QTableView* table, std::function<std::vector<ColumnWidth>(double scale)> columns) {
  follow_text_scale(table, [table, columns = std::move(columns)](double scale) {
    QHeaderView* header = table->horizontalHeader();
    // Given beside the 13-pixel body: as much wider as the text in use is.
    const std::vector<ColumnWidth> widths = columns(text_ratio(scale));
    int smallest = header->minimumSectionSize();
    int stretching = -1;
    for (int c = 0; c < static_cast<int>(widths.size()) && c < header->count(); ++c) {
      const ColumnWidth& width = widths[static_cast<std::size_t>(c)];
      const int least = static_cast<int>(std::lround(width.minimum));
      if (width.fixed) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, least);
      } else if (width.ideal) {
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        header->resizeSection(c, static_cast<int>(std::lround(*width.ideal)));
        smallest = std::min(smallest, least);
      } else {
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        stretching = c;
      }
    }
    // One minimum holds for the whole header, so ideal columns can only lower it: from 40,
    // minimums of 30 and 50 leave 30.
    header->setMinimumSectionSize(std::max(1, smallest));
    header->setStretchLastSection(false);
    if (stretching >= 0) header->setSectionResizeMode(stretching, QHeaderView::Stretch);
  });
}

}  // namespace veltrix::ui
