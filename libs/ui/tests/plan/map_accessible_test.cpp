// What a screen reader finds on the channel maps: the read-only map's
// summary, the editable map's block elements with their names, values and
// actions, read and invoked through the accessibility interfaces.

#include "veltrix/ui/plan/map_accessible.hpp"

#include <gtest/gtest.h>

#include "plan/plan_fixture.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/plan/channel_map.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace map_accessible_test {

using appmodel::plan_test::RecordingSink;
using appmodel::plan_test::unit;

constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";

class MapAccessibility : public appmodel::plan_test::PlanFixture {
 protected:
  // The base SetUp runs first because the map is built from the fixture's model. Passing the map
  // as the connection's context object makes Qt drop the connection when the map is destroyed, so
  // the lambda cannot run sync on a map that is gone.
  void SetUp() override {
    PlanFixture::SetUp();
    map = std::make_unique<ChannelMap>(model->plan_model(), model->output_facts(), &sink);
    QObject::connect(&model.get()->plan_model(), &appmodel::PlanModel::line_plan_changed, map.get(),
                     [this] { sync(); });
  }
  // The map goes before the base fixture is torn down, since it was constructed on the plan model
  // and output facts reached through that fixture's model.
  void TearDown() override {
    map.reset();
    PlanFixture::TearDown();
  }
  // A "Spot" on 1 to 12; B and C a stack on 40 to 51, C identifying.
  void open_line(bool editable) {
    // Set before the units are opened, so that a sync triggered by a plan change during opening
    // already reads the right flag.
    editable_ = editable;
    opened({unit(kA, 1, "Spot"), unit(kB, 40), unit(kC, 40)});
    appmodel::TestAccess::set_identifying(model->output_model(), {kC});
    // The connection from SetUp listens to the plan model only, so the identifying change made on
    // the output model needs this explicit refresh.
    sync();
  }
  void sync() {
    // Without a line plan there is nothing to show, and the dereference below would be invalid.
    if (!model->plan_model().line_plan()) return;
    const auto& plan = *model->plan_model().line_plan();
    map->show_units("Proposed", map_units(plan.checked, plan, MapSide::Proposed), plan.hovered, plan.selected,
                    editable_);
  }
  // Queries the canvas inside the map, not the map widget. Qt owns the returned interface, so
  // tests must not delete it.
  QAccessibleInterface* element() { return QAccessible::queryAccessibleInterface(map->canvas()); }

  RecordingSink sink;
  std::unique_ptr<ChannelMap> map;
  bool editable_ = true;
};

TEST_F(MapAccessibility, AReadOnlyMapSpeaksItsSummary) {
  open_line(false);
  QAccessibleInterface* map_element = element();
  ASSERT_TRUE(map_element);
  EXPECT_EQ(map_element->text(QAccessible::Name), "Proposed");
  EXPECT_EQ(map_element->childCount(), 0);
  // B and C cover the same channels yet the summary says "no overlaps", because a stack does not
  // count as one.
  EXPECT_EQ(map_element->text(QAccessible::Value),
            "no overlaps; row 1 on 1 to 12; row 2 on 40 to 51; row 3 on 40 to 51, identifying");
}

TEST_F(MapAccessibility, EachMovableBlockIsAnAdjustableElement) {
  open_line(true);
  QAccessibleInterface* map_element = element();
  EXPECT_EQ(map_element->text(QAccessible::Value), "");
  ASSERT_EQ(map_element->childCount(), 2) << "the stack is one block";
  QAccessibleInterface* spot = map_element->child(0);
  QAccessibleInterface* stack = map_element->child(1);
  EXPECT_EQ(spot->text(QAccessible::Name), "row 1, Spot");
  EXPECT_EQ(spot->text(QAccessible::Value), "1 to 12");
  EXPECT_EQ(stack->text(QAccessible::Name), "rows 2 to 3, a stack of 2, 7FF0:00000002");
  // One identifying member is enough to mark the whole stack: only C identifies here.
  EXPECT_EQ(stack->text(QAccessible::Value), "40 to 51, identifying");
  EXPECT_EQ(map_element->indexOfChild(stack), 1);
  EXPECT_EQ(stack->parent(), map_element);
  // Twelve channels in one row: eleven steps of 13 pixels plus a last cell 12 wide, giving 155 by
  // 12.
  EXPECT_EQ(stack->rect().size(), QSize(13 * 11 + 12, 12)) << "its frame on the map";
  EXPECT_FALSE(spot->state().selected);

  QAccessibleActionInterface* actions = spot->actionInterface();
  ASSERT_TRUE(actions);
  EXPECT_EQ(actions->actionNames(),
            (QStringList{QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction(),
                         "Move one channel later", "Move one channel earlier", "Move one row later",
                         "Move one row earlier", "Move flush against the unit before",
                         "Move flush against the unit after"}));
  struct Case {
    QString action;
    std::int64_t to;
  };
  // The cases form a chain, each starting where the previous one left the Spot, so their order
  // matters. A row is 32 channels, hence 2 to 34. Flush against the unit after gives 28, as 28 to
  // 39 ends just before the stack at 40. With no unit before it, the Spot goes to channel 1.
  const std::vector<Case> cases = {
      {QAccessibleActionInterface::increaseAction(), 2}, {"Move one row later", 34},
      {QAccessibleActionInterface::decreaseAction(), 33}, {"Move one row earlier", 1},
      {"Move flush against the unit after", 28},          {"Move flush against the unit before", 1},
      {"Move one channel later", 2},                      {"Move one channel earlier", 1},
  };
  // The interfaces fetched before the first move are reused throughout, so they have to stay valid
  // while the plan changes beneath them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action.toStdString());
    actions->doAction(c.action);
    EXPECT_EQ(planned(kA), c.to);
  }
  EXPECT_TRUE(spot->state().selected) << "an action selects its block first";
  EXPECT_EQ(sink.names(), QStringList{"Move Unit"}) << "one step for the run of moves";
  ASSERT_FALSE(spoken.empty());
  EXPECT_EQ(spoken.back(), "row 1, Spot, 1 to 12");

  stack->actionInterface()->doAction("Move one channel later");
  EXPECT_EQ(planned(kB), 41);
  EXPECT_EQ(planned(kC), 41) << "the stack moves as one";
}

}  // namespace map_accessible_test
}  // namespace veltrix::ui
