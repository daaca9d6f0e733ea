// The DMX sheet and the hold banner offscreen in the main window, on a model
// whose line is a fake the test answers: levels set by preset, slider and
// reset reach the line only once held; Done leaves them up under the banner,
// whose "Adjust…" reopens the sheet live with the same levels and whose
// Release ends the output; the rows' defaults and counts; the channel entry
// of a unit without rows; a unit of 512 channels; and names drawn whole
// where their cell holds them.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/output/dmx_sheet.hpp"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtGui/QHelpEvent>
#include <QtGui/QScreen>

#include "../toolbox/cut_cells.hpp"
#include "../toolbox/marks_in_look.hpp"
#include "../toolbox/tab_round.hpp"
#include "output_view_fixture.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/unit_pane.hpp"
#include "veltrix/ui/output/channel_entry.hpp"
#include "veltrix/ui/output/dmx_hold_banner.hpp"
#include "veltrix/ui/output/dmx_slot_delegate.hpp"
#include "veltrix/ui/output/dmx_slot_model.hpp"
#include "veltrix/ui/output/dmx_slot_table.hpp"
#include "veltrix/ui/output/level_presets.hpp"
#include "veltrix/ui/output/level_text.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace dmx_sheet_test {

using namespace appmodel::output_test;
using tasks::output::HeldChannel;
using tasks::output::HoldReport;
using Levels = client::LevelPairs;

HoldReport hold_of(const std::string& uid, std::vector<HeldChannel> channels) {
  HoldReport r;
  r.fixture = uid_of(uid);
  r.start_address = 1;
  r.footprint = 3;
  r.slots = 24;
  r.channels = std::move(channels);
  r.summary = {"dmx-held", {}, "Holding 1 channel on 7FF0:00000002."};
  r.notes = {{"dmx-short-frame", {}, "The frame ends at slot 24."}};
  return r;
}

findings::snapshot::SlotReading slot(std::uint16_t offset, std::optional<std::string> label,
                                        std::optional<std::uint8_t> fallback,
                                        std::string kind = "primary") {
  findings::snapshot::SlotReading s;
  s.offset = offset;
  s.channel = static_cast<std::uint16_t>(offset + 1);
  s.kind = std::move(kind);
  s.label = std::move(label);
  s.default_value = fallback;
  return s;
}

class DmxSheetView : public OutputViewFixture {
 protected:

  // Opens the sheet of kUnit on a unit at 1 with `config`'s slots.
  DmxSheet* open(const findings::snapshot::DmxConfig& c) {
    appmodel::TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, c)}});
    model->output_model().send_dmx(std::string(kUnit));
    return sheet();
  }
  DmxSheet* sheet() const { return qobject_cast<DmxSheet*>(view->sheets()->current()); }
  DmxSlotTable* table() const { return sheet()->slot_table(); }
  void click(QWidget* widget, const QPoint& at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    settle();
  }
  void click(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    button->click();
    settle();
  }
  void preset(int row, int level) { click(table()->viewport(), table()->preset_point(row, level)); }
  Levels sent() {
    return std::get<2>(last("hold_dmx")
                           .arguments<std::optional<std::string>, std::optional<std::int64_t>,
                                      Levels, std::optional<std::pair<std::int64_t, std::int64_t>>,
                                      std::optional<std::int64_t>>());
  }
  // Opens three unnamed channels, raises the first to Full and holds it.
  void held() {
    ASSERT_TRUE(open(config(1, 3)));
    preset(0, 255);
    click(sheet()->hold_button());
    ASSERT_TRUE(asked("hold_dmx"));
    answer_last("hold_dmx", hold_of(kUnit, {HeldChannel{1, 1, 255}}));
    ASSERT_TRUE(model->output_model().dmx()->held);
  }
  QString cell(int row, int column, int role = Qt::DisplayRole) const {
    return table()->slot_model()->index(row, column).data(role).toString();
  }

};

