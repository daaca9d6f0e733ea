// Editing a line plan: nudges, flushes, drags and mode changes, their undo
// steps and what is spoken after each move.

#include <gtest/gtest.h>

#include "plan/plan_fixture.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::plan_test {
namespace edit_line_plan_test {

using D = MapMove::Direction;

// Each test opens a plan of a few units, calls an editing method of the plan model, and reads back
// the planned addresses, the hold, the spoken texts and the undo steps. The hold that
// select_plan_unit makes carries the units that move together and the addresses they started from;
// undoing a move starts it again, while undoing a mode change leaves none. RecordingSink takes the
// place of the undo stack, so steps can be counted, named, undone and redone. The expected numbers
// rest on units that cover 12 slots until their mode changes.
constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";

class EditLinePlan : public PlanFixture {};

TEST_F(EditLinePlan, NudgesStopAtTheEdgesOfTheMap) {
  struct Case {
    const char* what;
    std::uint16_t at;
    D direction;
    bool flush;
    std::int64_t to;
  };
  // With 12 slots on a map of 512 in rows of 32, the last start that fits is 512 - 12 + 1 = 501.
  // Up takes 32 off if at least 1 is left (33 to 1, but 32 stays), and down adds 32 if the result
  // is at most 512 (480 to 512, but 481 stays). A plain nudge is bounded by the start address
  // alone, so 501 may go to 502, while a flush to the right keeps the whole footprint on the map.
  const std::vector<Case> cases = {
      {"left at 1", 1, D::Left, false, 1},
      {"up from 1", 1, D::Up, false, 1},
      {"up from 32", 32, D::Up, false, 32},
      {"up from 33", 33, D::Up, false, 1},
      {"down from 481", 481, D::Down, false, 481},
      {"down from 480", 480, D::Down, false, 512},
      {"right from 512", 512, D::Right, false, 512},
      {"right steps past the end of the footprint", 501, D::Right, false, 502},
      {"flush right with no neighbour ends on 512", 100, D::Right, true, 501},
      {"flush left with no neighbour starts on 1", 100, D::Left, true, 1},
      {"flush up is a row step", 100, D::Up, true, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case's plan and spoken texts are dropped, so its address and hold cannot reach this
    // case.
    TestAccess::set_line_plan(model->plan_model(), std::nullopt);
    spoken.clear();
    opened({unit(kA, c.at, "Spot left")});
    model->plan_model().select_plan_unit(std::string(kA), false);
    RecordingSink sink;
    model->plan_model().nudge_plan_unit(c.direction, c.flush, &sink);
    EXPECT_EQ(planned(kA), c.to);
    const bool moved = c.to != c.at;
    EXPECT_EQ(spoken.size(), moved ? 1u : 0u) << "a move is spoken, no move says nothing";
    EXPECT_EQ(sink.done.size(), moved ? 1u : 0u);
  }
}

TEST_F(EditLinePlan, FlushStopsAgainstTheNeighbourAndAStackMovesAsOne) {
  // A and B share slot 1 and form a stack, so selecting A holds both. C starts on 200, so a flush
  // to the right ends on 199 and starts on 200 - 12 = 188.
  opened({unit(kA, 1, "Spot left"), unit(kB, 1), unit(kC, 200)});
  model->plan_model().select_plan_unit(std::string(kA), false);
  EXPECT_EQ(model->plan_model().line_plan()->held->uids, (std::vector<std::string>{kA, kB}));
  RecordingSink sink;
  model->plan_model().nudge_plan_unit(D::Right, true, &sink);
  EXPECT_EQ(planned(kA), 188) << "ends on 199, against C";
  EXPECT_EQ(planned(kB), 188);
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0], "rows 1 to 2, a stack of 2, Spot left, 188 to 199");
  model->plan_model().nudge_plan_unit(D::Right, true, &sink);
  EXPECT_EQ(planned(kA), 188) << "touching already";
  EXPECT_EQ(spoken.size(), 1u);
}

TEST_F(EditLinePlan, ARunOfNudgesIsUndoneAsOneStepAndRedone) {
  opened({unit(kA, 1, "Spot left"), unit(kB, 1), unit(kC, 200)});
  model->plan_model().select_plan_unit(std::string(kA), false);
  RecordingSink sink;
  // The nudges share one hold, so a single step carries the stack from 1 to 4, and undoing it goes
  // back to 1 and not to 3.
  for (int i = 0; i < 3; ++i) model->plan_model().nudge_plan_unit(D::Right, false, &sink);
  EXPECT_EQ(planned(kA), 4);
  EXPECT_EQ(planned(kB), 4);
  EXPECT_EQ(sink.names(), QStringList{"Move Unit"});
  EXPECT_TRUE(model->plan_model().line_plan()->held->moved);

  spoken.clear();
  sink.undo();
  EXPECT_EQ(planned(kA), 1);
  EXPECT_EQ(planned(kB), 1);
  EXPECT_TRUE(model->plan_model().line_plan()->addresses.empty()) << "back to their own addresses";
  EXPECT_FALSE(model->plan_model().line_plan()->held->moved) << "the hold starts again";
  ASSERT_EQ(spoken.size(), 1u);
  // The start of the text is compared, since more may follow the slots.
  EXPECT_EQ(spoken[0].rfind("rows 1 to 2, a stack of 2, Spot left, 1 to 12", 0), 0u) << spoken[0];

  sink.redo();
  EXPECT_EQ(planned(kA), 4);
  EXPECT_EQ(planned(kB), 4);
  EXPECT_EQ(model->plan_model().line_plan()->checked->units.front().to->address, 4)
      << "checked again";

  // Once the plan is under review the step does nothing and is spent.
  edit([](LinePlanState& p) { p.phase = Phase::Confirming; });
  sink.undo();
  EXPECT_EQ(planned(kA), 4);
  EXPECT_TRUE(sink.undone.empty());
}

