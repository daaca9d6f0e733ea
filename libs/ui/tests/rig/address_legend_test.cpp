// The address legend of a crowded line: only its first rows have widgets,
// more a slice at a time as asked, the room of the others below them; told
// the units again, in any change, the rows made stand as those of a legend
// made anew over the same units, every one of them kept that still shows
// the same.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "fake_line_fixture.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/rig/address_legend.hpp"

namespace veltrix::ui {
namespace address_legend_test {

using appmodel::Fixture;
using appmodel::TestAccess;

// A unit patched at `address` for `footprint` slots; none of them: not on the strip.
Fixture unit(int number, std::uint16_t address, std::uint16_t footprint) {
  char uid[16];
  std::snprintf(uid, sizeof uid, "7FF0:%08X", number);
  rdm::DeviceIdentity identity;
  identity.uid = rdm::Uid::parse(uid).value();
  identity.info.dmx_start_address = address;
  identity.info.dmx_footprint = footprint;
  return Fixture{uid, identity, std::nullopt};
}

// The made rows in the order the column lays them out.
std::vector<QPushButton*> rows_in_order(const AddressLegend& legend) {
  std::vector<QPushButton*> rows;
  for (int at = 0; at < legend.layout()->count(); ++at)
    if (auto* row = qobject_cast<QPushButton*>(legend.layout()->itemAt(at)->widget()))
      if (row->objectName() == QStringLiteral("legendRow")) rows.push_back(row);
  return rows;
}

// What each made row shows, in turn: its range, note, title, words and swatch colour.
std::vector<QString> rows_shown(const AddressLegend& legend) {
  std::vector<QString> shown;
  for (const QPushButton* row : rows_in_order(legend)) {
    const auto* range = row->findChild<QLabel*>(QStringLiteral("legendRange"));
    const auto* title = row->findChild<QLabel*>(QStringLiteral("legendTitle"));
    const auto* note = row->findChild<QLabel*>(QStringLiteral("legendNote"));
    const auto* swatch = row->findChild<QWidget*>(QStringLiteral("swatch"));
    shown.push_back(range->text() + QLatin1Char('|') + range->toolTip() + QLatin1Char('|') + title->text() +
                    QLatin1Char('|') + (note ? note->text() : QString()) + QLatin1Char('|') +
                    swatch->property("colour").value<QColor>().name(QColor::HexArgb));
  }
  return shown;
}

class AddressLegendTest : public appmodel::FakeLineFixture {};

TEST_F(AddressLegendTest, ACrowdedLegendMakesItsFirstRowsAndTheRestAsAsked) {
  std::vector<Fixture> units;
  for (int i = 0; i < 150; ++i) units.push_back(unit(i + 1, static_cast<std::uint16_t>(1 + 3 * i), 3));
  const OnPurpose none = [](const std::vector<int>&) { return false; };
  AddressLegend legend(model->watch_model(), units, none, {});
  legend.resize(400, 4000);
  legend.show();
  QApplication::processEvents();
  EXPECT_EQ(legend.rows_made(), AddressLegend::kFirstRows);
  EXPECT_EQ(rows_shown(legend).size(), AddressLegend::kFirstRows);
  ASSERT_FALSE(legend.further()->isHidden());
  const int row_height = rows_in_order(legend).front()->sizeHint().height();
  ASSERT_GT(row_height, 0);
  EXPECT_GE(legend.further()->height(), static_cast<int>(150 - AddressLegend::kFirstRows) * row_height)
      << "the room of the rows not made";

  // A unit read among the rows made makes its row alone (the last made
  // goes below them); one read below them makes none; both gone, the rows
  // stand again as they were, the one that went below made again.
  const std::vector<QPushButton*> first = rows_in_order(legend);
  units.insert(units.begin() + 10, unit(500, 460, 1));
  legend.set_units(units, none);
  std::vector<QPushButton*> now = rows_in_order(legend);
  ASSERT_EQ(now.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 10, now.begin()));
  EXPECT_TRUE(std::equal(first.begin() + 10, first.end() - 1, now.begin() + 11));
  units.insert(units.begin() + 100, unit(501, 470, 1));
  legend.set_units(units, none);
  EXPECT_EQ(rows_in_order(legend), now);
  units.erase(units.begin() + 100);
  units.erase(units.begin() + 10);
  legend.set_units(units, none);
  now = rows_in_order(legend);
  ASSERT_EQ(now.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end() - 1, now.begin()));

