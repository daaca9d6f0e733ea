// The rig sheet: its cells and height as tables, the header's line, Copy,
// and the window living and dying with the model's sheet.

#include "veltrix/ui/rig/rig_sheet.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolTip>

#include "../toolbox/cut_cells.hpp"
#include "../toolbox/large_desktops.hpp"
#include "../toolbox/marks_in_look.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/toolbox/text_columns.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace rig_sheet_test {

tasks::rig::RigRow row(std::optional<std::uint16_t> address, std::optional<std::uint16_t> universe) {
  tasks::rig::RigRow r;
  r.uid = *rdm::Uid::parse("7FF0:00000001");
  r.dmx_address = address;
  if (universe) r.universe = rdm::PortAddress::from_value(*universe);
  return r;
}

// A rig as a line's monitor leaves it: long names and models, modes, hours,
// sensors out and notes.
appmodel::RigState monitored_rig() {
  appmodel::RigState state;
  for (int n = 0; n < 4; ++n) {
    auto r = row(static_cast<std::uint16_t>(1 + 40 * n), 1);
    r.uid = *rdm::Uid::parse(QStringLiteral("4D50:%1").arg(0x2A0001 + n, 8, 16, QLatin1Char('0')).toUpper().toStdString());
    r.label = n == 1 ? "Upstage wash, truss 3 left" : "Unit " + std::to_string(n + 1);
    r.model = "MAC Aura XB (Martin Professional)";
    r.personality_name = "Extended 16-bit";
    r.device_hours = 21907;
    r.sensors = 13;
    r.sensors_out = n == 2 ? 12 : 0;
    r.notes = "Fan speed below its normal range";
    state.rows.push_back(r);
  }
  return state;
}

// Whether every cell of column `c` shows at least its first four letters
// (or its whole text) at its column's width less `less` pixels, cut as the
// cell draws it.
bool first_letters_shown(const QTableWidget* table, int c, int less = 0) {
  for (int r = 0; r < table->rowCount(); ++r) {
    const QModelIndex cell = table->model()->index(r, c);
    const QString text = cell.data().toString();
    const QFontMetrics metrics(table->item(r, c)->font());
    // The text's margins as the style draws a cell (a size hint of a text
    // that wraps is its widest word's).
    const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    const int grid = table->showGrid() ? 1 : 0;  // the grid's line is drawn in the cell
    const QString shown = metrics.elidedText(text, Qt::ElideRight, table->columnWidth(c) - grid - less - margins);
    if (shown != text && !shown.startsWith(text.left(4).trimmed())) return false;
  }
  return true;
}

// The columns' widths, in the sheet as it stands.
std::vector<int> widths_of(const QTableWidget* table) {
  std::vector<int> widths;
  for (int c = 0; c < table->columnCount(); ++c) widths.push_back(table->columnWidth(c));
  return widths;
}

TEST(RigSheetCells, AddressSensorsAndHeight) {
  struct Address {
    std::optional<std::uint16_t> address, universe;
    QString text;
  };
  for (const Address& c : std::vector<Address>{{std::nullopt, 1, "—"},
                                               {1, std::nullopt, "1"},
                                               {1, 0, "0.001"},
                                               {7, 1, "1.007"},
                                               {480, 12, "12.480"}})
    EXPECT_EQ(rig_address(row(c.address, c.universe)), c.text) << c.text.toStdString();

  struct Sensors {
    std::size_t read, out;
    QString text;
  };
  for (const Sensors& c : std::vector<Sensors>{{0, 0, ""}, {5, 0, "5"}, {5, 2, "2 of 5 out"}}) {
    auto r = row(1, 1);
    r.sensors = c.read;
    r.sensors_out = c.out;
    EXPECT_EQ(rig_sensors(r), c.text) << c.text.toStdString();
  }
  // 28 a row under a 34 high header, never under two rows.
  for (const auto& [rows, height] : std::vector<std::pair<std::size_t, int>>{{0, 90}, {1, 90}, {2, 90}, {10, 314}})
    EXPECT_EQ(rig_table_height(rows, 28, 34), height) << rows;

  appmodel::RigState state;
  state.rows = {row(1, 1), row(2, 1)};
  EXPECT_EQ(rig_header(state, true), "2 units, by universe and then DMX address");
  EXPECT_EQ(rig_header(state, false), "2 units, in DMX address order");
  state.rows = {row(1, 1)};
  EXPECT_EQ(rig_header(state, false), "1 unit, in DMX address order");
  state.read_every = true;
  EXPECT_EQ(rig_header(state, false), "Every unit read just now, those left alone included");
}

class RigSheetTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
};

TEST_F(RigSheetTest, TheTableCopyAndTheUnitsLeftOut) {
  appmodel::RigState state;
  auto first = row(7, 1);
  first.label = "Stage left";
  first.model = "Par 64";
  first.personality = 3;
  first.device_hours = 1200;
  first.lifetime = {"device_hours"};
  first.sensors = 5;
  first.sensors_out = 2;
  first.notes = "Lamp hours high";
  auto second = row(std::nullopt, std::nullopt);
  second.uid = *rdm::Uid::parse("7FF0:00000002");
  second.personality_name = "16-bit";
  state.rows = {first, second};
  state.csv = "uid,address\n7FF0:00000001,1.007\n";
  appmodel::Fixture a, b, c;
  a.uid = "7FF0:000000A1";
  b.uid = "7FF0:000000A2";
  c.uid = "7FF0:000000A3";
  state.unreported = {a, b, c};
  appmodel::TestAccess::set_rig(model.rig_model(), state);
  RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
  sheet.show();
  auto* table = sheet.findChild<QTableWidget*>("rigTable");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 0)->text(), "1.007");
  EXPECT_EQ(table->item(0, 1)->text(), "Stage left");
  EXPECT_EQ(table->item(0, 4)->text(), "3");
  EXPECT_EQ(table->item(1, 4)->text(), "16-bit");
  EXPECT_FALSE(table->item(0, 5)->toolTip().isEmpty()) << "a lifetime count says so";
  EXPECT_TRUE(table->item(1, 5)->toolTip().isEmpty());
  EXPECT_EQ(table->item(0, 6)->text(), "2 of 5 out");
  EXPECT_EQ(table->item(1, 0)->text(), "—");
  EXPECT_EQ(table->maximumHeight(),
            2 * table->rowHeight(0) + table->horizontalHeader()->height() + 2 * table->frameWidth());
  const QString titles = QString::fromStdString(a.title()) + ", " + QString::fromStdString(b.title()) + ", and " +
                         QString::fromStdString(c.title());
  EXPECT_EQ(sheet.findChild<QLabel*>("unreported")->text(),
            "Not in the sheet, with no report this session: " + titles + ". Read Every Unit for Rig Sheet… reads them.");
  QTest::mouseClick(sheet.findChild<QPushButton*>("copyRig"), Qt::LeftButton);
  EXPECT_EQ(services.platform->copied, std::vector<QString>{QString::fromStdString(state.csv)});
}

// A rig of many units fills the window's height with its rows, not the
// table's default of a few rows over an empty foot; and a verdict's notes
// narrower than their column end in an ellipsis, whole in the tooltip
// (they had been cut mid-word at the column's edge).
TEST_F(RigSheetTest, ManyUnitsTakeTheWindowsHeightAndLongNotesEndInAnEllipsis) {
  appmodel::RigState state;
  for (int n = 0; n < 18; ++n) {
    auto r = row(static_cast<std::uint16_t>(1 + 12 * n), 1);
    r.uid = *rdm::Uid::parse(QStringLiteral("7FF0:%1").arg(n + 1, 8, 16, QLatin1Char('0')).toUpper().toStdString());
    if (n == 2) r.notes = "Tripped breaker on phase two, reset twice during the visit and again before it left";
    state.rows.push_back(r);
  }
  appmodel::TestAccess::set_rig(model.rig_model(), state);
  RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
  sheet.resize(860, 700);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  QCoreApplication::processEvents();
  auto* table = sheet.findChild<QTableWidget*>("rigTable");
  ASSERT_TRUE(table);
  EXPECT_GE(table->height(), std::min(table->maximumHeight(), 420)) << "rows hidden over an empty foot";
  auto* notes = table->cellWidget(2, 7)->findChild<ElidedLabel*>("verdictNotes");
  ASSERT_TRUE(notes) << "the notes cut themselves at the column's edge";
  ASSERT_LT(notes->width(), notes->fontMetrics().horizontalAdvance(notes->text()));
  EXPECT_TRUE(notes->shown_text().endsWith(QStringLiteral("…"))) << notes->shown_text().toStdString();
  EXPECT_EQ(notes->toolTip(), notes->text());
}