TEST_F(DmxSheetView, ChangesReachTheLineOnlyOnceTheLevelsAreHeld) {
  ASSERT_TRUE(open(config(1, 3)));
  EXPECT_EQ(sheet()->findChild<QLabel*>("sheetHeading")->text(),
            "Send DMX to " + QString::fromStdString(model->output_model().dmx()->title));
  EXPECT_EQ(sheet()->findChild<QLabel*>("sheetUid")->text(), "7FF0:00000002 · DMX 1–3");
  EXPECT_EQ(sheet()->width(), 860);
  EXPECT_EQ(table()->height(), 112);
  EXPECT_FALSE(sheet()->hold_button()->isEnabled()) << "unnamed channels, none set";
  EXPECT_EQ(sheet()->count()->text(), "Nothing set — set the channels this fixture needs to light");
  EXPECT_FALSE(sheet()->reset_all_button()->isVisible());

  preset(0, 255);
  EXPECT_EQ(model->output_model().dmx()->row_levels(), (Levels{{1, 255}}));
  EXPECT_EQ(sheet()->count()->text(), "1 set, the rest not sent");
  EXPECT_TRUE(sheet()->reset_all_button()->isVisible());
  EXPECT_TRUE(sheet()->hold_button()->isEnabled());
  advance(std::chrono::seconds(1));
  EXPECT_EQ(count("hold_dmx"), 0u) << "nothing is sent before Hold";

  click(sheet()->hold_button());
  ASSERT_TRUE(asked("hold_dmx"));
  EXPECT_TRUE(sheet()->running());
  EXPECT_FALSE(sheet()->cancel_button()->isEnabled());
  EXPECT_FALSE(sheet()->hold_button()->isEnabled());
  answer_last("hold_dmx", hold_of(kUnit, {HeldChannel{1, 1, 255}}));
  EXPECT_FALSE(sheet()->running());
  EXPECT_TRUE(sheet()->release_button()->isVisible());
  EXPECT_TRUE(sheet()->done_button()->isVisible());
  EXPECT_TRUE(sheet()->done_button()->isDefault());
  EXPECT_FALSE(sheet()->hold_button()->isVisible());
  EXPECT_FALSE(sheet()->cancel_button()->isVisible());
  EXPECT_TRUE(sheet()->explanation()->text().startsWith("Live: "));

  // A slider dragged while held goes out once the model's pause has passed.
  const QPoint from = table()->slider_point(1, 0);
  const QPoint to = table()->slider_point(1, 100);
  QTest::mousePress(table()->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(table()->viewport(), to);
  QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, to);
  settle();
  const auto dragged = model->output_model().dmx()->rows[1].level;
  ASSERT_TRUE(dragged);
  EXPECT_NEAR(*dragged, 100, 1);
  advance(std::chrono::milliseconds(80));
  ASSERT_TRUE(asked("hold_dmx", 2));
  EXPECT_EQ(sent(), (Levels{{1, 255}, {2, *dragged}}));
  answer_last("hold_dmx", hold_of(kUnit, {HeldChannel{1, 1, 255}, HeldChannel{2, 2, 100}}));

  // The reset arrow takes an unnamed channel back to not being sent.
  EXPECT_EQ(cell(1, DmxSlotModel::Reset, Qt::ToolTipRole),
            "Back to not sent — the fixture reported no default");
  click(table()->viewport(), table()->reset_point(1));
  EXPECT_EQ(model->output_model().dmx()->rows[1].level, std::nullopt);
  EXPECT_EQ(cell(1, DmxSlotModel::Level), "—");
  advance(std::chrono::milliseconds(80));
  ASSERT_TRUE(asked("hold_dmx", 3));
  EXPECT_EQ(sent(), (Levels{{1, 255}}));
  answer_last("hold_dmx", hold_of(kUnit, {HeldChannel{1, 1, 255}}));
}

