// Editing on the channel map: the pointer's hover, clicks and drags, the
// arrow keys, Tab through the movable blocks, Return and Escape, each
// driven by explicit events on a plan the engine's own check judges.

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "plan/plan_fixture.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/plan/channel_map.hpp"

namespace veltrix::ui {
namespace map_editing_test {

using appmodel::plan_test::RecordingSink;
using appmodel::plan_test::unit;
using D = appmodel::MapMove::Direction;

constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";

// The map's cell geometry in canvas points: slot 33 is the first cell of the second row, with its
// centre at (6, 19).
QPointF centre(int slot) { return {((slot - 1) % 32) * 13 + 6.0, ((slot - 1) / 32) * 13 + 6.0}; }

// Events go to the canvas, the map turns them into changes on the plan model, and the model's
// signal brings the new plan back through sync, so each check sees the whole round trip. The sink
// records the undo steps, and the line edit gives the focus somewhere else to go.
class MapEditing : public appmodel::plan_test::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    // The window owns the map and the line edit, so the raw pointers hold good until TearDown
    // resets the window.
    map = new ChannelMap(model->plan_model(), model->output_facts(), &sink, window.get());
    column->addWidget(map);
    after = new QLineEdit(window.get());
    column->addWidget(after);
    // The map is the connection's context object, so the connection ends with the map and the
    // lambda cannot run on a deleted one.
    QObject::connect(&model.get()->plan_model(), &appmodel::PlanModel::line_plan_changed, map,
                     [this] { sync(); });
  }
  void TearDown() override {
    // The window goes first, because the map in it was built on the base fixture's model.
    window.reset();
    PlanFixture::TearDown();
  }

  // A: 5 to 16; B and C a stack on 100 to 111; D alone on 300.
  void open_line(bool editable = true) {
    // Set before the plan opens, since sync reads it and may already run from the signal that
    // opening sends.
    editable_ = editable;
    opened({unit(kA, 5, "Spot"), unit(kB, 100), unit(kC, 100), unit("7FF0:00000004", 300)});
    sync();
    window->show();
    QApplication::setActiveWindow(window.get());
    // A widget reports focus only in the active window, so the focus and Tab tests depend on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void sync() {
    // A test may drop the plan while the map is still connected; the signal then finds nothing to
    // show.
    if (!model->plan_model().line_plan()) return;
    const auto& plan = *model->plan_model().line_plan();
    // Editing takes both the test's own switch and a plan in its editing phase. Hover and
    // selection are passed in either case, so a read-only map shows them too.
    map->show_units("Proposed", map_units(plan.checked, plan, MapSide::Proposed), plan.hovered, plan.selected,
                    editable_ && plan.phase == appmodel::LinePlanState::Phase::Editing);
  }
  void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers mods = {}) {
    // Qt names the button that caused an event, which for a move is none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The held buttons are the state after the event: still down during a move, up again on
    // release. That is what tells a drag's moves from hovering.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, map->canvas()->mapToGlobal(at), button, held, mods);
    // sendEvent delivers at once, so the model can be checked on the next line without an event
    // loop.
    QApplication::sendEvent(map->canvas(), &event);
  }
  // A move with no button held, which the map must take as hovering and not as part of a drag.
  void hover_at(QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, map->canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(map->canvas(), &event);
  }
  // Press on the first point, move through the others, release on the last. A path of one point
  // has no moves and is a click.
  void drag(const std::vector<QPointF>& path, Qt::KeyboardModifiers mods = {}) {
    mouse(QEvent::MouseButtonPress, path.front(), mods);
    for (std::size_t i = 1; i < path.size(); ++i) mouse(QEvent::MouseMove, path[i], mods);
    mouse(QEvent::MouseButtonRelease, path.back(), mods);
  }
  void click(int slot, Qt::KeyboardModifiers mods = {}) { drag({centre(slot)}, mods); }
  // Sends a key to the map; whether anything took it.
  bool key(int code, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent event(QEvent::KeyPress, code, mods);
    // A key that a widget ignores is offered to its parents in turn, so a false result means that
    // neither the map nor anything above it took the key.
    QApplication::sendEvent(map->canvas(), &event);
    return event.isAccepted();
  }
  // Needs an open plan, as the optional is read without a check.
  std::optional<std::string> selected() const { return model->plan_model().line_plan()->selected; }

  RecordingSink sink;
  std::unique_ptr<QWidget> window;
  ChannelMap* map = nullptr;
  QLineEdit* after = nullptr;
  bool editable_ = true;
};