// At the largest text size the rows are as tall as a line of their text
// and its room, and the table is as tall as they are (the rows had kept
// their actual height under text twice as large); the window is as tall as
// that content asks, not twice its ideal 480 (one row had stood over two
// thirds of an empty window 960 high), and never below its minimum.
TEST_F(RigSheetTest, TheRowsGrowWithTheTextSizeAndTheWindowWithThem) {
  ScreenRoomForTests room(QRect(0, 0, 1920, 1080));
  for (const std::size_t rows : {std::size_t{1}, std::size_t{3}, std::size_t{24}}) {
    SCOPED_TRACE(rows);
    appmodel::RigState state;
    for (std::size_t n = 0; n < rows; ++n) {
      auto r = row(static_cast<std::uint16_t>(1 + 12 * n), 1);
      r.uid = *rdm::Uid::parse(QStringLiteral("7FF0:%1").arg(n + 1, 8, 16, QLatin1Char('0')).toUpper().toStdString());
      state.rows.push_back(r);
    }
    appmodel::TestAccess::set_rig(model.rig_model(), state);
    RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
    sheet.resize(1040, 480);
    sheet.setProperty("textScale", 2.0);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    auto* table = sheet.findChild<QTableWidget*>("rigTable");
    ASSERT_TRUE(table);
    const int line = QFontMetrics(table->item(0, 1)->font()).height();
    EXPECT_GE(table->rowHeight(0), line + line / 2);
    EXPECT_EQ(table->maximumHeight() - table->minimumHeight(),
              static_cast<int>(std::max<std::size_t>(2, rows) - 2) * table->rowHeight(0));
    const QWidget* content = sheet.findChild<QWidget*>("rigContent");
    ASSERT_TRUE(content);
    const int asked = content->layout()->sizeHint().height() - table->sizeHint().height() + table->maximumHeight();
    EXPECT_GE(sheet.height(), sheet.minimumHeight());
    EXPECT_LE(sheet.height(), std::max(480, asked) + 2) << "a window taller than its content";
    EXPECT_GE(sheet.height(), std::min(960, asked) - 2) << "rows out of sight below";
    if (asked <= 960) {
      EXPECT_EQ(table->height(), table->maximumHeight()) << "every row in view";
    }
  }
}

// The desktop's fonts a technician may take on while the sheet is open: a
// small and a large sans, and a face whose line is far taller than its size
// (a line of text is what a row holds, not the font's size).
struct TakenFont {
  const char* name;
  QFont font;
};
std::vector<TakenFont> taken_fonts() {
  return {{"DejaVu Sans 9", QFont(QStringLiteral("DejaVu Sans"), 9)},
          {"DejaVu Sans 16", QFont(QStringLiteral("DejaVu Sans"), 16)},
          {"DejaVu Math TeX Gyre 10", QFont(QStringLiteral("DejaVu Math TeX Gyre"), 10)}};
}

// A font taken on while the sheet is open, at the default and the largest
// text size, on a laptop's screen with its panel: each row is as tall as a
// line of its text with room above and below it, the table as tall as its
// rows, and the sheet's least height is as many lines of its text (or all
// the room there is) and the sheet stays whole on the screen (the rows had
// been 28 pixels beside the body's size, the least height 320 pixels, at
// every font).
TEST_F(RigSheetTest, TheRowsAndTheLeastHeightFollowAFontTakenOnWhileOpen) {
  const QRect laptop(0, 32, 1366, 736);
  ScreenRoomForTests room(laptop);
  appmodel::RigState state;
  for (int n = 0; n < 3; ++n) {
    auto r = row(static_cast<std::uint16_t>(1 + 40 * n), 1);
    r.uid = *rdm::Uid::parse(QStringLiteral("4D50:%1").arg(0x2A0001 + n, 8, 16, QLatin1Char('0')).toUpper().toStdString());
    r.sensors = 5;
    r.sensors_out = 1;
    state.rows.push_back(r);
  }
  appmodel::TestAccess::set_rig(model.rig_model(), state);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    const TextSizeRoot root(model.facts());
    RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
    keep_on_screen(&sheet, nullptr);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    std::optional<double> lines_high;
    for (const TakenFont& taken : taken_fonts()) {
      SCOPED_TRACE(taken.name);
      const testing_cells::DesktopFont desktop(taken.font);
      for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
      auto* table = sheet.findChild<QTableWidget*>("rigTable");
      ASSERT_TRUE(table);
      const int line = QFontMetrics(table->item(0, 1)->font()).height();
      EXPECT_GE(table->rowHeight(0), line + line / 2) << "a " << line << " px line";
      EXPECT_LE(table->rowHeight(0), 2 * line) << "a " << line << " px line";
      EXPECT_EQ(table->maximumHeight(), rig_table_height(3, table->rowHeight(0),
                                                         table->horizontalHeader()->height() + 2 * table->frameWidth()));
      EXPECT_LE(sheet.minimumHeight(), laptop.height()) << "a least height past the screen";
      if (sheet.minimumHeight() < laptop.height() - 60) {
        const double lines = static_cast<double>(sheet.minimumHeight()) / line;
        if (!lines_high) lines_high = lines;
        EXPECT_NEAR(lines, *lines_high, 1.0) << "a least height of " << sheet.minimumHeight() << " beside a " << line
                                              << " px line";
      }
      EXPECT_TRUE(laptop.contains(sheet.geometry())) << "the sheet past the screen";
    }
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }
}