TEST_F(DmxSheetView, DoneLeavesTheLevelsUpAndAdjustReopensThemLive) {
  held();
  DmxHoldBanner* banner = view->unit_pane()->hold_banner();
  EXPECT_TRUE(banner->isVisible()) << "shown from the hold on, under the sheet";
  click(sheet()->done_button());
  EXPECT_FALSE(sheet());
  EXPECT_FALSE(model->output_model().dmx());
  ASSERT_TRUE(model->output_model().dmx_hold()) << "Done leaves the output on";
  EXPECT_EQ(count("stop_dmx"), 0u);
  EXPECT_EQ(banner->summary()->text(), "Holding 1 channel on 7FF0:00000002.");
  EXPECT_EQ(banner->levels()->text(), "1 → 255");
  ASSERT_EQ(banner->notes().size(), 1);
  EXPECT_EQ(banner->notes().front()->text(), "The frame ends at slot 24.");

  click(banner->adjust());
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(model->output_model().dmx()->held);
  EXPECT_TRUE(sheet()->release_button()->isVisible()) << "back live";
  EXPECT_EQ(model->output_model().dmx()->row_levels(), (Levels{{1, 255}}));
  EXPECT_EQ(cell(0, DmxSlotModel::Level), "255");
  sheet()->findChild<QToolButton*>("dmxFrameDisclosure")->click();
  EXPECT_TRUE(model->output_model().dmx()->show_frame);
  EXPECT_EQ(sheet()->frame_note()->text(), "The frame ends at slot 24.")
      << "the hold's own note while held";
  EXPECT_EQ(count("hold_dmx"), 1u) << "reopening sends nothing";

  // Release from the sheet: output ends, the sheet stays with the same levels.
  click(sheet()->release_button());
  ASSERT_TRUE(asked("stop_dmx"));
  answer_last("stop_dmx", std::string("Output ended."));
  EXPECT_FALSE(model->output_model().dmx_hold());
  EXPECT_FALSE(banner->isVisible());
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(sheet()->hold_button()->isVisible());
  EXPECT_EQ(model->output_model().dmx()->row_levels(), (Levels{{1, 255}}));
  click(sheet()->cancel_button());
  EXPECT_FALSE(model->output_model().dmx());
  EXPECT_EQ(count("stop_dmx"), 1u) << "Cancel never touches the line";
}

TEST_F(DmxSheetView, TheBannerOffersAdjustOnlyForAListedUnitAndReleasesFromItself) {
  HoldReport elsewhere = hold_of("7FF0:00000099", {});
  appmodel::TestAccess::set_dmx_hold(model->output_model(), elsewhere);
  DmxHoldBanner* banner = view->unit_pane()->hold_banner();
  EXPECT_TRUE(banner->isVisible());
  EXPECT_FALSE(banner->adjust()->isVisible()) << "the held unit is not in the list";
  EXPECT_FALSE(banner->levels()->isVisible()) << "no channels, no levels line";
  EXPECT_TRUE(banner->release()->isVisible());

  appmodel::TestAccess::set_dmx_hold(model->output_model(), hold_of(kUnit, {HeldChannel{1, 1, 40}, HeldChannel{2, 2, 0}}));
  appmodel::TestAccess::set_dmx_resting(model->output_model(), {2});
  EXPECT_TRUE(banner->adjust()->isVisible());
  EXPECT_EQ(banner->levels()->text(), "1 → 40  ·  1 at defaults");
  appmodel::TestAccess::set_dmx_client(model->output_model(), line);
  click(banner->release());
  ASSERT_TRUE(asked("stop_dmx"));
  answer_last("stop_dmx", std::string("Output ended."));
  EXPECT_FALSE(banner->isVisible());
}

