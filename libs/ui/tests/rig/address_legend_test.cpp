// The address legend of a crowded line: only its first rows have widgets,
// more a slice at a time as asked, the room of the others below them; told
// the units again, in any change, the rows made stand as those of a legend
// made anew over the same units, every one of them kept that still shows
// the same.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "fake_line_fixture.hpp"
#include "patched_unit.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/rig/address_legend.hpp"
#include "veltrix/ui/rig/address_strip.hpp"

namespace veltrix::ui {
namespace address_legend_test {

using appmodel::Fixture;
using appmodel::TestAccess;

// A unit patched at `address` for `footprint` slots; none of them: not on the strip.
constexpr auto unit = testing_rig::patched_unit;

// The made rows in the order their column lays them out.
std::vector<QPushButton*> rows_in_order(const AddressLegend& legend) {
  std::vector<QPushButton*> rows;
  const QLayout* column = legend.findChild<QWidget*>(QStringLiteral("legendRows"))->layout();
  for (int at = 0; at < column->count(); ++at)
    if (auto* row = qobject_cast<QPushButton*>(column->itemAt(at)->widget()))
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

// A thousand units of one slot each, over the universe twice.
std::vector<Fixture> thousand_units() {
  std::vector<Fixture> units;
  for (int i = 0; i < 1000; ++i) units.push_back(unit(i + 1, static_cast<std::uint16_t>(1 + i % 512), 1));
  return units;
}

class AddressLegendTest : public appmodel::FakeLineFixture {
 protected:
  // A legend over `units` in `area`, 600 px wide, shown and laid out.
  AddressLegend* shown_in(QScrollArea& area, const std::vector<Fixture>& units, const OnPurpose& on_purpose,
                          int height = 400) {
    area.setWidgetResizable(true);
    auto* legend = new AddressLegend(model->watch_model(), model->readings(), units, on_purpose, {});
    area.setWidget(legend);
    area.resize(600, height);
    area.show();
    QApplication::processEvents();
    return legend;
  }
};

TEST_F(AddressLegendTest, ACrowdedLegendMakesItsFirstRowsAndTheRestAsAsked) {
  std::vector<Fixture> units;
  for (int i = 0; i < 150; ++i) units.push_back(unit(i + 1, static_cast<std::uint16_t>(1 + 3 * i), 3));
  const OnPurpose none = [](const std::vector<int>&) { return false; };
  AddressLegend legend(model->watch_model(), model->readings(), units, none, {});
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
  AddressLegend legend(model->watch_model(), model->readings(), units, none,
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
    AddressLegend legend(model->watch_model(), model->readings(), units, purpose, {});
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
      AddressLegend fresh(model->watch_model(), model->readings(), units, purpose, {});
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

// The looks a legend keeps stand as every look worked out anew. Seeded:
// units read anew (their rows move), read again with only another note
// (DEVICE_INFO's footprint), given other names, unread, come, gone, told
// twice, reordered, sharing slots on purpose or not; the legend scrolled,
// resized and asked for more rows between. After each change, told the
// units and drawn: every look it keeps is the one worked out anew from the
// units as they are, each made row shows it, and what shows of the legend
// is, pixel for pixel, what a legend made anew over the same units with as
// many rows made shows.
TEST_F(AddressLegendTest, LooksKeptStandAsEveryLookWorkedOutAnew) {
  for (const std::uint32_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    appmodel::SnapshotsByUid readings;
    // Read at `address` for `footprint` slots; placed by a personality's six when `device_info` differs.
    const auto read = [&](const Fixture& unit, int address, int device_info) {
      auto snapshot = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
      snapshot->uid = rdm::Uid::parse(unit.uid).value();
      snapshot->config.start_address = static_cast<std::uint16_t>(address);
      snapshot->config.footprint = static_cast<std::uint16_t>(device_info);
      if (device_info != 6) snapshot->config.personality_footprint = 6;
      readings[unit.uid] = snapshot;
    };
    std::vector<Fixture> units;
    for (int i = 0; i < 200; ++i) {
      units.push_back(unit(i + 1, static_cast<std::uint16_t>(1 + 5 * (i % 100)), 4));
      if (i % 3 == 0) read(units.back(), 1 + 7 * (i % 70), 6 + i % 3);
    }
    TestAccess::set_snapshots(model->readings(), readings);
    std::set<int> on_purpose_first;
    const OnPurpose purpose = [&](const std::vector<int>& positions) {
      return !positions.empty() && on_purpose_first.contains(positions.front());
    };
    QScrollArea area;
    AddressLegend* legend = shown_in(area, units, purpose, 500);
    int compared = 0, turns = 0;
    for (int turn = 0; turn < 70; ++turn, ++turns) {
      SCOPED_TRACE(turn);
      const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(units.size())));
      switch (pick(13)) {
        case 0:  // read anew elsewhere: its range moves
          read(units[at], 1 + pick(500), 6 + pick(3));
          break;
        case 1:  // read again alike but for DEVICE_INFO's footprint: its note alone changes
          if (const auto found = readings.find(units[at].uid); found != readings.end())
            read(units[at], found->second->config.start_address, found->second->config.footprint == 7 ? 8 : 7);
          break;
        case 2: {  // another name
          rdm::DeviceIdentity identity = *units[at].identity;
          identity.model_description = rdm::pid::text::Text{"Spot " + std::to_string(turn), std::nullopt};
          units[at].identity = identity;
          break;
        }
        case 3:  // unread: no footprint, its reading gone
          units[at] = unit(static_cast<int>(units[at].identity->uid.device_id), 0, 0);
          readings.erase(units[at].uid);
          break;
        case 4:
          units.insert(units.begin() + static_cast<std::ptrdiff_t>(at),
                       unit(300 + turn, static_cast<std::uint16_t>(1 + pick(500)), static_cast<std::uint16_t>(1 + pick(8))));
          break;
        case 5:
          if (units.size() > 1) units.erase(units.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 6:  // told twice
          units.insert(units.begin() + pick(static_cast<int>(units.size())), units[at]);
          break;
        case 7: {  // a run of rows reordered
          const std::size_t end = std::min(units.size(), at + 1 + static_cast<std::size_t>(pick(40)));
          std::shuffle(units.begin() + static_cast<std::ptrdiff_t>(at), units.begin() + static_cast<std::ptrdiff_t>(end),
                       random);
          break;
        }
        case 8:
          if (on_purpose_first.contains(static_cast<int>(at)))
            on_purpose_first.erase(static_cast<int>(at));
          else
            on_purpose_first.insert(static_cast<int>(at));
          break;
        case 9:
          legend->want_more();
          break;
        case 10:
          area.verticalScrollBar()->setValue(pick(area.verticalScrollBar()->maximum() + 1));
          break;
        case 11:
          area.resize(300 + pick(600), 200 + pick(600));
          break;
        default:  // told again as they are
          break;
      }
      TestAccess::set_snapshots(model->readings(), readings);
      legend->set_units(units, purpose);
      // Laid out (the area sizes the legend in the turn after its column changes) and drawn.
      for (int settle = 0; settle < 3; ++settle) QApplication::processEvents();

      std::vector<UnitSpans> spans;
      for (const auto& each : units) spans.push_back(model->watch_model().patch(each));
      const std::vector<AddressLegend::Look> whole =
          AddressLegend::every_look(model->watch_model(), units, spans, AddressStrip::claims(spans), purpose);
      ASSERT_EQ(legend->rows_on_strip(), whole.size());
      for (std::size_t row = 0; row < whole.size(); ++row)
        if (const auto kept = legend->look_kept(row)) {
          EXPECT_EQ(*kept, whole[row]) << "row " << row << " " << whole[row].uid << ": "
                                       << kept->title.toStdString() << " | " << kept->note.toStdString();
        } else {
          EXPECT_GE(row, legend->rows_made()) << "a made row keeps its look";
        }
      const std::vector<QString> shown = rows_shown(*legend);
      ASSERT_EQ(shown.size(), legend->rows_made());
      for (std::size_t row = 0; row < shown.size(); ++row)
        EXPECT_TRUE(shown[row].startsWith(whole[row].range + QLatin1Char('|') + whole[row].note + QLatin1Char('|') +
                                          whole[row].title + QLatin1Char('|')))
            << "made row " << row << ": " << shown[row].toStdString();

      // What shows, as a legend made anew with as many rows made shows it.
      AddressLegend fresh(model->watch_model(), model->readings(), units, purpose, {});
      while (fresh.rows_made() < legend->rows_made() && !fresh.further()->isHidden()) {
        fresh.want_more();
        fresh.set_units(units, purpose);
      }
      if (fresh.rows_made() != legend->rows_made()) continue;
      fresh.resize(legend->size());
      fresh.show();
      for (int settle = 0; settle < 3; ++settle) QApplication::processEvents();
      ASSERT_EQ(fresh.size(), legend->size());
      const QRect seen = legend->visibleRegion().boundingRect();
      if (seen.isEmpty()) continue;
      ++compared;
      EXPECT_EQ(legend->grab(seen).toImage(), fresh.grab(seen).toImage())
          << "drawn otherwise at " << seen.y() << "-" << seen.bottom() << " of " << legend->height();
    }
    EXPECT_GT(compared, turns / 2) << "too few turns drawn alike to compare";
  }
}

// A refresh works out the looks of the rows that changed and show, not of
// every row: a thousand units, the legend in sight at its top, then
// scrolled down the rows not made yet, told again as they are, and with
// one unit read anew elsewhere.
TEST_F(AddressLegendTest, ARefreshWorksOutOnlyTheLooksOfRowsChangedAndShown) {
  std::vector<Fixture> units = thousand_units();
  const OnPurpose none = [](const std::vector<int>&) { return false; };
  QScrollArea area;
  AddressLegend* legend = shown_in(area, units, none);
  const std::size_t made = legend->rows_made();
  ASSERT_EQ(made, AddressLegend::kFirstRows);
  EXPECT_EQ(legend->looks_worked_out(), made) << "the rows made, and no more";
  const std::vector<QPushButton*> rows = rows_in_order(*legend);
  const int pitch = rows[1]->y() - rows[0]->y();
  ASSERT_GT(pitch, 0);
  const std::size_t in_sight = static_cast<std::size_t>(area.viewport()->height() / pitch + 2);

  // Scrolled to the middle of the rows not made: those in sight are worked out as they are drawn.
  std::size_t before = legend->looks_worked_out();
  area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
  QApplication::processEvents();
  const std::size_t drawn = legend->looks_worked_out() - before;
  EXPECT_GT(drawn, 0u);
  EXPECT_LE(drawn, in_sight);
  // Told again as they are: none.
  before = legend->looks_worked_out();
  legend->set_units(units, none);
  QApplication::processEvents();
  EXPECT_EQ(legend->looks_worked_out(), before);
  // One unit read anew out of sight, its row moved from the top rows to the
  // end: it and the rows that moved into sight, no more.
  before = legend->looks_worked_out();
  Fixture moved = units[3];
  moved.identity->info.dmx_start_address = 512;
  units.erase(units.begin() + 3);
  units.push_back(moved);
  legend->set_units(units, none);
  QApplication::processEvents();
  EXPECT_LE(legend->looks_worked_out() - before, 1 + in_sight);
  for (std::size_t row = 0; row < legend->rows_on_strip(); ++row) {
    if (const auto kept = legend->look_kept(row)) {
      EXPECT_EQ(kept->uid, units[row].uid) << row;
    }
  }
}

// Of a thousand rows made, only those in sight of the scroll area (and a
// screen more each way) are shown, in any scroll, width, height or change
// of the units: every row that reaches into the viewport shows, as many as
// three screens hold at the most, and what shows is drawn as a legend made
// anew with every row shown draws it.
TEST_F(AddressLegendTest, OnlyTheMadeRowsInSightAreShown) {
  std::vector<Fixture> units = thousand_units();
  const OnPurpose none = [](const std::vector<int>&) { return false; };
  QScrollArea area;
  AddressLegend* legend = shown_in(area, units, none);
  while (!legend->further()->isHidden()) {
    legend->want_more();
    legend->set_units(units, none);
  }
  QApplication::processEvents();
  std::mt19937 random(5);
  const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  for (int turn = 0; turn < 12; ++turn) {
    SCOPED_TRACE(turn);
    switch (turn % 3) {
      case 0:  // scrolled anywhere, then another size
        area.verticalScrollBar()->setValue(pick(area.verticalScrollBar()->maximum() + 1));
        area.resize(300 + pick(500), 200 + pick(500));
        break;
      case 1: {  // a unit read anew elsewhere: its row moves, those between move by one
        const std::size_t from = static_cast<std::size_t>(pick(static_cast<int>(units.size())));
        const Fixture moved = units[from];
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(from));
        units.insert(units.begin() + pick(static_cast<int>(units.size())), moved);
        legend->set_units(units, none);
        break;
      }
      default:  // the scroll bar dragged to its end
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        break;
    }
    QApplication::processEvents();
    const QRect view(legend->mapFrom(area.viewport(), QPoint(0, 0)), area.viewport()->size());
    const std::vector<QPushButton*> rows = rows_in_order(*legend);
    ASSERT_EQ(rows.size(), units.size());
    const int pitch = rows[1]->y() - rows[0]->y();
    ASSERT_GT(pitch, 0);
    int shown = 0;
    for (std::size_t at = 0; at < rows.size(); ++at) {
      const QRect row(rows[at]->mapTo(legend, QPoint(0, 0)), rows[at]->size());
      if (row.intersects(view)) {
        EXPECT_FALSE(rows[at]->isHidden()) << "row " << at << " in sight, hidden";
      }
      shown += rows[at]->isHidden() ? 0 : 1;
    }
    EXPECT_LE(shown, 3 * view.height() / pitch + 3) << "rows shown out of sight";
    // Drawn as where every row shows.
    AddressLegend fresh(model->watch_model(), model->readings(), units, none, {});
    while (!fresh.further()->isHidden()) {
      fresh.want_more();
      fresh.set_units(units, none);
    }
    fresh.resize(legend->size());
    fresh.show();
    QApplication::processEvents();
    const QRect seen = view.intersected(legend->rect());
    EXPECT_EQ(legend->grab(seen).toImage(), fresh.grab(seen).toImage()) << "drawn otherwise at " << seen.y();
  }
}

}  // namespace address_legend_test
}  // namespace veltrix::ui