// The sheet's caution and accent and the universe report's error, made in
// the light look and shown while the desktop goes dark and light again:
// each takes on the look (their colours taken once had kept the light's).
TEST_F(RigSheetTest, ItsCautionAndTheReportsErrorFollowALookTakenOnWhileOpen) {
  using marks_in_look::InLook;
  const marks_in_look::LookRestored restored;
  appmodel::RigState state;
  auto out = row(1, 1);
  out.sensors = 5;
  out.sensors_out = 2;
  state.rows = {out};
  appmodel::TestAccess::set_rig(model.rig_model(), state);
  appmodel::UniverseLine line;
  line.universe = 1;
  line.node = "Veltrix simulated node port 1";
  line.port_address = "0:0:1";
  line.error = "discovery timed out";
  appmodel::TestAccess::set_universes(model, {line});
  const PaletteColour fault = severity_mark(SeverityColour::Fault);
  const std::vector<marks_in_look::ViewInLook> views = {
      {"rig sheet",
       [this]() -> std::unique_ptr<QWidget> {
         return std::make_unique<RigSheet>(model.facts(), model.readings(), model.rig_model(), model.services());
       },
       {{InLook::Part::Item, QStringLiteral("rigTable"), severity_mark(SeverityColour::Caution), 1.0,
         QStringLiteral("0,6")},
        {InLook::Part::Symbol, QStringLiteral("tablecells"), palette_role(QPalette::Highlight)}}},
      {"universe report",
       [this]() -> std::unique_ptr<QWidget> {
         auto report = std::make_unique<UniverseReportView>(UniverseReportView::Models::of(model),
                                                            std::function<void(const QString&)>());
         report->resize(520, 700);
         report->set_line(1);
         return report;
       },
       {{InLook::Part::Symbol, QStringLiteral("exclamationmark.octagon.fill"), fault},
        {InLook::Part::Text, QStringLiteral("reportErrorText"), fault}}},
  };
  EXPECT_EQ(marks_in_look::views_out_of_looks(views, {false, true, false}), std::vector<std::string>{});
}

// A sheet lower than its content (a large text on a low screen): the content
// scrolls down, its table, captions and buttons each below the one before,
// where the squeezed layout had drawn the captions over the table.
TEST_F(RigSheetTest, ASheetLowerThanItsContentScrollsRatherThanDrawingItsPartsOverEachOther) {
  ScreenRoomForTests room(QRect(0, 32, 1280, 688));
  appmodel::RigState state;
  for (int n = 0; n < 3; ++n) {
    auto r = row(static_cast<std::uint16_t>(1 + 40 * n), 1);
    r.uid = *rdm::Uid::parse(QStringLiteral("4D50:%1").arg(0x2A0001 + n, 8, 16, QLatin1Char('0')).toUpper().toStdString());
    state.rows.push_back(r);
  }
  appmodel::TestAccess::set_rig(model.rig_model(), state);
  RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
  sheet.setProperty("textScale", 2.0);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  sheet.resize(1040, 320);
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  const QWidget* content = sheet.findChild<QWidget*>("rigContent");
  ASSERT_TRUE(content && content->layout());
  int bottom = 0;
  for (int i = 0; i < content->layout()->count(); ++i) {
    const QRect at = content->layout()->itemAt(i)->geometry();
    if (at.isEmpty()) continue;  // the stretch below the buttons
    EXPECT_GE(at.top(), bottom) << "part " << i << " drawn over the one above it";
    bottom = at.bottom() + 1;
  }
  EXPECT_GT(content->height(), sheet.height()) << "the content squeezed into the window";
}

