// The plan grid offscreen on a fake line whose plan check is the engine's:
// typed addresses, "Changes only", units without a footprint, modes,
// identify, and the hover and held highlights shared with the maps.

#include "veltrix/ui/plan/plan_grid.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "plan/plan_fixture.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/plan/plan_grid_row.hpp"
#include "veltrix/ui/plan/plan_grid_rules.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace plan_grid_test {

using appmodel::plan_test::RecordingSink;
using appmodel::plan_test::unit;
using veltrix::testing::wait_until;

constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";

// A real grid on the fixture's plan model: tests type and click in its widgets, found by object
// name, then read the model, or change the model and read the widgets. Undo steps land in the
// recording sink.
class PlanGridTest : public appmodel::plan_test::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    grid = std::make_unique<PlanGrid>(model->facts(), model->plan_model(), model->output_facts(), &sink);
    grid->resize(1000, 400);
    // isVisible is true only if all the parents are shown as well, so the checks on the "no
    // changes" label need the grid shown.
    grid->show();
  }
  void TearDown() override {
    // The grid goes before the base fixture, on whose model it was built.
    grid.reset();
    PlanFixture::TearDown();
  }
  // A "Spot" on 1, B on 13, C on 25; C takes no DMX.
  void open_line() {
    // Clearing the modes along with the footprint leaves C with neither an address nor a mode to
    // choose.
    auto c = unit(kC, 25);
    c.footprint = 0;
    c.personalities.clear();
    c.personality = 0;
    opened({unit(kA, 1, "Spot"), unit(kB, 13), c});
  }
  template <class W>
  W* in(const char* uid, const char* name) {
    // Null both for a unit with no row at present and for a row without such a widget, so a test
    // can also assert that something is absent.
    PlanGridRow* row = grid->row(uid);
    return row ? row->findChild<W*>(QString::fromLatin1(name)) : nullptr;
  }
  QStringList numbers() {
    QStringList out;
    for (PlanGridRow* row : grid->rows()) out << row->findChild<QLabel*>("rowNumber")->text();
    return out;
  }

  RecordingSink sink;
  std::unique_ptr<PlanGrid> grid;
};

// Columns keep their widths while the room holds them; in less room the
// ones that can give way share the shortfall by what each has to spare,
// never going below their least, and together fill the room.
TEST(PlanGridColumns, TheColumnsShareAShortRoomByWhatEachCanSpare) {
  struct Case {
    const char* what;
    std::vector<GridColumn> columns;
    int room;
    std::vector<int> widths;
  };
  // The three columns that can give way have 200 to spare each, 600 together, which is the whole
  // distance from 1464 to 864.
  const std::vector<GridColumn> grid = {{64, 64}, {440, 240}, {340, 140}, {160, 160}, {460, 260}};  // 1464, least 864
  // With 300 too little each of the three gives 100. With 1 too little the pixel cannot be split,
  // and the 340 column gives it. In the case of a least of 300 over a width of 100, that column
  // has nothing to spare, so the other gives all 50.
  const Case cases[] = {
      {"room for all", grid, 1464, {64, 440, 340, 160, 460}},
      {"more than room for all", grid, 2000, {64, 440, 340, 160, 460}},
      {"short by 300, spread by spare", grid, 1164, {64, 340, 240, 160, 360}},
      {"short by 1, taken whole from one", grid, 1463, {64, 440, 339, 160, 460}},
      {"down to every least", grid, 864, {64, 240, 140, 160, 260}},
      {"less than every least: they scroll", grid, 500, {64, 240, 140, 160, 260}},
      {"a least over the width counts as the width", {{100, 300}, {100, 0}}, 150, {100, 50}},
      {"nothing to spare", {{100, 100}, {50, 50}}, 120, {100, 50}},
  };
  for (const Case& c : cases) {
    const std::vector<int> widths = share_widths(c.columns, c.room);
    EXPECT_EQ(widths, c.widths) << c.what;
    int total = 0;
    for (int width : widths) total += width;
    int least = 0;
    // The same rule as in the code under test: a least larger than the wanted width counts as that
    // width.
    for (const GridColumn& column : c.columns) least += std::min(column.least, column.wanted);
    // The sum can match the room only between the least and the full widths; beyond these the
    // columns stop growing or begin to scroll. The 1464 belongs to the five-column grid, so the
    // two-column cases are judged by their widths alone.
    if (c.room > least && c.room < 1464 && c.columns.size() == grid.size()) {
      EXPECT_EQ(total, c.room) << c.what << ": the columns fill the room";
    }
  }
}

