// A rig universe's header row laid out at the sidebar's widths and every
// text size: the universe's title whole wherever a line holds it, the
// counts and problems beside it or on lines of their own under it, each
// line under the title at its left, no part over another or outside the
// row, the row as high as its lines.

#include "veltrix/ui/mainwindow/universe_header_layout.hpp"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <vector>

#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace universe_header_layout_test {

UniverseHeaderLook header(QString title, QString counts, QString problems, bool dot, bool watched) {
  UniverseHeaderLook look;
  if (dot) look.dot = findings::assess::Severity::Error;
  look.title = std::move(title);
  look.counts = std::move(counts);
  look.problems = std::move(problems);
  look.where = QStringLiteral("Veltrix simulated node port 1 (127.1.17.127)");
  look.watched = watched;
  return look;
}

TEST(UniverseHeaderLayout, TheTitleKeepsItsRoomAndTheCountsGiveWayAtEveryTextSize) {
  const std::vector<UniverseHeaderLook> looks{
      header("Universe 1", "0 of 985 chosen", "691 problems", true, false),
      header("Universe 1", "0 of 985 chosen", "691 problems", true, true),
      header("Universe 32767", "12 units", "", false, true),
      header("Universe 2", "36 units", "2 problems", false, false),
  };
  for (const double scale : kTextSteps)
    for (const int width : {200, 226, 262, 320, 480})
      for (const UniverseHeaderLook& look : looks) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale << ", width " << width << ", " << look.title.toStdString()
                                        << (look.watched ? " watched" : "") << (look.dot ? " dot" : ""));
        const QRect rect(10, 40, width, 0);
        const UniverseHeaderRegions r = universe_header_regions(look, rect, scale);
        QFont title_font = view_font(scale, TextStyle::Body);
        title_font.setWeight(QFont::DemiBold);
        const QFontMetrics title(title_font), caption(view_font(scale, TextStyle::Caption, std::nullopt, false, true));
        // The row's parts stand between its dot (or its title) and the right of its last line.
        const int left = look.dot ? r.dot.left() : r.title.left(), right = r.where.right();
        ASSERT_GT(r.where.width(), width / 2);
        // Every line under the title starts where the title does: the node's
        // line had started under the dot, two left edges in one header.
        EXPECT_EQ(r.where.left(), r.title.left()) << "the node's line";
        if (r.counts.top() > r.title.top()) {
          EXPECT_EQ(r.counts.left(), r.title.left()) << "the counts' line";
        }
        if (!r.problems.isEmpty() && r.problems.top() > r.counts.top()) {
          EXPECT_EQ(r.problems.left(), r.title.left()) << "the problems' line";
        }
        // The title's line, less the dot before it and the watch mark after
        // it (with a gap more than any between the parts).
        // Whether `text` stands whole in `room` as the delegate draws it, elided to the room's width.
        const auto whole = [](const QFontMetrics& metrics, const QString& text, const QRect& room) {
          return metrics.elidedText(text, Qt::ElideRight, room.width()) == text;
        };
        const int title_room = (look.watched ? r.watch.left() : right + 1) - r.title.left() - 16;
        if (title.horizontalAdvance(look.title) <= title_room) {
          EXPECT_TRUE(whole(title, look.title, r.title)) << "the universe's name cut short in " << r.title.width();
        }
        // A count is cut only where a line of its own is narrower than it.
        const int numbers_room = right + 1 - r.title.left();
        if (caption.horizontalAdvance(look.counts) + 2 <= numbers_room) {
          EXPECT_TRUE(whole(caption, look.counts, r.counts)) << "the counts cut short in " << r.counts.width();
        } else {
          EXPECT_EQ(r.counts.width(), numbers_room);
        }
        if (look.problems.isEmpty()) {
          EXPECT_TRUE(r.problems.isEmpty());
        } else if (caption.horizontalAdvance(look.problems) + 2 <= numbers_room) {
          EXPECT_TRUE(whole(caption, look.problems, r.problems)) << "the problems cut short in " << r.problems.width();
        }
        std::vector<QRect> parts{r.title, r.counts, r.where};
        if (look.dot) parts.push_back(r.dot);
        if (look.watched) parts.push_back(r.watch);
        if (!look.problems.isEmpty()) parts.push_back(r.problems);
        for (std::size_t i = 0; i < parts.size(); ++i) {
          EXPECT_GE(parts[i].left(), left) << "part " << i;
          EXPECT_LE(parts[i].right(), right) << "part " << i;
          EXPECT_LT(parts[i].bottom(), rect.top() + r.height) << "part " << i << " below the row";
          for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].intersects(parts[j])) << "parts " << i << " and " << j << " overlap";
        }
        EXPECT_GE(r.title.height(), title.height());
        EXPECT_GE(r.counts.height(), caption.height());
      }
}

}  // namespace universe_header_layout_test
}  // namespace veltrix::ui