// With a 12 pt desktop font of another family, every column is as wide as
// its head and its widest cell, and the room left goes to the unit, model
// and mode: none of them is cut while the address or the hours have room to
// spare (the stretching columns had been cut beside slack fixed ones). The
// verdict's notes may end in an ellipsis, whole in their tooltip.
TEST_F(RigSheetTest, ColumnsFollowTheirTextsInTheDesktopsFont) {
  const testing_cells::DesktopFont desktop(QFont(QStringLiteral("DejaVu Serif"), 12));
  const appmodel::RigState state = monitored_rig();
  appmodel::TestAccess::set_rig(model.rig_model(), state);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
    sheet.setProperty("textScale", scale);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    for (const int width : {1040, 1366, 1900}) {
      SCOPED_TRACE(width);
      sheet.resize(width, 700);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      auto* table = sheet.findChild<QTableWidget*>("rigTable");
      ASSERT_TRUE(table);
      EXPECT_EQ(testing_cells::cut_beside_slack(table, {7}).toStdString(), "");
      int least = 0;
      for (const int text : column_text_widths(table)) least += text;
      least -= column_text_widths(table)[7] - table->horizontalHeader()->sectionSizeHint(7);
      if (least <= table->viewport()->width()) {
        EXPECT_TRUE(testing_cells::cut_cells(table, {7}).cut.isEmpty())
            << testing_cells::cut_cells(table, {7}).cut.join("; ").toStdString();
      }
      int columns = 0;
      for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
      // Short of every text whole, the names give way: the columns fill the
      // pane, and run past it (the table scrolling sideways) only once every
      // name is cut to its first letters.
      if (columns > table->viewport()->width()) {
        EXPECT_GT(table->horizontalScrollBar()->maximum(), 0) << "columns past a pane that cannot scroll";
        for (const int name : {1, 2, 4})
          EXPECT_FALSE(first_letters_shown(table, name, 2)) << "name " << name << " has room to give";
      } else {
        EXPECT_EQ(columns, table->viewport()->width()) << "the columns fill the pane";
      }
      auto* notes = table->cellWidget(0, 7)->findChild<ElidedLabel*>("verdictNotes");
      const int whole = least + column_text_widths(table)[7] - table->horizontalHeader()->sectionSizeHint(7);
      if (whole <= table->viewport()->width()) {
        EXPECT_FALSE(notes->shown_text().endsWith(QStringLiteral("…"))) << "notes cut in a pane that holds them";
      }
    }
  }
}

// The columns come from the font in use at the text size, never from pixels
// times the text size: a body 26 px high gives the same columns whether the
// desktop's font is that large at 1.0 or half of it at 2.0 (the columns'
// ideal widths had doubled with the text size alone, the mode's column 240
// px at 2.0 and 120 at 1.0 over the same text).
TEST_F(RigSheetTest, TheColumnsComeFromTheFontInUseNotFromTheTextSize) {
  ScreenRoomForTests room(QRect(0, 0, 2560, 1440));
  appmodel::TestAccess::set_rig(model.rig_model(), monitored_rig());
  std::vector<std::vector<int>> seen;
  for (const auto& [pixels, scale] : {std::pair{26, 1.0}, std::pair{13, 2.0}}) {
    SCOPED_TRACE(scale);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    const testing_cells::DesktopFont desktop(font);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    TextSizeRoot root(model.facts());
    RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    std::vector<int> columns;
    for (const int width : {1366, 1900, 2500}) {
      sheet.resize(width, 700);
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      auto* table = sheet.findChild<QTableWidget*>("rigTable");
      ASSERT_TRUE(table);
      for (const int at : widths_of(table)) columns.push_back(at);
    }
    seen.push_back(columns);
  }
  EXPECT_EQ(seen.front(), seen.back());
}