  legend.want_more();
  EXPECT_EQ(legend.rows_made(), AddressLegend::kFirstRows) << "made at the next set_units";
  legend.set_units(units, none);
  EXPECT_EQ(legend.rows_made(), AddressLegend::kFirstRows + AddressLegend::kMoreRows);
  // A unit not read yet is named below the rows once they are all made.
  units.push_back(unit(502, 0, 0));
  legend.set_units(units, none);
  const auto* off = legend.findChild<QLabel*>(QStringLiteral("notOnStrip"));
  EXPECT_TRUE(off->isHidden()) << "below rows not made";
  legend.want_more();
  legend.set_units(units, none);
  EXPECT_EQ(legend.rows_made(), units.size() - 1);
  EXPECT_TRUE(legend.further()->isHidden());
  EXPECT_FALSE(off->isHidden());
  EXPECT_TRUE(off->text().endsWith(QString::fromStdString(units.back().title())));
  units.pop_back();
  legend.set_units(units, none);
  EXPECT_TRUE(off->isHidden());
  // In the column's order, as the units come.
  const std::vector<QPushButton*> in_order = rows_in_order(legend);
  ASSERT_EQ(in_order.size(), units.size());
  for (std::size_t at = 0; at < units.size(); ++at)
    EXPECT_EQ(in_order[at]->findChild<QLabel*>(QStringLiteral("legendTitle"))->text(),
              QString::fromStdString(units[at].title()));
}

// The rows not made yet stand drawn where their rows will stand, as they
// will show (a row scrolled into sight is there at once, not a blank room
// waiting for the next slice), and a click on one selects its unit; made,
// the legend is as high as before (the scroll bar does not jump).
TEST_F(AddressLegendTest, TheRowsNotMadeYetAreDrawnWhereTheirRowsWillStand) {
  std::vector<Fixture> units;
  for (int i = 0; i < 130; ++i) units.push_back(unit(i + 1, static_cast<std::uint16_t>(1 + 3 * i), 3));
  // Two of the rows not made share a slot, and say so.
  units[70] = unit(71, units[69].identity->info.dmx_start_address, 3);
  const OnPurpose none = [](const std::vector<int>&) { return false; };
  std::vector<std::string> selected;
  AddressLegend legend(model->watch_model(), units, none,
                       [&](const std::string& uid) { selected.push_back(uid); });
  legend.resize(720, legend.sizeHint().height());
  legend.show();
  QApplication::processEvents();
  ASSERT_EQ(legend.rows_made(), AddressLegend::kFirstRows);
  const int height = legend.sizeHint().height();
  const QImage before = legend.grab().toImage();
  // A click on the third row not made yet.
  const std::vector<QPushButton*> made = rows_in_order(legend);
  const int pitch = made[1]->y() - made[0]->y();
  ASSERT_GT(pitch, 0);
  QWidget* further = legend.further();
  QTest::mouseClick(further, Qt::LeftButton, {}, QPoint(30, 2 * pitch + pitch / 2));
  EXPECT_EQ(selected, std::vector<std::string>{units[AddressLegend::kFirstRows + 2].uid});
  QTest::mouseClick(further, Qt::LeftButton, {}, QPoint(30, further->height() + 5));

  for (int more = 0; more < 3 && !further->isHidden(); ++more) {
    legend.want_more();
    legend.set_units(units, none);
  }
  ASSERT_TRUE(further->isHidden());
  legend.resize(720, legend.sizeHint().height());
  QApplication::processEvents();
  EXPECT_EQ(legend.sizeHint().height(), height) << "the room was not as high as the rows";
  const QImage after = legend.grab().toImage();
  ASSERT_EQ(after.size(), before.size());
  // Each row that was drawn shows as its widgets show it, pixel for pixel.
  const std::vector<QPushButton*> rows = rows_in_order(legend);
  for (std::size_t at = AddressLegend::kFirstRows; at < rows.size(); ++at) {
    SCOPED_TRACE(at);
    const QRect row = rows[at]->geometry();
    EXPECT_EQ(before.copy(row), after.copy(row)) << "row " << at << " at " << row.y();
  }
}