TEST_F(DmxSheetView, RowsShowTheirDefaultsAndTheCountFollowsThem) {
  auto c = config(1, 3);
  c.slots = {slot(0, "Dimmer", 0), slot(1, "Dimmer fine", std::nullopt, "fine"),
             slot(2, "Strobe", 0)};
  c.slots[1].modifies = 0;
  ASSERT_TRUE(open(c));
  EXPECT_EQ(model->output_model().dmx()->row_source, appmodel::DmxRowSource::Fixture);
  EXPECT_EQ(sheet()->everything_toggle()->text(), "Every slot at one level, defaults ignored");
  EXPECT_EQ(sheet()->count()->text(), "Every slot at its default")
      << "a row with no default and no level is at it";
  EXPECT_FALSE(sheet()->reset_all_button()->isVisible());
  EXPECT_EQ(cell(0, DmxSlotModel::Level), "0");
  EXPECT_EQ(cell(0, DmxSlotModel::Reset, Qt::ToolTipRole), "") << "no reset at the default";
  EXPECT_EQ(cell(1, DmxSlotModel::Level, Qt::AccessibleTextRole), "No default");
  EXPECT_EQ(cell(0, DmxSlotModel::Landing), "1");

  preset(2, 128);
  EXPECT_EQ(model->output_model().dmx()->rows[2].level, 128);
  EXPECT_EQ(sheet()->count()->text(), "1 raised from default");
  EXPECT_EQ(cell(2, DmxSlotModel::Reset, Qt::ToolTipRole), "Back to the fixture's default, 0");
  EXPECT_EQ(cell(2, DmxSlotModel::Reset, Qt::AccessibleTextRole), "Reset channel 3");
  click(sheet()->reset_all_button());
  EXPECT_EQ(model->output_model().dmx()->rows[2].level, 0);
  EXPECT_EQ(sheet()->count()->text(), "Every slot at its default");

  // One level for every slot: the table gives way to the single level row.
  sheet()->everything_toggle()->click();
  settle();
  EXPECT_TRUE(model->output_model().dmx()->everything);
  EXPECT_FALSE(table()->isVisible());
  EXPECT_TRUE(sheet()->single_level()->isVisible());
  EXPECT_FALSE(sheet()->count()->isVisible());
  sheet()->level_presets()->button(128)->click();
  EXPECT_EQ(model->output_model().dmx()->value, 128.0);
  EXPECT_EQ(sheet()->level_slider()->value(), 128);
  EXPECT_EQ(sheet()->level_text()->value_label()->text(), "128");
  EXPECT_EQ(sheet()->level_text()->percent_label()->text(), "50%");
  EXPECT_EQ(count("hold_dmx"), 0u);
}

TEST_F(DmxSheetView, AUnitWithoutRowsChoosesOneChannelWithinItsFootprint) {
  appmodel::DmxState bare;
  bare.uid = kUnit;
  bare.title = "Par";
  bare.start_address = 100;
  bare.footprint = 16;
  appmodel::TestAccess::set_dmx(model->output_model(), bare);
  ASSERT_TRUE(sheet());
  ChannelEntry* entry = sheet()->channel_entry();
  EXPECT_TRUE(entry->isVisible());
  EXPECT_TRUE(sheet()->single_level()->isVisible());
  EXPECT_FALSE(table()->isVisible());
  EXPECT_EQ(entry->note()->text(), "No slot table reported · 16 channels");
  EXPECT_EQ(entry->landing()->text(), "DMX 100");

  const auto type = [&](const QString& text) {
    entry->field()->selectAll();
    QTest::keyClicks(entry->field(), text);
    Q_EMIT entry->field()->editingFinished();  // as Return or leaving the field commits it
    settle();
  };
  type("40");
  EXPECT_EQ(model->output_model().dmx()->channel, 16)
      << "the keystroke making 40 is kept, then brought into range";
  EXPECT_EQ(entry->field()->text(), "16");
  EXPECT_FALSE(entry->step_up()->isEnabled());
  type("0");
  EXPECT_EQ(model->output_model().dmx()->channel, 1);
  EXPECT_FALSE(entry->step_down()->isEnabled());
  type("5");
  EXPECT_EQ(entry->landing()->text(), "DMX 104");
  click(entry->step_up());
  EXPECT_EQ(model->output_model().dmx()->channel, 6);
  type("zz");
  EXPECT_EQ(model->output_model().dmx()->channel, 6);
  EXPECT_EQ(entry->field()->text(), "6") << "what is not a number puts the channel back";
  EXPECT_TRUE(sheet()->hold_button()->isEnabled());
  EXPECT_EQ(model->output_model().dmx()->plan().levels, (Levels{{6, 255}}));

  bare.footprint.reset();
  bare.start_address.reset();
  appmodel::TestAccess::set_dmx(model->output_model(), std::nullopt);
  appmodel::TestAccess::set_dmx(model->output_model(), bare);
  ASSERT_TRUE(sheet());
  EXPECT_EQ(sheet()->channel_entry()->note()->text(), "No slot table reported");
  EXPECT_FALSE(sheet()->channel_entry()->landing()->isVisible());
  EXPECT_EQ(sheet()->findChild<QLabel*>("sheetUid")->text(), kUnit);
}