// On a small screen with a large desktop font and text size (16 pt at 2.0
// on 1280 x 720 among them), after a line's monitor has filled the sensors,
// the columns give way in order, long texts first: the notes down to their
// head before a name is cut, the names down to theirs before the heads of
// the address, the id, the hours and the sensors are cut to their cells,
// which stay whole; what is cut shows whole in its tooltip. A name keeps
// its first four letters whatever the room: at 16 pt and
// 2.0 on 1280 every name had been cut to one letter and "…" to save the
// table from scrolling sideways; it scrolls only where every other column
// has given way.
TEST_F(RigSheetTest, OnASmallScreenWithALargeFontTheColumnsGiveWayInOrderAndANameKeepsItsFirstLetters) {
  appmodel::TestAccess::set_rig(model.rig_model(), monitored_rig());
  const std::set<int> shorts{0, 3, 5, 6};
  const std::set<int> names{1, 2, 4};
  const QStringList titles{"Address", "Unit", "Model", "UID", "Mode", "Hours", "Sensors", "Verdict"};
  for (const QRect screen : {QRect(0, 0, 1280, 720), QRect(0, 32, 1366, 736)})
    for (const testing_desktops::LargeDesktop& large : testing_desktops::kLargeDesktops) {
      SCOPED_TRACE(large.name() + " on " + std::to_string(screen.width()));
      ScreenRoomForTests room(screen);
      const testing_cells::DesktopFont desktop(large.font());
      services.settings->set(appmodel::setting_keys::kTextScale, large.scale);
      TextSizeRoot root(model.facts());
      RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
      sheet.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
      for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
      // As wide as the screen at the most, as the window's fit holds it.
      sheet.resize(std::min(sheet.width(), screen.width()), std::min(sheet.height(), screen.height()));
      for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
      auto* table = sheet.findChild<QTableWidget*>("rigTable");
      ASSERT_TRUE(table);
      const QHeaderView* header = table->horizontalHeader();
      const std::vector<int> texts = column_text_widths(table);
      // Each name shows its first four letters at least, as its cell draws it cut to its column.
      for (const int name : names)
        EXPECT_TRUE(first_letters_shown(table, name))
            << "name " << name << " cut below its first four letters in " << table->columnWidth(name) << " px";
      // A head cut shows its title cut with "…", whole in its tooltip.
      const auto head_cut = [&](int c) { return table->horizontalHeaderItem(c)->text() != titles[c]; };
      const auto cells_cut = [&](int c) { return table->columnWidth(c) < texts[static_cast<std::size_t>(c)]; };
      // Sideways only where everything else has given way: every name cut,
      // the short heads cut to their cells, the notes' head cut.
      const bool sideways = header->length() > table->viewport()->width();
      EXPECT_EQ(sideways, table->horizontalScrollBar()->maximum() > 0) << "columns past the pane it cannot scroll to";
      // What the tour's check reads to let a table at its least scroll.
      EXPECT_EQ(sideways, table->property(kColumnsAtTheirLeast).toBool());
      if (sideways) {
        for (const int name : names) EXPECT_TRUE(cells_cut(name)) << "sideways, name " << name << " whole";
        const QFontMetrics heads(header->font());
        const auto* view = static_cast<const QAbstractItemView*>(table);
        for (const int c : shorts) {
          const int head_margins =
              header->sectionSizeHint(c) - heads.horizontalAdvance(table->horizontalHeaderItem(c)->text());
          if (head_margins + heads.horizontalAdvance(titles[c]) > view->sizeHintForColumn(c) + 1) {
            EXPECT_TRUE(head_cut(c)) << "sideways, short column " << c << "'s head whole over its cells";
          }
        }
        EXPECT_TRUE(head_cut(7)) << "sideways, the notes' head still whole";
      }
      for (int c = 0; c < table->columnCount(); ++c) {
        if (shorts.count(c)) {
          for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_LE(table->sizeHintForIndex(table->model()->index(r, c)).width(), table->columnWidth(c))
                << "column " << c << " row " << r << " cut";
          if (head_cut(c)) {
            for (const int name : names) EXPECT_TRUE(cells_cut(name)) << "column " << c << "'s head cut before name " << name;
          }
        }
        if (names.count(c) && cells_cut(c)) {
          EXPECT_TRUE(cells_cut(7)) << "name " << c << " cut before the notes";
          const QModelIndex cell = table->model()->index(1, c);
          table->scrollTo(cell);
          const QRect drawn = table->visualRect(cell);
          QHelpEvent help(QEvent::ToolTip, drawn.center(), table->viewport()->mapToGlobal(drawn.center()));
          QCoreApplication::sendEvent(table->viewport(), &help);
          EXPECT_TRUE(QToolTip::text().contains(cell.data().toString())) << "a cut name without its tooltip";
        }
        // A head drawn narrower than its title had been clipped at both ends.
        EXPECT_LE(header->sectionSizeHint(c), table->columnWidth(c) + 1) << "a head wider than its section: " << c;
        if (head_cut(c)) {
          EXPECT_TRUE(table->horizontalHeaderItem(c)->text().endsWith(QStringLiteral("…"))) << "a head cut without its ellipsis: " << c;
          table->scrollTo(table->model()->index(0, c));
          const QPoint middle(header->sectionViewportPosition(c) + table->columnWidth(c) / 2, header->height() / 2);
          QHelpEvent help(QEvent::ToolTip, middle, header->viewport()->mapToGlobal(middle));
          QCoreApplication::sendEvent(header->viewport(), &help);
          EXPECT_EQ(QToolTip::text(), titles[c]) << "a cut head without its tooltip: " << c;
        }
      }
      QToolTip::hideText();
    }
}

