// The universe report brought up to date in place: a unit read again, a
// finding coming or going, changes only the parts and rows that show it;
// the page, its header and every other row stay the same widgets; on a
// pace, a run of changes shows once a frame and ends on the last.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "fake_line_fixture.hpp"
#include "shell/fake_refresh_pace.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/rig/address_legend.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/findings_room.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"

namespace veltrix::ui {
namespace universe_report_in_place_test {

using appmodel::Fixture;
using appmodel::TestAccess;

// A unit read as patched at `address` for `footprint` slots.
Fixture patched(const std::string& uid, std::uint16_t address, std::uint16_t footprint) {
  rdm::DeviceIdentity identity;
  identity.uid = rdm::Uid::parse(uid).value();
  identity.info.dmx_start_address = address;
  identity.info.dmx_footprint = footprint;
  return Fixture{uid, identity, std::nullopt};
}

findings::line::LineFinding said(const char* id) {
  findings::line::LineFinding finding;
  finding.finding.severity = findings::assess::Severity::Warning;
  finding.finding.id = id;
  finding.finding.text = id;
  return finding;
}

template <class Widget>
std::set<Widget*> all(const UniverseReportView& report, const char* name) {
  const QList<Widget*> found = report.findChildren<Widget*>(QString::fromLatin1(name));
  return {found.begin(), found.end()};
}

template <class Widget>
std::size_t kept(const std::set<Widget*>& before, const std::set<Widget*>& after) {
  std::size_t count = 0;
  for (Widget* widget : after) count += before.contains(widget) ? 1 : 0;
  return count;
}

class UniverseReportInPlaceTest : public appmodel::FakeLineFixture {
 protected:
  // The report laid out again after the turn's changes.
  static void settle() {
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  }
};

TEST_F(UniverseReportInPlaceTest, AChangeRemakesOnlyTheRowsThatShowIt) {
  const char* a = "7FF0:00000001";
  const char* b = "7FF0:00000002";
  const char* c = "7FF0:00000003";
  TestAccess::set_fixtures(*model, {patched(a, 1, 8), patched(b, 20, 8), patched(c, 40, 8)});
  TestAccess::set_line_findings(model->watch_model(), {said("first"), said("second")});
  UniverseReportView report(UniverseReportView::Models::of(*model), {});
  report.set_line(std::nullopt);
  report.show();
  settle();
  QWidget* page = report.widget();
  QLabel* title = report.findChild<QLabel*>(QStringLiteral("reportTitle"));
  const auto rows = all<QPushButton>(report, "legendRow");
  const auto findings = all<QWidget>(report, "findingRow");
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(findings.size(), 2u);

  // The middle unit read again with a longer footprint: its row alone.
  TestAccess::set_fixtures(*model, {patched(a, 1, 8), patched(b, 20, 12), patched(c, 40, 8)});
  settle();
  EXPECT_EQ(report.widget(), page) << "the page stays";
  EXPECT_EQ(report.findChild<QLabel*>(QStringLiteral("reportTitle")), title) << "the header stays";
  const auto read_again = all<QPushButton>(report, "legendRow");
  ASSERT_EQ(read_again.size(), 3u);
  EXPECT_EQ(kept(rows, read_again), 2u) << "only the changed unit's row is made again";
  EXPECT_EQ(all<QWidget>(report, "findingRow"), findings) << "the findings did not change";
  QStringList ranges;
  for (QLabel* range : report.findChildren<QLabel*>(QStringLiteral("legendRange"))) ranges << range->text();
  EXPECT_TRUE(ranges.contains(QStringLiteral("020\u2013031"))) << ranges.join(QLatin1Char(' ')).toStdString();

  // The same units told again: nothing is made.
  TestAccess::set_fixtures(*model, {patched(a, 1, 8), patched(b, 20, 12), patched(c, 40, 8)});
  settle();
  EXPECT_EQ(all<QPushButton>(report, "legendRow"), read_again);

  // A finding comes between the two: the two rows stay; then one goes.
  TestAccess::set_line_findings(model->watch_model(), {said("first"), said("between"), said("second")});
  settle();
  const auto three = all<QWidget>(report, "findingRow");
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(kept(findings, three), 2u);
  TestAccess::set_line_findings(model->watch_model(), {said("between"), said("second")});
  settle();
  const auto two = all<QWidget>(report, "findingRow");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(kept(three, two), 2u);
  EXPECT_EQ(report.findChildren<QWidget*>(QStringLiteral("findingText")).size(), 2);

  // A unit gone and one come: the legend has their rows, the others stay.
  const auto before = all<QPushButton>(report, "legendRow");
  TestAccess::set_fixtures(*model, {patched(a, 1, 8), patched(b, 20, 12)});
  settle();
  const auto fewer = all<QPushButton>(report, "legendRow");
  EXPECT_EQ(fewer.size(), 2u);
  EXPECT_EQ(kept(before, fewer), 2u);
  EXPECT_EQ(report.widget(), page);
}

// The units of a rig's universe read for the rig sheet out of their
// listed order: each read puts one row in the legend, between the rows
// already there, and those stay the same widgets.
TEST_F(UniverseReportInPlaceTest, AUnitReadBetweenOthersAddsItsRowAlone) {
  const char* a = "7FF0:00000001";
  const char* b = "7FF0:00000002";
  const char* c = "7FF0:00000003";
  const char* d = "7FF0:00000004";
  // Not read yet: no footprint, so not on the strip.
  TestAccess::set_fixtures(*model, {patched(a, 1, 8), patched(b, 0, 0), patched(c, 40, 8), patched(d, 60, 8)});
  UniverseReportView report(UniverseReportView::Models::of(*model), {});
  report.set_line(std::nullopt);
  report.show();
  settle();
  const auto three = all<QPushButton>(report, "legendRow");
  ASSERT_EQ(three.size(), 3u);
  TestAccess::set_fixtures(*model, {patched(a, 1, 8), patched(b, 20, 8), patched(c, 40, 8), patched(d, 60, 8)});
  settle();
  const auto four = all<QPushButton>(report, "legendRow");
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(kept(three, four), 3u) << "the rows after the unit read stay";
  QStringList ranges;
  for (QLabel* range : report.findChildren<QLabel*>(QStringLiteral("legendRange"))) ranges << range->text();
  ranges.sort();
  EXPECT_EQ(ranges.join(QLatin1Char(' ')).toStdString(), "001\u2013008 020\u2013027 040\u2013047 060\u2013067");
  // In their order on the line.
  const QList<QPushButton*> in_order =
      report.findChild<AddressLegend*>()->findChild<QWidget*>(QStringLiteral("legendRows"))->findChildren<QPushButton*>(
          QStringLiteral("legendRow"), Qt::FindDirectChildrenOnly);
  std::vector<int> tops;
  for (QPushButton* row : in_order) tops.push_back(row->y());
  std::vector<int> sorted = tops;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(tops.size(), 4u);
  std::vector<QString> by_height;
  for (int top : sorted)
    for (QPushButton* row : in_order)
      if (row->y() == top) by_height.push_back(row->findChild<QLabel*>(QStringLiteral("legendRange"))->text());
  EXPECT_EQ(by_height, (std::vector<QString>{QStringLiteral("001\u2013008"), QStringLiteral("020\u2013027"),
                                             QStringLiteral("040\u2013047"), QStringLiteral("060\u2013067")}));
  // The rows after it moved a place: their swatches take the other shade, the lighter at odd places.
  const QColor accent = report.palette().color(QPalette::Highlight);
  for (std::size_t place = 0; place < sorted.size(); ++place)
    for (QPushButton* row : in_order)
      if (row->y() == sorted[place]) {
        const QColor shade = row->findChild<QWidget*>(QStringLiteral("swatch"))->property("colour").value<QColor>();
        EXPECT_EQ(shade.rgb(), accent.rgb()) << place;
        EXPECT_NEAR(shade.alphaF(), place % 2 == 1 ? 0.55 : 1.0, 0.01) << place;
      }
}

// A crowded line's findings: only the first rows are made, the room of the
// others below them; scrolled to the end, more come a slice a turn, never
// all in one, until every one of them is there.
TEST_F(UniverseReportInPlaceTest, ACrowdedLineMakesTheRowsInSightASliceAtATime) {
  TestAccess::set_fixtures(*model, {patched("7FF0:00000001", 1, 8), patched("7FF0:00000002", 1, 8)});
  std::vector<findings::line::LineFinding> many;
  for (int n = 0; n < 1000; ++n) many.push_back(said(("clash " + std::to_string(n)).c_str()));
  TestAccess::set_line_findings(model->watch_model(), many);
  UniverseReportView report(UniverseReportView::Models::of(*model), {});
  report.resize(700, 600);
  report.set_line(std::nullopt);
  report.show();
  settle();
  const auto rows = [&] { return report.findChildren<QWidget*>(QStringLiteral("findingRow")).size(); };
  const qsizetype first = rows();
  EXPECT_GT(first, 10);
  EXPECT_LT(first, 200) << "only the rows in sight and a slice more";
  QWidget* further = report.findChild<QWidget*>(QStringLiteral("findingsFurther"));
  ASSERT_TRUE(further);
  EXPECT_TRUE(further->isVisibleTo(&report));
  EXPECT_GT(further->height(), 1000 * 8) << "the room of the rows not made yet";
  QWidget* patch = report.findChild<QWidget*>(QStringLiteral("patchSection"));
  ASSERT_TRUE(patch);
  EXPECT_GT(patch->y(), further->y()) << "the patch is below them, where it will be";

  // Scrolled to the end: a slice a turn.
  report.verticalScrollBar()->setValue(report.verticalScrollBar()->maximum());
  QApplication::processEvents();
  const qsizetype next = rows();
  EXPECT_GT(next, first);
  EXPECT_LT(next - first, 200);
  for (int turn = 0; turn < 2000 && rows() < 1000; ++turn) {
    report.verticalScrollBar()->setValue(report.verticalScrollBar()->maximum());
    QApplication::processEvents();
  }
  EXPECT_EQ(rows(), 1000);
  EXPECT_FALSE(further->isVisibleTo(&report));
  QStringList last;
  for (QWidget* text : report.findChildren<QWidget*>(QStringLiteral("findingText")))
    if (auto* label = qobject_cast<QLabel*>(text)) last << label->text();
  EXPECT_TRUE(last.contains(QStringLiteral("clash 999")));
  // Each row made in sight laid the page out again, and each pass asks the
  // room's height at more than one width: a finding's height was worked out
  // a few times (once per width asked), not at every pass (about 180 times a
  // slice, a million in all).
  EXPECT_LE(static_cast<FindingsRoom*>(further)->measured(), 1000u * 10) << "heights worked out again at every pass";
}

// A rig's read lands a unit a turn: on the window's pace the report follows
// once a frame, with every change landed by then, and shows the last once
// its spacing is out; nothing waits after it.
TEST_F(UniverseReportInPlaceTest, APacedReportFollowsARunOfChangesOnceAFrame) {
  FakeRefreshPace pace;
  std::vector<Fixture> units;
  for (int i = 0; i < 10; ++i) units.push_back(patched("7FF0:0000000" + std::to_string(i), static_cast<std::uint16_t>(1 + 10 * i), 8));
  TestAccess::set_fixtures(*model, {units.front()});
  UniverseReportView report(UniverseReportView::Models::of(*model), {});
  report.set_pace(&pace);
  report.set_line(std::nullopt);
  report.show();
  settle();
  pace.advance(std::chrono::milliseconds(100));
  const auto legend_rows = [&] { return all<QPushButton>(report, "legendRow").size(); };
  ASSERT_EQ(legend_rows(), 1u);
  const auto add = [&](std::size_t count) {
    TestAccess::set_fixtures(*model, {units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count)});
    settle();
  };
  add(2);
  EXPECT_EQ(legend_rows(), 2u) << "the first change of a quiet spell, in the next turn";
  for (std::size_t count = 3; count <= units.size(); ++count) {
    pace.advance(std::chrono::milliseconds(2));
    if (count == units.size()) {
      EXPECT_EQ(legend_rows(), count - 1) << "laid out 16 ms after the first, with the changes landed by then";
    }
    add(count);
    EXPECT_LT(legend_rows(), count) << count << ": waits out the frame";
  }
  pace.advance(std::chrono::milliseconds(16));
  EXPECT_EQ(legend_rows(), units.size());
  EXPECT_EQ(pace.waiting(), 0u);
}

// Reads taken in where they land (a unit read, read again, its reading
// gone, an identity read, the list set anew, another line shown and back):
// the strip draws, and the counts say, what a report made anew shows.
TEST_F(UniverseReportInPlaceTest, ReadsTakenInPlaceShowWhatAReportMadeAnewShows) {
  const auto uid_of = [](int n) {
    char text[16];
    std::snprintf(text, sizeof text, "7FF0:%08X", static_cast<unsigned>(n));
    return std::string(text);
  };
  const auto shown = [](UniverseReportView& report) {
    auto* strip = report.findChild<AddressStrip*>();
    auto* counts = report.findChild<QLabel*>(QStringLiteral("reportCounts"));
    return std::make_pair(strip ? strip->grab().toImage() : QImage(), counts ? counts->text() : QString());
  };
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    std::vector<Fixture> units;
    for (int n = 1; n <= 24; ++n)
      units.push_back(pick(2) == 0 ? patched(uid_of(n), static_cast<std::uint16_t>(1 + pick(500)), 8)
                                   : Fixture{uid_of(n), std::nullopt, std::nullopt});
    TestAccess::set_fixtures(*model, units);
    TestAccess::set_snapshots(model->readings(), {});
    UniverseReportView report(UniverseReportView::Models::of(*model), {});
    report.resize(700, 900);
    report.set_line(std::nullopt);
    report.show();
    settle();
    for (int turn = 0; turn < 60; ++turn) {
      SCOPED_TRACE("turn " + std::to_string(turn));
      for (int changes = 1 + pick(3); changes > 0; --changes) {
        const std::string uid = uid_of(1 + pick(26));  // now and then one not listed
        switch (pick(8)) {
          case 0:
          case 1:
          case 2: {  // a read: its place on the line may change
            auto snapshot = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
            snapshot->config.start_address = static_cast<std::uint16_t>(1 + pick(520));
            snapshot->config.footprint = static_cast<std::uint16_t>(pick(30));
            TestAccess::set_snapshot(model->readings(), uid, snapshot);
            break;
          }
          case 3: {  // the readings set whole, one of them gone
            appmodel::SnapshotsByUid all = model->readings().snapshots();
            if (!all.empty()) all.erase(std::next(all.begin(), pick(static_cast<int>(all.size()))));
            TestAccess::set_snapshots(model->readings(), all);
            break;
          }
          case 4: {  // an identity read first
            rdm::DeviceIdentity identity;
            identity.uid = rdm::Uid::parse(uid).value();
            identity.info.dmx_start_address = static_cast<std::uint16_t>(1 + pick(500));
            identity.info.dmx_footprint = 8;
            TestAccess::set_fixture_identity(*model, uid, identity);
            break;
          }
          case 5: {  // the list set anew: a unit gone, the rest reordered
            std::vector<Fixture> now = model->fixtures();
            if (pick(2) == 0 && !now.empty()) now.erase(now.begin() + pick(static_cast<int>(now.size())));
            std::shuffle(now.begin(), now.end(), random);
            TestAccess::set_fixtures(*model, now);
            break;
          }
          case 6:  // another line shown a while, then this one again
            report.set_line(std::uint16_t{7});
            settle();
            report.set_line(std::nullopt);
            break;
          default:  // read again alike
            if (const auto found = model->readings().snapshots().find(uid); found != model->readings().snapshots().end())
              TestAccess::set_snapshot(model->readings(), uid, std::make_shared<findings::snapshot::DiagnosticSnapshot>(*found->second));
            break;
        }
      }
      settle();
      UniverseReportView anew(UniverseReportView::Models::of(*model), {});
      anew.resize(700, 900);
      anew.set_line(std::nullopt);
      anew.show();
      settle();
      const auto [strip, counts] = shown(report);
      const auto [strip_anew, counts_anew] = shown(anew);
      ASSERT_FALSE(strip.isNull());
      ASSERT_EQ(counts.toStdString(), counts_anew.toStdString());
      ASSERT_TRUE(strip == strip_anew) << "the strip drawn otherwise";
    }
  }
}

}  // namespace universe_report_in_place_test
}  // namespace veltrix::ui