// The marks before what the report leaves unknown (and the help's) read in
// the look taken on while the sheet is open, as in the one it opened in.
TEST_F(DmxSheetView, ItsMarksReadInEitherLookTakenOnWhileOpen) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  appmodel::DmxState bare;  // no start address, no footprint
  bare.uid = kUnit;
  bare.title = "Par";
  appmodel::TestAccess::set_dmx(model->output_model(), bare);
  ASSERT_TRUE(sheet());
  ASSERT_EQ(sheet()->findChildren<QLabel*>("dmxUnknown").size(), 2);
  EXPECT_EQ(marks_in_look::unreadable_through(*sheet(), {false, true, false}), std::vector<std::string>{});
}

// The held output's banner keeps its beacon in the caution mark of the look
// taken on while it shows: it had kept the light look's.
TEST_F(DmxSheetView, TheHoldBannersBeaconFollowsALookTakenOnWhileShown) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  held();
  DmxHoldBanner* banner = view->unit_pane()->hold_banner();
  ASSERT_TRUE(banner->isVisible());
  const auto beacons = banner->findChildren<SymbolImage*>();
  ASSERT_EQ(beacons.size(), 1);
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    marks_in_look::take_on(dark);
    const QColor caution = severity_colour(SeverityColour::CautionMark, marks_in_look::look(dark));
    EXPECT_TRUE(marks_in_look::inked_in(beacons.front()->pixmap().toImage(), caution))
        << marks_in_look::ink_of(beacons.front()->pixmap().toImage()).name().toStdString() << " for "
        << caution.name().toStdString();
  }
}

TEST_F(DmxSheetView, AUnitOf512ChannelsOpensWithEveryRowReachable) {
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(open(config(1, 512)));
  QCoreApplication::processEvents();
  const qint64 opened_ms = clock.elapsed();
  RecordProperty("open_ms", static_cast<int>(opened_ms));
  std::printf("a sheet of 512 channels opened in %lld ms\n", static_cast<long long>(opened_ms));
  EXPECT_EQ(table()->slot_model()->rowCount(), 512);
  EXPECT_EQ(table()->height(), 380);
  table()->scrollToBottom();
  settle();
  preset(511, 255);
  EXPECT_EQ(model->output_model().dmx()->rows.back().level, 255);
  EXPECT_EQ(cell(511, DmxSlotModel::Landing), "512");
}