// At a large text on a laptop's screen the verdict keeps its first words
// while a unit, model or mode still has room over its head to give: the
// notes had gone first, all the way to the width of their head, and a
// verdict read "…" beside a unit column three times its name's width.
TEST_F(RigSheetTest, AtALargeTextTheVerdictKeepsItsFirstWordsWhileANameHasRoomToGive) {
  appmodel::TestAccess::set_rig(model.rig_model(), monitored_rig());
  struct Desktop {
    int points;  // 0: the test's own font
    double scale;
  };
  for (const QRect screen : {QRect(0, 0, 1280, 720), QRect(0, 32, 1366, 736)})
    for (const Desktop d : {Desktop{0, 1.5}, Desktop{0, 2.0}, Desktop{14, 1.5}, Desktop{14, 2.0}, Desktop{16, 2.0}}) {
      SCOPED_TRACE(std::to_string(d.points) + " pt at " + std::to_string(d.scale) + " on " +
                   std::to_string(screen.width()));
      ScreenRoomForTests room(screen);
      std::optional<testing_cells::DesktopFont> desktop;
      if (d.points > 0) desktop.emplace(QFont(QStringLiteral("DejaVu Sans"), d.points));
      services.settings->set(appmodel::setting_keys::kTextScale, d.scale);
      TextSizeRoot root(model.facts());
      RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
      sheet.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
      for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
      sheet.resize(std::min(sheet.width(), screen.width()), std::min(sheet.height(), screen.height()));
      for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
      auto* table = sheet.findChild<QTableWidget*>("rigTable");
      ASSERT_TRUE(table);
      // The verdict's dot as much larger as its notes (it had stayed 11 px beside notes twice as large).
      auto* dot = table->cellWidget(0, 7)->findChild<SeverityDot*>();
      ASSERT_TRUE(dot);
      EXPECT_EQ(dot->width(), side_for_text(SeverityDot::kSide, d.scale));
      const QHeaderView* header = table->horizontalHeader();
      // What the names have over their heads and their first four letters
      // (a head cut to its letter has nothing to give, nor a name that shows
      // no more than its first letters).
      const QStringList titles{"Address", "Unit", "Model", "UID", "Mode", "Hours", "Sensors", "Verdict"};
      int spare = 0;
      for (const int name : {1, 2, 4})
        if (table->horizontalHeaderItem(name)->text() == titles[name] && first_letters_shown(table, name, 2))
          spare += std::max(0, table->columnWidth(name) - header->sectionSizeHint(name));
      if (spare <= 1) continue;
      for (int r = 0; r < table->rowCount(); ++r) {
        auto* notes = table->cellWidget(r, 7)->findChild<ElidedLabel*>("verdictNotes");
        ASSERT_TRUE(notes);
        EXPECT_TRUE(notes->shown_text().startsWith(QStringLiteral("Fan speed")))
            << "row " << r << " reads \"" << notes->shown_text().toStdString() << "\" in a verdict "
            << table->columnWidth(7) << " px wide, the names " << spare << " px over their heads";
      }
    }
}

