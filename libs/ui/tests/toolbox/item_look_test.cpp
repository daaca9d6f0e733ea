// A table's followed items: their icon and text colour worked out again at
// each change of the look, and an item filled anew or removed since let go.

#include "veltrix/ui/toolbox/item_look.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QTableWidget>

#include "marks_in_look.hpp"

namespace veltrix::ui {
namespace item_look_test {

TEST(ItemLook, FollowedItemsTakeOnEachLookAndCellsFilledAnewAreLetGo) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  QTableWidget table(3, 1);
  table.show();
  for (int r = 0; r < 3; ++r) table.setItem(r, 0, new QTableWidgetItem(QStringLiteral("row %1").arg(r)));
  const auto at = [&](int r) { return table.model()->index(r, 0); };
  const PaletteColour caution = severity_mark(SeverityColour::Caution);
  follow_item_icon(&table, at(0), QStringLiteral("exclamationmark.triangle"), caution);
  follow_item_text(&table, at(0), caution);
  follow_item_text(&table, at(1), caution);
  follow_item_text(&table, at(2), caution);
  // Row 1 filled anew with a plain cell; row 2 gone.
  table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("plain")));
  table.removeRow(2);
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    marks_in_look::take_on(dark);
    const QColor wanted = severity_colour(SeverityColour::Caution, marks_in_look::look(dark));
    EXPECT_EQ(table.item(0, 0)->foreground().color(), wanted);
    EXPECT_TRUE(marks_in_look::inked_in(table.item(0, 0)->icon().pixmap(16).toImage(), wanted));
    EXPECT_EQ(table.item(1, 0)->foreground().style(), Qt::NoBrush) << "the new cell keeps its own look";
    EXPECT_TRUE(table.item(1, 0)->icon().isNull());
    EXPECT_EQ(table.rowCount(), 2);
  }
}

}  // namespace item_look_test
}  // namespace veltrix::ui
