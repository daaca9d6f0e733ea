// A fixed table's row holds the body text of the font in use, at every text
// size and desktop font: at 1.0 with the desktop's font at 14 or 16 points
// the rows had stayed 26 px beside a text 22 and 25 px high, and did not
// grow when the desktop's font grew while the program ran.

#include "veltrix/ui/toolbox/fixed_table.hpp"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>

#include "../toolbox/cut_cells.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {
namespace fixed_table_test {

TEST(FixedTable, ARowHoldsTheBodyTextOfTheFontInUseAtEveryTextSize) {
  for (const int points : {0, 9, 14, 16}) {
    std::optional<testing_cells::DesktopFont> desktop;
    if (points > 0) desktop.emplace(QFont(QStringLiteral("DejaVu Sans"), points));
    for (const double scale : {1.0, 1.5, 2.0}) {
      SCOPED_TRACE(::testing::Message() << points << " pt at " << scale);
      const int text = QFontMetrics(ScaledFont{TextStyle::Body}.font(scale)).height();
      EXPECT_EQ(fixed_row_height(scale), std::max(26, text + 8));
      EXPECT_EQ(fixed_table_height(3, scale), 4 * fixed_row_height(scale) + 6);
    }
  }
  // The usual desktop at 1.0: 26 a row, 32 the header.
  EXPECT_EQ(fixed_row_height(1.0), 26);
  EXPECT_EQ(fixed_table_height(3, 1.0), fixed_table_height(3));
}

}  // namespace fixed_table_test
}  // namespace veltrix::ui
