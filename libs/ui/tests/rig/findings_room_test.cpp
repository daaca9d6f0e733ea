// The room of a rig universe's finding rows not made yet draws each row
// where and as it will stand: made as they come into sight, the rows show
// pixel for pixel what the room drew there, the page is as high as before
// and what is below the findings has not moved; a click on a drawn help
// mark opens that finding's help. Worked out a slice a turn, the room
// settles as one that works every height out at once.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fake_line_fixture.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/rig/findings_room.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace findings_room_test {

using appmodel::TestAccess;
using findings::assess::Severity;

// `count` findings: of every severity, one to five lines long at the widths
// the test looks at, some with a help topic.
std::vector<findings::assess::Finding> findings_of(int count) {
  std::vector<findings::assess::Finding> made;
  const std::string words = " shares slots with the next unit on the universe, so both answer the same channels";
  for (int n = 0; n < count; ++n) {
    findings::assess::Finding finding;
    finding.severity = n % 3 == 0 ? Severity::Error : n % 3 == 1 ? Severity::Warning : Severity::Ok;
    finding.id = n % 4 == 0 ? "line-address-overlap" : "line-bench-note";
    finding.text = "Unit " + std::to_string(n);
    for (int more = 0; more < n % 5; ++more) finding.text += words;
    made.push_back(std::move(finding));
  }
  return made;
}

// A rig universe with `count` line findings (findings_of).
appmodel::UniverseLine universe_with_findings(int count) {
  appmodel::UniverseLine line;
  line.universe = 3;
  line.port_address = "0:0:3";
  line.node = "Bench node";
  std::vector<findings::line::LineFinding> rows;
  for (auto& made : findings_of(count)) {
    findings::line::LineFinding finding;
    finding.universes = {3};
    finding.finding = std::move(made);
    rows.push_back(std::move(finding));
  }
  line.line_findings = findings::line::LineFindingRows(std::move(rows));
  return line;
}

// Counts the layout requests the application delivers while it lives.
class LayoutRequests final : public QObject {
 public:
  LayoutRequests() { qApp->installEventFilter(this); }
  ~LayoutRequests() override { qApp->removeEventFilter(this); }
  int delivered = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++delivered;
    return false;
  }
};

class FindingsRoomTest : public appmodel::FakeLineFixture {
 protected:
  // A few turns, and as many more as the rooms shown take to work their
  // heights out (a few of them a turn at the least, so the turns are counted);
  // then the layouts their last slices asked for. A room grown by a slice
  // asks its section for a layout, the section the page, the page its
  // scroll area, each in the turn after: how many turns that takes is not
  // counted, the requests are, until none is left.
  static void settle() {
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    for (int turn = 0; turn < 2000; ++turn) {
      bool settled = true;
      for (const QWidget* window : QApplication::topLevelWidgets())
        for (const FindingsRoom* room : window->findChildren<FindingsRoom*>())
          if (room->isVisible() && !room->settled()) settled = false;
      if (settled) break;
      QApplication::processEvents();
    }
    QApplication::processEvents();
    LayoutRequests requests;
    for (int round = 0; round < 100; ++round) {
      requests.delivered = 0;
      // Every request asked for so far delivered; those they ask for wait for the next round.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      if (requests.delivered == 0) return;
    }
    ADD_FAILURE() << "the layouts did not come to rest";
  }
};