TEST_F(MapEditing, ADragMovesTheBlockByItsGrabOffsetAsOneUndoStep) {
  open_line();
  // A starts on 5 and is grabbed at slot 9, an offset of 4. The last point lies outside the grid
  // and counts as slot 512, so the start becomes 508. The two moves on the way still make one step
  // to undo.
  drag({centre(9), centre(3), {500, 300}});
  EXPECT_EQ(planned(kA), 508) << "past the corner: the last cell, less the offset of 4";
  EXPECT_EQ(sink.names(), QStringList{"Move Unit"});
  EXPECT_EQ(selected(), kA);
  EXPECT_TRUE(map->canvas()->hasFocus());
  sink.undo();
  EXPECT_EQ(planned(kA), 5);

  // 3 - 4 is -1, which is below the first slot, so the start stops at 1.
  drag({centre(9), centre(3)});
  EXPECT_EQ(planned(kA), 1) << "slot 3 less the offset of 4, held at 1";
  // Grabbed on its first slot, the block has an offset of 0 and may start on 512, although its 12
  // slots then run past the end of the map.
  drag({centre(1), centre(512)});
  EXPECT_EQ(planned(kA), 512) << "only the start is held to the map";
}

TEST_F(MapEditing, DragsThatMoveNothingRecordNothing) {
  open_line();
  // Far enough from the press to be a drag, yet still inside the 12-point cell of slot 9, so the
  // start works out as 5 again.
  drag({centre(9), centre(9) + QPointF(4, 4)});
  EXPECT_EQ(planned(kA), 5);
  EXPECT_TRUE(sink.done.empty()) << "released where it began";
  EXPECT_EQ(selected(), kA) << "a drag selects what it takes";
  // What a drag carries is settled by the press. Passing over A on the way to slot 40 must not
  // pick it up.
  drag({centre(200), centre(9), centre(40)});
  EXPECT_EQ(planned(kA), 5) << "a drag from an empty slot takes nothing along";
  EXPECT_TRUE(sink.done.empty());
  // Clears the selection left by the first drag, so that finding A selected below can be put down
  // to the short drag.
  click(200);
  drag({centre(9), centre(9) + QPointF(2, 0)});
  EXPECT_EQ(planned(kA), 5) << "under 3 points it is a click";
  EXPECT_EQ(selected(), kA);
}

TEST_F(MapEditing, AStackMovesTogetherUnlessTakenAlone) {
  open_line();
  // One map row down. B and C share slots, model and mode, so grabbing the stack carries both.
  drag({centre(100), centre(132)});
  EXPECT_EQ(planned(kB), 132);
  EXPECT_EQ(planned(kC), 132);
  // B leaves for 164 while C stays behind, which also breaks up the stack.
  drag({centre(132), centre(164)}, Qt::ControlModifier);
  EXPECT_EQ(planned(kB), 164);
  EXPECT_EQ(planned(kC), 132) << "Ctrl takes one unit alone";
  // One step for each drag, even though the first moved two units.
  EXPECT_EQ(sink.done.size(), 2u);
}

TEST_F(MapEditing, ClicksSelectWithTheStackOrAlone) {
  open_line();
  click(101);
  EXPECT_EQ(selected(), kB);
  // The selection names the first unit of the stack, while the held list has all the units that
  // would move with it.
  EXPECT_EQ(model->plan_model().line_plan()->held->uids, (std::vector<std::string>{kB, kC}));
  for (auto mods : {Qt::AltModifier, Qt::ControlModifier}) {
    // The empty slot drops what is held, so each modifier is tried from a clean start and not on
    // the previous click's result.
    click(200);
    click(101, mods);
    EXPECT_EQ(model->plan_model().line_plan()->held->uids, std::vector<std::string>{kB});
  }
  // The line edit has the focus before the click, so a map that took it without a block under the
  // pointer would be noticed.
  after->setFocus();
  click(200);
  EXPECT_EQ(selected(), std::nullopt) << "an empty slot clears the selection";
  EXPECT_TRUE(after->hasFocus()) << "and leaves the focus where it was";
}

TEST_F(MapEditing, HoverFollowsThePointerOnEveryMapAndAReadOnlyMapEditsNothing) {
  open_line(false);
  EXPECT_EQ(map->canvas()->focusPolicy(), Qt::NoFocus);
  hover_at(centre(7));
  EXPECT_EQ(model->plan_model().line_plan()->hovered, kA);
  EXPECT_TRUE(map->canvas()->over_block());
  hover_at(centre(250));
  EXPECT_EQ(model->plan_model().line_plan()->hovered, std::nullopt);
  // Over a stack the hover names its first unit.
  hover_at(centre(101));
  EXPECT_EQ(model->plan_model().line_plan()->hovered, kB);
  // The pointer leaving the canvas ends the hover, though no move to an empty slot came before it.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(map->canvas(), &leave);
  EXPECT_EQ(model->plan_model().line_plan()->hovered, std::nullopt);
  EXPECT_FALSE(map->canvas()->over_block());

  click(7);
  drag({centre(7), centre(60)});
  EXPECT_EQ(selected(), std::nullopt);
  EXPECT_EQ(planned(kA), 5);
  // Clicks cannot select on this map, so the model does it. The arrow key then has a unit to act
  // on and is still refused.
  model->plan_model().select_plan_unit(std::string(kA), false);
  EXPECT_FALSE(key(Qt::Key_Right));
  EXPECT_EQ(planned(kA), 5);
}

