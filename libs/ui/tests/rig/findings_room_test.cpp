// The room of a rig universe's finding rows not made yet draws each row
// where and as it will stand: made as they come into sight, the rows show
// pixel for pixel what the room drew there, the page is as high as before
// and what is below the findings has not moved; a click on a drawn help
// mark opens that finding's help.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <string>
#include <vector>

#include "fake_line_fixture.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/rig/findings_room.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"

namespace veltrix::ui {
namespace findings_room_test {

using appmodel::TestAccess;
using findings::assess::Severity;

// A rig universe with `count` line findings: of every severity, one to five
// lines long at the widths the test looks at, some with a help topic.
appmodel::UniverseLine universe_with_findings(int count) {
  appmodel::UniverseLine line;
  line.universe = 3;
  line.port_address = "0:0:3";
  line.node = "Bench node";
  std::vector<findings::line::LineFinding> rows;
  const std::string words = " shares slots with the next unit on the universe, so both answer the same channels";
  for (int n = 0; n < count; ++n) {
    findings::line::LineFinding finding;
    finding.universes = {3};
    finding.finding.severity = n % 3 == 0 ? Severity::Error : n % 3 == 1 ? Severity::Warning : Severity::Ok;
    finding.finding.id = n % 4 == 0 ? "line-address-overlap" : "line-bench-note";
    std::string text = "Unit " + std::to_string(n);
    for (int more = 0; more < n % 5; ++more) text += words;
    finding.finding.text = text;
    rows.push_back(std::move(finding));
  }
  line.line_findings = findings::line::LineFindingRows(std::move(rows));
  return line;
}

class FindingsRoomTest : public appmodel::FakeLineFixture {
 protected:
  static void settle() {
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  }
};

TEST_F(FindingsRoomTest, TheRowsNotMadeYetAreDrawnWhereTheirRowsWillStand) {
  constexpr int kFindings = 150;
  TestAccess::set_universes(*model, {universe_with_findings(kFindings)});
  for (const auto& [width, scale] : std::vector<std::pair<int, double>>{{700, 1.0}, {430, 1.0}, {600, 2.0}}) {
    SCOPED_TRACE(::testing::Message() << width << " at " << scale);
    std::vector<QString> opened;
    UniverseReportView report(UniverseReportView::Models::of(*model), [&](const QString& topic) { opened.push_back(topic); });
    report.setProperty("textScale", scale);
    report.resize(width, 600);
    report.set_line(3);
    report.show();
    settle();
    QWidget* page = report.widget();
    auto* room = report.findChild<FindingsRoom*>(QStringLiteral("findingsFurther"));
    ASSERT_TRUE(room);
    ASSERT_FALSE(room->isHidden());
    const auto rows = [&] { return report.findChildren<QWidget*>(QStringLiteral("findingRow")); };
    const qsizetype first = rows().size();
    ASSERT_LT(first, kFindings) << "the case this looks at: rows not made yet";
    const QWidget* patch = report.findChild<QWidget*>(QStringLiteral("patchSection"));
    ASSERT_TRUE(patch);
    const int page_height = page->height(), patch_top = patch->y();
    const QImage before = page->grab().toImage();

    // Made as they come into sight, a slice a turn.
    for (int turn = 0; turn < 100 && rows().size() < kFindings; ++turn) {
      report.verticalScrollBar()->setValue(report.verticalScrollBar()->maximum());
      settle();
    }
    ASSERT_EQ(rows().size(), kFindings);
    EXPECT_TRUE(room->isHidden());
    report.verticalScrollBar()->setValue(0);
    settle();
    EXPECT_EQ(page->height(), page_height) << "the room was not as high as its rows";
    EXPECT_EQ(patch->y(), patch_top) << "what is below the findings moved";
    const QImage after = page->grab().toImage();
    ASSERT_EQ(after.size(), before.size());
    // Each row that was drawn shows as its widgets show it, pixel for pixel.
    const QList<QWidget*> made = rows();
    int compared = 0;
    for (QWidget* row : made) {
      const QRect at(row->mapTo(page, QPoint(0, 0)), row->size());
      if (at.top() < room->mapTo(page, QPoint(0, 0)).y()) continue;  // made at first
      ++compared;
      EXPECT_EQ(before.copy(at), after.copy(at)) << "row at " << at.y() << ", " << at.height() << " high";
    }
    EXPECT_EQ(compared, kFindings - first);
  }
}

// Drawn, a finding's help mark opens its help; its text and the rows'
// spacing open nothing.
TEST_F(FindingsRoomTest, ADrawnRowsHelpMarkOpensItsHelp) {
  std::vector<QString> opened;
  FindingsRoom room([&](const QString& topic) { opened.push_back(topic); }, 8);
  const appmodel::UniverseLine line = universe_with_findings(12);
  std::vector<const findings::assess::Finding*> shown;
  for (const auto& finding : line.line_findings) shown.push_back(&finding.finding);
  room.set_findings(shown);
  room.resize(500, room.heightForWidth(500));
  room.show();
  settle();
  // The fifth finding (at 4) has a topic; its row starts below the four before it and their spacing.
  int top = 0;
  for (std::size_t at = 0; at < 4; ++at) {
    FindingsRoom one({}, 8);
    one.set_findings({shown[at]});
    top += one.heightForWidth(500) + 8;
  }
  FindingsRoom fifth({}, 8);
  fifth.set_findings({shown[4]});
  const int height = fifth.heightForWidth(500);
  QTest::mouseClick(&room, Qt::LeftButton, {}, QPoint(40, top + height / 2));
  EXPECT_TRUE(opened.empty()) << "a click on the text";
  QTest::mouseClick(&room, Qt::LeftButton, {}, QPoint(490, top + 6));
  EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("address-mode#overlapping-addresses")});
  QTest::mouseClick(&room, Qt::LeftButton, {}, QPoint(490, top - 4));
  EXPECT_EQ(opened.size(), 1u) << "between two rows";
}

}  // namespace findings_room_test
}  // namespace veltrix::ui