TEST_F(FindingsRoomTest, TheRowsNotMadeYetAreDrawnWhereTheirRowsWillStand) {
  constexpr int kFindings = 150;
  TestAccess::set_universes(*model, {universe_with_findings(kFindings)});
  // The width and text size shown at first, and those it changes to while shown.
  struct Case {
    int width;
    double scale;
    int later_width;
    double later_scale;
  };
  for (const Case& c : std::vector<Case>{{700, 1.0, 700, 1.0}, {430, 1.0, 430, 1.0}, {600, 2.0, 600, 2.0},
                                         {700, 1.0, 600, 2.0}, {600, 2.0, 460, 1.0},
                                         {640, 1.0, 640, 2.0}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " at " << c.scale << ", then " << c.later_width << " at "
                                      << c.later_scale);
    std::vector<QString> opened;
    env.settings->set("textScale", c.scale);
    TextSizeRoot root(model->facts());
    UniverseReportView report(UniverseReportView::Models::of(*model), [&](const QString& topic) { opened.push_back(topic); });
    report.resize(c.width, 600);
    report.set_line(3);
    report.show();
    settle();
    env.settings->set("textScale", c.later_scale);
    root.refresh();
    report.resize(c.later_width, 600);
    const auto rows = [&] { return report.findChildren<QWidget*>(QStringLiteral("findingRow")); };
    // Settled, and done making the rows that came into sight at the new size.
    for (qsizetype made = -1, turn = 0; turn < 50 && made != rows().size(); ++turn) {
      made = rows().size();
      settle();
    }
    QWidget* page = report.widget();
    auto* room = report.findChild<FindingsRoom*>(QStringLiteral("findingsFurther"));
    ASSERT_TRUE(room);
    ASSERT_FALSE(room->isHidden());
    const qsizetype first = rows().size();
    const int room_top = room->mapTo(page, QPoint(0, 0)).y();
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
      if (at.top() < room_top) continue;  // made at first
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

namespace veltrix::ui {
namespace findings_room_test {

// Seeded: findings of every length and kind, told again with some gone and
// some come, the room at other widths and the text size changed between 1
// and 2 while it shows. Once settled, the room that works its heights out a
// slice a turn stands as one that works them all out at once: as high,
// drawn alike pixel for pixel wherever it is scrolled to (the pointer over
// it), and a click anywhere opens the same help, or none.
TEST_F(FindingsRoomTest, RoomWorkedOutInSlicesSettlesAsOneWorkedOutAtOnce) {
  const std::string words = " shares slots with the next unit on the universe";
  for (const std::uint32_t seed : {21u, 22u, 23u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    int made = 0;
    const auto finding = [&] {
      findings::assess::Finding one;
      one.severity = pick(3) == 0 ? Severity::Error : pick(2) == 0 ? Severity::Warning : Severity::Ok;
      one.id = pick(3) == 0 ? "line-address-overlap" : "line-bench-note";
      one.text = "Unit " + std::to_string(++made);
      for (int more = pick(7); more > 0; --more) one.text += words;
      return one;
    };
    std::vector<findings::assess::Finding> kept;
    for (int n = 40 + pick(120); n > 0; --n) kept.push_back(finding());
    env.settings->set("textScale", 1.0);
    TextSizeRoot root(model->facts());
    std::vector<QString> opened_sliced, opened_whole;
    QScrollArea sliced_area, whole_area;
    auto* sliced = new FindingsRoom([&](const QString& topic) { opened_sliced.push_back(topic); }, 8);
    auto* whole = new FindingsRoom([&](const QString& topic) { opened_whole.push_back(topic); }, 8, nullptr,
                                   FindingsRoom::Measuring::AllAtOnce);
    for (auto [area, room] : {std::pair{&sliced_area, sliced}, std::pair{&whole_area, whole}}) {
      area->setWidgetResizable(true);
      area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // In a column, as the report has it.
      auto* page = new QWidget;
      auto* column = new QVBoxLayout(page);
      column->setContentsMargins(0, 0, 0, 0);
      column->addWidget(room);
      column->addStretch(1);
      area->setWidget(page);
      area->resize(640, 500);
      area->show();
    }
    double scale = 1.0;
    for (int turn = 0; turn < 14; ++turn) {
      SCOPED_TRACE(turn);
      switch (pick(4)) {
        case 0: {  // told again, a run gone and others come
          const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(kept.size())));
          kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(at),
                     kept.begin() + static_cast<std::ptrdiff_t>(std::min(kept.size(), at + static_cast<std::size_t>(pick(20)))));
          for (int n = pick(30); n > 0; --n)
            kept.insert(kept.begin() + pick(static_cast<int>(kept.size()) + 1), finding());
          break;
        }
        case 1:
          scale = scale == 1.0 ? 2.0 : 1.0;
          env.settings->set("textScale", scale);
          root.refresh();
          break;
        default: {
          const int width = 260 + pick(700);
          sliced_area.resize(width, 500);
          whole_area.resize(width, 500);
          break;
        }
      }
      std::vector<const findings::assess::Finding*> shown;
      for (const auto& each : kept) shown.push_back(&each);
      sliced->set_findings(shown);
      whole->set_findings(shown);
      settle();
      ASSERT_TRUE(sliced->settled());
      ASSERT_EQ(sliced->size(), whole->size());
      ASSERT_EQ(sliced->width(), whole->width());
      EXPECT_EQ(sliced->heightForWidth(sliced->width()), whole->heightForWidth(whole->width()));
      ASSERT_EQ(sliced->height(), whole->height()) << "laid out otherwise, at " << sliced->width();
      // Scrolled alike, the pointer over the same place, drawn alike and clicked alike.
      const int to = pick(sliced_area.verticalScrollBar()->maximum() + 1);
      sliced_area.verticalScrollBar()->setValue(to);
      whole_area.verticalScrollBar()->setValue(to);
      const QPoint over(sliced->width() - 12 - pick(20), to + pick(sliced_area.viewport()->height()));
      QTest::mouseMove(sliced, over);
      QTest::mouseMove(whole, over);
      settle();
      const QRect seen(0, to, sliced->width(), sliced_area.viewport()->height());
      EXPECT_EQ(sliced->grab(seen).toImage(), whole->grab(seen).toImage()) << "drawn otherwise at " << to;
      for (int click = 0; click < 12; ++click) {
        const QPoint at(sliced->width() - 1 - pick(40), to + pick(seen.height()));
        QTest::mouseClick(sliced, Qt::LeftButton, {}, at);
        QTest::mouseClick(whole, Qt::LeftButton, {}, at);
      }
      EXPECT_EQ(opened_sliced, opened_whole);
    }
    EXPECT_LT(whole->measured(), sliced->measured() + whole->measured()) << "the oracle measured nothing";
  }
}

// A width change with a thousand findings waiting works out a slice in
// that turn, not all of them; the report scrolled to its end, what is
// below the room stays in place as the slices come in.
TEST_F(FindingsRoomTest, ANewWidthIsWorkedOutASliceATurnAndWhatShowsBelowStays) {
  constexpr int kFindings = 1000;
  TestAccess::set_universes(*model, {universe_with_findings(kFindings)});
  UniverseReportView report(UniverseReportView::Models::of(*model), {});
  report.resize(700, 200);
  report.set_line(3);
  report.show();
  settle();
  auto* room = report.findChild<FindingsRoom*>(QStringLiteral("findingsFurther"));
  ASSERT_TRUE(room);
  ASSERT_TRUE(room->settled());
  const QWidget* patch = report.findChild<QWidget*>(QStringLiteral("patchSection"));
  ASSERT_TRUE(patch);
  // Scrolled to the end: the patch in sight, the room above it.
  report.verticalScrollBar()->setValue(report.verticalScrollBar()->maximum());
  settle();
  ASSERT_LE(room->mapTo(report.viewport(), QPoint(0, room->height())).y(), 0);
  const std::size_t before = room->measured();
  // Wider: what is above takes less room, the end still in sight, no rows made.
  const qsizetype made = report.findChildren<QWidget*>(QStringLiteral("findingRow")).size();
  report.resize(760, 200);
  QApplication::processEvents();
  EXPECT_LT(room->measured() - before, static_cast<std::size_t>(kFindings) / 2) << "worked out whole in one turn";
  EXPECT_FALSE(room->settled());
  const int patch_at = patch->mapTo(report.viewport(), QPoint(0, 0)).y();
  for (int turn = 0; turn < 2000 && !room->settled(); ++turn) {
    QApplication::processEvents();
    ASSERT_EQ(patch->mapTo(report.viewport(), QPoint(0, 0)).y(), patch_at) << "moved at turn " << turn;
  }
  EXPECT_TRUE(room->settled());
  EXPECT_EQ(report.findChildren<QWidget*>(QStringLiteral("findingRow")).size(), made) << "the case this looks at";
}

// Calls `seen` with each event a widget is sent, before the widget has it.
class EventWatch : public QObject {
 public:
  EventWatch(QObject* watched, std::function<void(QEvent*)> seen) : watched_(watched), seen_(std::move(seen)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched_) seen_(event);
    return false;
  }

 private:
  QObject* watched_;
  std::function<void(QEvent*)> seen_;
};

// The room shown in sight is drawn in the turn of its show with only that
// turn's first slice worked out: the later slices come in the turns after
// that paint (one in the same turn would hold the frame that draws the
// rows in sight), and the room then settles.
TEST_F(FindingsRoomTest, ASliceOfLaterTurnsWaitsForTheFirstPaintOfTheRoomShownInSight) {
  const std::vector<findings::assess::Finding> findings = findings_of(1000);
  std::vector<const findings::assess::Finding*> shown;
  for (const auto& finding : findings) shown.push_back(&finding);
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* room = new FindingsRoom({}, 8);
  area.setWidget(room);
  // The heights worked out as the room is first drawn.
  std::optional<std::size_t> at_paint;
  EventWatch first_paint(room, [&](QEvent* event) {
    if (event->type() == QEvent::Paint && !at_paint) at_paint = room->measured();
  });
  room->set_findings(shown);
  area.resize(740, 400);
  area.show();
  // The first slice, in the turn of the show (the layout asks the room's height).
  (void)room->heightForWidth(room->width());
  const std::size_t asked = room->measured();
  ASSERT_GT(asked, 0u);
  for (int turn = 0; turn < 5 && !at_paint; ++turn) QApplication::processEvents();
  ASSERT_TRUE(at_paint) << "not drawn";
  EXPECT_EQ(*at_paint, asked) << "a later slice came before the paint";
  settle();
  EXPECT_TRUE(room->settled());
}

}  // namespace findings_room_test
}  // namespace veltrix::ui