TEST_F(MapEditing, ArrowsStepAndShiftFlushesOtherModifiersPassOn) {
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    bool taken;
    std::int64_t to;
  };
  // All start with A on 5, 12 slots long. Down adds a row: 5 + 32 = 37. Flush right puts A's last
  // slot on 99, just before B on 100, so it starts on 88. A key that passes on leaves A on 5.
  const std::vector<Case> cases = {
      {"right", Qt::Key_Right, {}, true, 6},
      {"down", Qt::Key_Down, {}, true, 37},
      {"shift-right: flush before B", Qt::Key_Right, Qt::ShiftModifier, true, 88},
      {"shift-left: flush to 1", Qt::Key_Left, Qt::ShiftModifier, true, 1},
      {"shift-down: a row step", Qt::Key_Down, Qt::ShiftModifier, true, 37},
      {"ctrl-right passes on", Qt::Key_Right, Qt::ControlModifier, false, 5},
      {"alt-right passes on", Qt::Key_Right, Qt::AltModifier, false, 5},
      {"meta-right passes on", Qt::Key_Right, Qt::MetaModifier, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping the plan lets open_line begin afresh, so no case starts from the address the one
    // before it reached.
    appmodel::TestAccess::set_line_plan(model->plan_model(), std::nullopt);
    open_line();
    click(6);
    EXPECT_EQ(key(c.key, c.mods), c.taken);
    EXPECT_EQ(planned(kA), c.to);
  }
}

TEST_F(MapEditing, ReturnAndEscapeClearTheSelectionOnlyWhenThereIsOne) {
  open_line();
  for (int code : {Qt::Key_Return, Qt::Key_Escape}) {
    click(6);
    EXPECT_TRUE(key(code));
    EXPECT_EQ(selected(), std::nullopt);
    // The first press used up the selection, so the second finds none and must be left for others,
    // such as a window that closes on Escape.
    EXPECT_FALSE(key(code)) << "with nothing selected it goes on to the window";
  }
}

TEST_F(MapEditing, TabWalksTheMovableBlocksAndLeavesAtEitherEnd) {
  open_line();
  // The focus has to arrive at the canvas from elsewhere, with a Tab reason, for the first block
  // to be selected.
  after->setFocus(Qt::OtherFocusReason);
  map->canvas()->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(selected(), kA) << "taking the focus selects the first block";
  // Clearing the selection keeps the focus on the map, a state in which Tab must start again at
  // the first block and not leave.
  model->plan_model().select_plan_unit(std::nullopt, false);
  ASSERT_TRUE(map->canvas()->hasFocus());
  QTest::keyClick(map->canvas(), Qt::Key_Tab);
  EXPECT_EQ(selected(), kA) << "Tab with nothing selected: the first block";
  QTest::keyClick(map->canvas(), Qt::Key_Tab);
  EXPECT_EQ(selected(), kB) << "the stack is one block";
  EXPECT_EQ(model->plan_model().line_plan()->held->uids, (std::vector<std::string>{kB, kC}));
  QTest::keyClick(map->canvas(), Qt::Key_Tab);
  EXPECT_EQ(selected(), "7FF0:00000004");
  // The blocks in order are A, the stack of B and C, and the unit on 300. Back-tab goes from the
  // last to the stack as a whole.
  QTest::keyClick(map->canvas(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(selected(), kB);
  // From the stack the first Tab reaches the unit on 300 and the second goes past the end.
  QTest::keyClick(map->canvas(), Qt::Key_Tab);
  QTest::keyClick(map->canvas(), Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus()) << "Tab on the last block leaves the map";
  EXPECT_EQ(selected(), std::nullopt) << "losing the focus clears the selection";

  map->canvas()->setFocus(Qt::BacktabFocusReason);
  // Entering backwards may have selected a block; clearing it lets the next back-tab show where it
  // starts from nothing.
  model->plan_model().select_plan_unit(std::nullopt, false);
  ASSERT_TRUE(map->canvas()->hasFocus());
  QTest::keyClick(map->canvas(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(selected(), "7FF0:00000004") << "back-tab with nothing selected: the last block";
  // Puts the selection on the first block, so one more back-tab has nowhere to go within the map.
  model->plan_model().select_plan_unit(std::string(kA), false);
  QTest::keyClick(map->canvas(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(map->canvas()->hasFocus()) << "back-tab on the first block leaves the map";
}

}  // namespace map_editing_test
}  // namespace veltrix::ui