// At the largest text size every row's controls (the level with its
// percent, the presets, the reset arrow) lie inside the table and the
// sheet, which grows past its 860 as far as the screen allows: on a narrow
// screen (the tests' own) the meanings and the names give up room, a cut
// name whole in its tooltip, and the presets still answer.
TEST_F(DmxSheetView, EveryRowsControlsStayInsideTheSheetAtTheLargestTextSize) {
  // The narrow screen the platform reports (800 wide), where the dialog places itself too.
  const ScreenRoomForTests narrow(view->screen()->availableGeometry());
  env.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  view->findChild<TextSizeRoot*>()->refresh();
  auto c = config(1, 4);
  c.slots = {slot(0, "Pan", 0), slot(1, "Pan fine", 0, "fine"), slot(2, "Shutter / strobe and macro effects", 0),
             slot(3, "Dimmer", 0)};
  c.slots[1].modifies = 0;
  // The main window low on the screen: the sheet, centred over it, meets the screen's foot.
  const QRect screen = view->screen()->availableGeometry();
  view->move(screen.left(), screen.bottom() - 300);
  ASSERT_TRUE(open(c));
  preset(0, 255);  // the first row off its default: its reset arrow shows
  settle();
  DmxSheet* shown = sheet();
  // Its title bar and its foot on the screen (the tests' screen is narrower
  // than the sheet's least width).
  const auto on_screen = [&] {
    const QRect frame = shown->frameGeometry();
    return frame.top() >= screen.top() && frame.bottom() <= screen.bottom();
  };
  EXPECT_TRUE(veltrix::testing::wait_until(on_screen, std::chrono::seconds(2)))
      << "the sheet's frame " << shown->frameGeometry().top() << ".." << shown->frameGeometry().bottom()
      << " beyond the screen's " << screen.top() << ".." << screen.bottom();
  const int room = shown->screen()->availableGeometry().width() - (shown->frameGeometry().width() - shown->width());
  EXPECT_EQ(shown->width(), std::min(room, 860 + table()->wanted_width() - table()->wanted_width_at(1.0)))
      << "wider by what the text size adds to the columns, as far as the screen allows, never past it";
  EXPECT_GT(table()->wanted_width(), 860) << "the columns at this size need more than the sheet at actual size";
  const QRect inside = table()->viewport()->rect();
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    for (const int column : {DmxSlotModel::Slider, DmxSlotModel::Level, DmxSlotModel::Presets, DmxSlotModel::Reset}) {
      const QRect cell = table()->visualRect(table()->slot_model()->index(row, column));
      EXPECT_TRUE(inside.contains(cell)) << "column " << column;
      const QRect in_sheet(table()->viewport()->mapTo(shown, cell.topLeft()), cell.size());
      EXPECT_TRUE(shown->rect().contains(in_sheet)) << "column " << column;
      if (column == DmxSlotModel::Slider)  // longer with the text, as far as the screen has room
        EXPECT_GE(cell.width(), table()->delegate()->column_width(column) / 2) << "the slider at least as long as at actual size";
      else
        EXPECT_EQ(cell.width(), table()->delegate()->column_width(column)) << "the controls keep their widths";
    }
  }
  EXPECT_TRUE(inside.contains(table()->reset_point(0)));
  int columns = 0;
  for (int column = 0; column < DmxSlotModel::ColumnCount; ++column) columns += table()->columnWidth(column);
  EXPECT_LE(columns, inside.width()) << "no column past the table's edge";
  preset(3, 255);
  EXPECT_EQ(model->output_model().dmx()->rows[3].level, 255) << "the last preset of a row answers";

  // The long name ends in an ellipsis where the room is short, and shows whole in its tooltip.
  const QModelIndex name = table()->slot_model()->index(2, DmxSlotModel::Name);
  if (!table()->delegate()->name_whole(table()->visualRect(name), name)) {
    const QRect cell = table()->visualRect(name);
    QHelpEvent help(QEvent::ToolTip, cell.center(), table()->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(table()->viewport(), &help);
    EXPECT_TRUE(QToolTip::text().startsWith("Shutter / strobe and macro effects")) << QToolTip::text().toStdString();
  }
  EXPECT_TRUE(table()->delegate()->name_whole(table()->visualRect(table()->slot_model()->index(0, DmxSlotModel::Name)),
                                              table()->slot_model()->index(0, DmxSlotModel::Name)))
      << "a short name stays whole";
}