// The columns fill the table's pane beside its scroll bar while it shows,
// and the whole pane once it goes: a long rig in a sheet as first shown
// (the bar there) made tall and short again, the rig replaced by a shorter
// one (the bar gone), and a rig of one unit at the desktop's 9 and 14 points
// (its columns had stayed 14 px short of the pane, the room a scroll bar
// had held as the table was first laid out, and the notes were cut beside
// the room a scroll bar had held).
TEST_F(RigSheetTest, TheColumnsFillThePaneAsTheTablesScrollBarComesAndGoes) {
  ScreenRoomForTests room(QRect(0, 0, 1920, 1080));
  appmodel::RigState long_rig = monitored_rig();
  while (long_rig.rows.size() < 16) {
    auto more = long_rig.rows[long_rig.rows.size() % 4];
    more.uid = *rdm::Uid::parse(QStringLiteral("4D50:%1")
                                    .arg(0x2B0001 + static_cast<int>(long_rig.rows.size()), 8, 16, QLatin1Char('0'))
                                    .toUpper()
                                    .toStdString());
    long_rig.rows.push_back(more);
  }
  appmodel::RigState short_rig = long_rig;
  short_rig.rows.resize(5);
  appmodel::RigState one = long_rig;
  one.rows.resize(1);
  struct Step {
    const char* what;
    const appmodel::RigState* rig;  // none: the sheet's rig stays
    QSize size;                     // empty: the sheet's size stays
  };
  struct Case {
    const char* what;
    int points;  // the desktop's font; 0: the test's own
    std::vector<Step> steps;
  };
  for (const Case& c :
       {Case{"a long rig", 0,
             {{"as first shown", &long_rig, {}},
              {"tall", nullptr, {1400, 1000}},
              {"short", nullptr, {1400, 360}},
              {"a shorter rig", &short_rig, {}},
              {"the long rig again", &long_rig, {}}}},
        Case{"one unit at 9 pt", 9, {{"as first shown", &one, {}}}},
        Case{"one unit at 14 pt", 14, {{"as first shown", &one, {}}}}}) {
    SCOPED_TRACE(c.what);
    std::optional<testing_cells::DesktopFont> desktop;
    if (c.points > 0) desktop.emplace(QFont(QStringLiteral("DejaVu Sans"), c.points));
    appmodel::TestAccess::set_rig(model.rig_model(), *c.steps.front().rig);
    TextSizeRoot root(model.facts());
    RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
    keep_on_screen(&sheet);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    std::set<bool> bars;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      if (step.rig && step.rig != c.steps.front().rig) appmodel::TestAccess::set_rig(model.rig_model(), *step.rig);
      if (!step.size.isEmpty()) sheet.resize(step.size);
      for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
      auto* table = sheet.findChild<QTableWidget*>("rigTable");
      ASSERT_TRUE(table);
      const bool bar = table->verticalScrollBar()->isVisible();
      bars.insert(bar);
      const std::vector<int> widths = widths_of(table);
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), table->viewport()->width())
          << (bar ? "beside the scroll bar" : "without a scroll bar");
      // 1400 px wide, the pane holds the notes whole (as first shown, the
      // sheet's own width does not).
      if (sheet.width() >= 1400) {
        auto* notes = table->cellWidget(0, 7)->findChild<ElidedLabel*>("verdictNotes");
        EXPECT_FALSE(notes->shown_text().endsWith(QStringLiteral("…"))) << "the notes cut in a pane that holds them";
      }
    }
    if (c.steps.size() > 1) {
      EXPECT_EQ(bars, (std::set<bool>{false, true})) << "the table's scroll bar should come and go";
    }
  }
}

TEST_F(RigSheetTest, WithNoRowsNothingCanBeCopiedOrSaved) {
  appmodel::TestAccess::set_rig(model.rig_model(), appmodel::RigState{});
  RigSheet sheet(model.facts(), model.readings(), model.rig_model(), model.services());
  sheet.show();
  EXPECT_TRUE(sheet.findChild<QLabel*>("noReports"));
  EXPECT_FALSE(sheet.findChild<QLabel*>("sensorsNote"));
  EXPECT_FALSE(sheet.findChild<QPushButton*>("copyRig")->isEnabled());
  EXPECT_FALSE(sheet.findChild<QPushButton*>("saveRig")->isEnabled());
}

TEST_F(RigSheetTest, TheWindowAndTheSheetLiveAndDieTogether) {
  appmodel::TestAccess::set_rig(model.rig_model(), appmodel::RigState{});
  auto* sheet = new RigSheet(model.facts(), model.readings(), model.rig_model(), model.services());
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<RigSheet> alive(sheet);
  sheet->show();
  appmodel::TestAccess::set_rig(model.rig_model(), std::nullopt);
  ASSERT_TRUE(testing::wait_until([&] { return alive.isNull(); })) << "dropping the sheet closes the window";

  appmodel::TestAccess::set_rig(model.rig_model(), appmodel::RigState{});
  sheet = new RigSheet(model.facts(), model.readings(), model.rig_model(), model.services());
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->show();
  sheet->close();
  EXPECT_FALSE(model.rig_model().rig()) << "closing the window drops the sheet";

  sheet = new RigSheet(model.facts(), model.readings(), model.rig_model(), model.services());
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  alive = sheet;
  sheet->show();
  EXPECT_TRUE(testing::wait_until([&] { return alive.isNull(); })) << "shown with no sheet, it closes";
}

}  // namespace rig_sheet_test
}  // namespace veltrix::ui