// Seeded: units read, unread, patched elsewhere, come and gone, sharing
// slots or not, asked for more rows now and then; after each change the
// rows made show what a legend made anew shows in its first rows, at least
// as many as were made at first, and the rows after the last made take the
// room below.
TEST_F(AddressLegendTest, RowsChangedInPlaceStandAsALegendMadeAnew) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    std::vector<Fixture> units;
    for (int i = 0; i < 90; ++i) units.push_back(unit(i + 1, static_cast<std::uint16_t>(1 + 4 * i), 4));
    std::set<int> on_purpose_first;  // the first claimants whose shared slots are on purpose
    const OnPurpose purpose = [&](const std::vector<int>& positions) {
      return !positions.empty() && on_purpose_first.contains(positions.front());
    };
    AddressLegend legend(model->watch_model(), units, purpose, {});
    for (int turn = 0; turn < 60; ++turn) {
      SCOPED_TRACE(turn);
      const int what = pick(10);
      const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(units.size())));
      if (what < 3) {
        // Not read yet (no footprint), or read again elsewhere.
        units[at] = unit(100 + turn, pick(2) == 0 ? 0 : static_cast<std::uint16_t>(1 + pick(500)), 4);
      } else if (what < 5) {
        units.insert(units.begin() + static_cast<std::ptrdiff_t>(at),
                     unit(200 + turn, static_cast<std::uint16_t>(1 + pick(500)), static_cast<std::uint16_t>(1 + pick(8))));
      } else if (what < 7 && units.size() > 1) {
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (what < 8) {
        on_purpose_first.insert(pick(static_cast<int>(units.size())));
      } else if (what < 9) {
        legend.want_more();
      } else {
        std::shuffle(units.begin(), units.end(), random);
      }
      legend.set_units(units, purpose);
      // Made anew with every row.
      AddressLegend fresh(model->watch_model(), units, purpose, {});
      for (std::size_t more = 0; more <= units.size() / AddressLegend::kMoreRows && !fresh.further()->isHidden(); ++more) {
        fresh.want_more();
        fresh.set_units(units, purpose);
      }
      ASSERT_TRUE(fresh.further()->isHidden()) << "every row made, asked often enough";
      const std::vector<QString> whole = rows_shown(fresh);
      const std::vector<QString> shown = rows_shown(legend);
      ASSERT_GE(shown.size(), std::min(whole.size(), AddressLegend::kFirstRows));
      ASSERT_LE(shown.size(), whole.size());
      EXPECT_EQ(shown, std::vector<QString>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(shown.size())));
      EXPECT_EQ(legend.further()->isHidden(), shown.size() == whole.size());
      // The line of the units not on the strip, once every row is made.
      const auto* off = legend.findChild<QLabel*>(QStringLiteral("notOnStrip"));
      const auto* fresh_off = fresh.findChild<QLabel*>(QStringLiteral("notOnStrip"));
      if (legend.further()->isHidden()) {
        EXPECT_EQ(off->isHidden(), fresh_off->isHidden());
        EXPECT_EQ(off->text(), fresh_off->text());
      } else {
        EXPECT_TRUE(off->isHidden());
      }
    }
  }
}

}  // namespace address_legend_test
}  // namespace veltrix::ui