// With a 12 pt desktop font of another family on a laptop's screen, the
// slot's name and a secondary channel's kind after it show whole: the name
// column is as wide as its widest name as that font draws it, the sheet
// wider for it as far as the screen allows, and where the room is short an
// empty meaning column gives all its room before a name is cut (the kind
// had read "fi…" with empty columns to its right).
TEST_F(DmxSheetView, NamesAndKindsShowWholeInTheDesktopsFont) {
  const testing_cells::DesktopFont desktop(QFont(QStringLiteral("DejaVu Serif"), 12));
  const ScreenRoomForTests laptop(QRect(0, 32, 1366, 736));
  auto c = config(1, 3);
  c.slots = {slot(0, "Colour wheel rotation speed", 0), slot(1, "Colour wheel rotation speed", 0, "fine"),
             slot(2, "Dimmer", 0)};
  c.slots[1].modifies = 0;
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    env.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    ASSERT_TRUE(open(c));
    settle();
    int needed = 0;
    for (int column = 0; column < DmxSlotModel::ColumnCount; ++column)
      needed += table()->delegate()->column_width(column);
    // At actual size the laptop's sheet holds every name whole (its empty
    // meaning column giving way); at twice the size, where it has the room.
    const bool room = scale == 1.0 || needed <= table()->viewport()->width();
    for (int row = 0; row < 3; ++row) {
      const QModelIndex name = table()->slot_model()->index(row, DmxSlotModel::Name);
      const bool whole = table()->delegate()->name_whole(table()->visualRect(name), name);
      if (room) {
        EXPECT_TRUE(whole) << row;
      } else if (!whole) {
        EXPECT_EQ(table()->columnWidth(DmxSlotModel::Meaning), 0) << "a name cut beside an empty meaning column";
      }
    }
    click(sheet()->cancel_button());
    ASSERT_FALSE(model->output_model().dmx());
  }
}

// The slot rows and the header are 26 high at actual size and as tall as
// their text at every larger size, the table as high as its rows and at
// most the 380 it takes at actual size, so the sheet grows no taller.
TEST_F(DmxSheetView, SlotRowsAreAsTallAsTheirTextAtEveryTextSize) {
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    env.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    ASSERT_TRUE(open(config(1, 4)));
    settle();
    const int text = QFontMetrics(ScaledFont{TextStyle::Body}.font(scale)).height();
    const int row = table()->rowHeight(0);
    if (scale == 1.0) {
      EXPECT_EQ(row, 26);
    }
    EXPECT_GE(row, text + 10) << "the text with the room it has at actual size";
    EXPECT_EQ(table()->rowHeight(3), row);
    EXPECT_GE(table()->horizontalHeader()->height(),
              QFontMetrics(table()->horizontalHeader()->font()).height() + 8);
    EXPECT_EQ(table()->height(), 5 * row + 8) << "four rows and the header";
    const QRect last = table()->visualRect(table()->slot_model()->index(3, DmxSlotModel::Name));
    EXPECT_LE(last.bottom(), table()->viewport()->rect().bottom()) << "every row shows without scrolling";
    click(sheet()->cancel_button());
    ASSERT_FALSE(model->output_model().dmx());
  }
  // A change of the size while the sheet is open sizes the rows again.
  env.settings->set(appmodel::setting_keys::kTextScale, 1.0);
  view->findChild<TextSizeRoot*>()->refresh();
  ASSERT_TRUE(open(config(1, 4)));
  settle();
  ASSERT_EQ(table()->rowHeight(0), 26);
  env.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  view->findChild<TextSizeRoot*>()->refresh();
  settle();
  EXPECT_GE(table()->rowHeight(0), QFontMetrics(ScaledFont{TextStyle::Body}.font(2.0)).height() + 10);
  EXPECT_EQ(table()->height(), 5 * table()->rowHeight(0) + 8);
  click(sheet()->cancel_button());
  ASSERT_TRUE(open(config(1, 30)));
  settle();
  EXPECT_EQ(table()->height(), 380) << "more rows scroll inside";
  EXPECT_GT(table()->verticalScrollBar()->maximum(), 0);
}

// By the keyboard alone: Tab goes from the slot table on to every control
// of the sheet and back, Hold and Cancel (its last) among them.
TEST_F(DmxSheetView, TabGoesFromTheSlotsToEveryControlOfTheSheetAndBack) {
  ASSERT_TRUE(open(config(1, 3)));
  preset(0, 255);
  ASSERT_TRUE(sheet()->hold_button()->isEnabled());
  EXPECT_EQ(testing_tab::tab_round_faults(sheet(), table()), "");
  const auto stops = testing_tab::tab_stops(sheet());
  EXPECT_TRUE(stops.contains(sheet()->hold_button()) && stops.contains(sheet()->cancel_button()));
}

}  // namespace dmx_sheet_test
}  // namespace veltrix::ui