TEST_F(PlanGridTest, WithoutAPlanTheGridIsEmptyAndItsTogglesDoNothing) {
  EXPECT_TRUE(grid->rows().empty());
  EXPECT_FALSE(grid->findChild<QCheckBox*>("changesOnly")->isEnabled());
  // Disabling a box stops the user, not setChecked, so this does reach the toggle's handler with
  // no plan there to change.
  grid->findChild<QCheckBox*>("changesOnly")->setChecked(true);
  EXPECT_FALSE(model->plan_model().line_plan());
}

TEST_F(PlanGridTest, EveryRowShowsItsUnitAndWhereItIsNow) {
  open_line();
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(in<QLabel>(kA, "unitName")->text(), "Spot");
  EXPECT_EQ(in<QLabel>(kA, "unitUid")->text(), kA);
  EXPECT_FALSE(in<QLabel>(kB, "unitUid")) << "no label, no second line";
  // Address 1 with a footprint of 12 ends on 1 + 12 - 1 = 12.
  EXPECT_EQ(in<QLabel>(kA, "now")->text(), "001–012 · mode 1");
  EXPECT_EQ(in<QLineEdit>(kA, "address")->text(), "1");
  EXPECT_EQ(in<QLineEdit>(kA, "address")->accessibleName(), "Address for row 1, Spot");
  EXPECT_EQ(in<QComboBox>(kB, "mode")->accessibleName(), "Mode for row 2, 7FF0:00000002");
  EXPECT_EQ(in<QComboBox>(kB, "mode")->itemText(1), "2 Extended — 16 ch");
  EXPECT_EQ(in<QLabel>(kC, "now")->text(), "no DMX");
  // isHidden asks about the widget's own state and does not depend on whether the grid is on
  // screen.
  EXPECT_TRUE(in<QLineEdit>(kC, "address")->isHidden()) << "footprint 0: no address to type";
  EXPECT_FALSE(in<QLabel>(kC, "noAddress")->isHidden());
  EXPECT_TRUE(in<QLabel>(kA, "noAddress")->isHidden());
  EXPECT_EQ(in<QLabel>(kC, "noAddress")->text(), "—");
  EXPECT_EQ(in<QLabel>(kC, "modeText")->text(), "—");
  EXPECT_EQ(in<QToolButton>(kB, "identify")->accessibleName(), "Identify row 2, 7FF0:00000002");
}

TEST_F(PlanGridTest, TypedAddressesAreKeptAsTypedAndCheckedOnEveryKey) {
  open_line();
  QLineEdit* address = in<QLineEdit>(kA, "address");
  // The first key then replaces the "1" instead of being added to it.
  address->selectAll();
  QTest::keyClicks(address, "4x");
  EXPECT_EQ(address->text(), "4x");
  EXPECT_EQ(model->plan_model().line_plan()->addresses.at(kA), "4x");
  // "4x" must not be read as 4: text that is not a number in full becomes 0, while the plan keeps
  // the text itself.
  EXPECT_EQ(planned(kA), 0) << "not a number: address 0, which the check refuses";
  ASSERT_TRUE(model->plan_model().line_plan()->check_of(kA));
  EXPECT_FALSE(model->plan_model().line_plan()->check_of(kA)->refusals.empty());
  EXPECT_EQ(in<SymbolImage>(kA, "changeMark")->symbol(), "exclamationmark.triangle.fill");
  // The same field is used after several checks, so the grid must update its rows in place.
  // Rebuilding them on a key would leave this pointer dangling and take the user's cursor away.
  QTest::keyClick(address, Qt::Key_Backspace);
  QTest::keyClick(address, Qt::Key_Backspace);
  QTest::keyClicks(address, "40");
  EXPECT_EQ(planned(kA), 40);
  EXPECT_EQ(in<SymbolImage>(kA, "changeMark")->symbol(), "arrow.right.circle.fill");
  EXPECT_EQ(in<SymbolImage>(kA, "changeMark")->accessibleName(), "Changes");
  // B was not touched, and A's new place on 40 does not meet it, so B has no mark.
  EXPECT_EQ(in<SymbolImage>(kB, "changeMark")->symbol(), "");
}