TEST_F(EditLinePlan, AUnitSelectedAloneLeavesItsStack) {
  opened({unit(kA, 1), unit(kB, 1)});
  // Passing true selects B without the rest of its stack, where false would hold A as well. One
  // row down takes B from 1 to 33, and the null sink means the move registers no undo.
  model->plan_model().select_plan_unit(std::string(kB), true);
  model->plan_model().nudge_plan_unit(D::Down, false, nullptr);
  EXPECT_EQ(planned(kB), 33);
  EXPECT_EQ(planned(kA), 1);
}

TEST_F(EditLinePlan, ADragRegistersItsUndoWhenItEndsElsewhere) {
  opened({unit(kA, 10, "Spot left"), unit(kB, 100)});
  model->plan_model().select_plan_unit(std::string(kA), false);
  // A copy is taken because the hold's own record changes when the drag ends. It is the start that
  // the drop compares with and that undo returns to.
  const PlanFields was = model->plan_model().line_plan()->held->was;
  RecordingSink sink;
  model->plan_model().drop_plan_unit(kA, was, &sink);
  EXPECT_TRUE(sink.done.empty()) << "a drag that ends where it began";
  EXPECT_TRUE(spoken.empty());

  // The stop at 50 leaves no trace in the undo: the step runs from 10 to 60.
  model->plan_model().move_plan_unit(kA, 50);
  model->plan_model().move_plan_unit(kA, 60);
  EXPECT_TRUE(sink.done.empty()) << "moving registers nothing by itself";
  model->plan_model().drop_plan_unit(kA, was, &sink);
  EXPECT_EQ(sink.names(), QStringList{"Move Unit"});
  // The hold now starts from where the drag ended, so the next move is measured from 60.
  EXPECT_EQ(model->plan_model().line_plan()->held->was.at(kA), "60");
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0], "row 1, Spot left, 60 to 71");
  sink.undo();
  EXPECT_EQ(planned(kA), 10);
}

TEST_F(EditLinePlan, AReflowingModeChangeMovesTheUnitsAfterItAndUndoesAsChangeMode) {
  // The units lie end to end on 1 to 12, 13 to 24 and 25 to 36. Mode 2 takes 16 slots, so with
  // reflow B goes from 13 to 17 and C from 25 to 29.
  opened({unit(kA, 1), unit(kB, 13), unit(kC, 25)});
  edit([](LinePlanState& p) { p.reflow = true; });
  model->plan_model().select_plan_unit(std::string(kA), false);
  RecordingSink sink;
  model->plan_model().choose_plan_mode(kA, 2, &sink);
  EXPECT_EQ(model->plan_model().line_plan()->modes.at(kA), 2);
  EXPECT_EQ(planned(kB), 17) << "moved by the 4 more slots";
  EXPECT_EQ(planned(kC), 29);
  EXPECT_EQ(sink.names(), QStringList{"Change Mode"});

  spoken.clear();
  sink.undo();
  EXPECT_TRUE(model->plan_model().line_plan()->modes.empty());
  EXPECT_EQ(planned(kB), 13);
  EXPECT_FALSE(model->plan_model().line_plan()->held);
  EXPECT_TRUE(spoken.empty()) << "a mode change is not spoken";
  sink.redo();
  EXPECT_EQ(planned(kC), 29);
  // Undone once more so that the nudge below starts from address 1 with no hold and with an empty
  // list of steps.
  sink.undo();

  // With no hold the next nudge moves the selected unit alone, without undo.
  model->plan_model().nudge_plan_unit(D::Right, false, &sink);
  EXPECT_EQ(planned(kA), 2);
  EXPECT_TRUE(sink.done.empty());
}

TEST_F(EditLinePlan, AModeChangeWithoutReflowCannotBeUndoneAndAFailedReflowChangesNothing) {
  opened({unit(kA, 1), unit(kB, 13)});
  RecordingSink sink;
  // A now covers 1 to 16 and so runs over B on 13. Without reflow the overlap is left in the plan
  // and B stays where it is.
  model->plan_model().choose_plan_mode(kA, 2, &sink);
  EXPECT_EQ(model->plan_model().line_plan()->modes.at(kA), 2);
  EXPECT_EQ(planned(kB), 13);
  EXPECT_TRUE(sink.done.empty());

  edit([](LinePlanState& p) { p.reflow = true; });
  // The error is thrown while the new plan is worked out, so its text becomes the plan's problem,
  // and neither the mode nor an undo step is kept.
  line->reflowing = [](auto&&...) -> tasks::edit::plan::Plan {
    throw client::ClientError("no such personality");
  };
  model->plan_model().choose_plan_mode(kB, 2, &sink);
  EXPECT_EQ(model->plan_model().line_plan()->problem, "no such personality");
  EXPECT_FALSE(model->plan_model().line_plan()->modes.contains(kB));
  EXPECT_TRUE(sink.done.empty());
}

}  // namespace edit_line_plan_test
}  // namespace veltrix::appmodel::plan_test