TEST_F(PlanGridTest, ChangesOnlyKeepsTheRowNumbers) {
  open_line();
  auto* only = grid->findChild<QCheckBox*>("changesOnly");
  only->click();
  EXPECT_TRUE(model->plan_model().line_plan()->changes_only);
  // Nothing differs from the line yet, so the filter leaves no row and the label takes their
  // place.
  EXPECT_TRUE(grid->rows().empty());
  EXPECT_TRUE(grid->findChild<QLabel*>("noChanges")->isVisible());
  EXPECT_EQ(grid->findChild<QLabel*>("noChanges")->text(), "No unit changes yet.");
  // The address goes into the plan without the field, so the check is run by hand; after it B
  // counts as changed.
  edit([](appmodel::LinePlanState& p) { p.addresses[kB] = "60"; });
  model->plan_model().recheck_line_plan();
  // B is now the first row shown but keeps its number in the plan, 2.
  EXPECT_EQ(numbers(), QStringList{"2"});
  EXPECT_FALSE(grid->findChild<QLabel*>("noChanges")->isVisible());
}

TEST_F(PlanGridTest, AModeChoiceGoesToTheModel) {
  open_line();
  QComboBox* mode = in<QComboBox>(kB, "mode");
  EXPECT_EQ(mode->currentIndex(), 0) << "the unit's own mode";
  grid->findChild<QCheckBox*>("reflow")->click();
  EXPECT_TRUE(model->plan_model().line_plan()->reflow);
  // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the test
  // sends it itself.
  mode->setCurrentIndex(1);
  Q_EMIT mode->activated(1);
  EXPECT_EQ(model->plan_model().line_plan()->modes.at(kB), 2);
  EXPECT_EQ(sink.names(), QStringList{"Change Mode"}) << "a reflowing change is one undo step";
  EXPECT_EQ(in<QLabel>(kB, "now")->text(), "013–024 · mode 1") << "now is where it is";

  // The mode goes back with reflow off. The choice still reaches the plan, while the sink keeps
  // just the one step from before.
  grid->findChild<QCheckBox*>("reflow")->click();
  mode->setCurrentIndex(0);
  Q_EMIT mode->activated(0);
  EXPECT_EQ(model->plan_model().line_plan()->modes.at(kB), 1);
  EXPECT_EQ(sink.names(), QStringList{"Change Mode"}) << "without reflow, no step";
}

TEST_F(PlanGridTest, HoverAndTheHeldBlockShowOnTheRows) {
  open_line();
  // Enter and leave are sent straight to the row, so the test does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(grid->row(kA), &enter);
  EXPECT_EQ(model->plan_model().line_plan()->hovered, kA);
  EXPECT_TRUE(grid->row(kA)->hovered());
  // The hover has passed to B, as when a map sets it, before A's leave arrives. A may clear the
  // hover only if it is its own.
  edit([](appmodel::LinePlanState& p) { p.hovered = kB; });
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(grid->row(kA), &leave);
  EXPECT_EQ(model->plan_model().line_plan()->hovered, kB) << "another unit hovered stays hovered";

  // B takes A's address with the same mode and footprint, which makes the two a stack and not an
  // overlap.
  edit([](appmodel::LinePlanState& p) { p.addresses[kB] = "1"; });
  model->plan_model().recheck_line_plan();  // A and B a stack on 1
  // Selecting one of a stack holds both, and the rows are marked by what is held, so B is marked
  // as well.
  model->plan_model().select_plan_unit(std::string(kA), false);
  EXPECT_TRUE(grid->row(kA)->marked());
  EXPECT_TRUE(grid->row(kB)->marked());
  EXPECT_FALSE(grid->row(kC)->marked());
  EXPECT_EQ(in<SymbolImage>(kA, "changeMark")->symbol(), "square.stack.3d.up.fill");
}

TEST_F(PlanGridTest, IdentifyFailsIntoTheProblemAndWaitsWhileBusy) {
  open_line();
  QToolButton* identify = in<QToolButton>(kB, "identify");
  identify->click();
  // Answers the identify command just sent with a failure. The reply comes back later, hence the
  // wait for the problem text.
  fail_last("set_identify_lit", "no reply");
  ASSERT_TRUE(wait_until([&] { return model->plan_model().line_plan()->problem.has_value(); }));
  EXPECT_EQ(model->plan_model().line_plan()->problem, "Identify on row 2: no reply");
  EXPECT_FALSE(model->error_message()) << "not the banner";
  // The button follows the model's busy state while it is shown, with no new plan needed.
  appmodel::TestAccess::set_busy(*model, true);
  EXPECT_FALSE(identify->isEnabled());
  appmodel::TestAccess::set_busy(*model, false);
  // Once B is reported as identifying, the same button turns into the one that stops it, and its
  // spoken name and tooltip change with it.
  appmodel::TestAccess::set_identifying(model->output_model(), {kB});
  EXPECT_EQ(identify->accessibleName(), "Stop Identify, row 2, 7FF0:00000002");
  EXPECT_EQ(identify->toolTip(), "Stop this unit identifying");
}

}  // namespace plan_grid_test
}  // namespace veltrix::ui
