// The channel walk's scripted step on the model's settable clock over a fake
// line: the walk opens once the selected unit is both listed and read,
// whichever of the two comes in first.

#include "veltrix/ui/startup/run_steps.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "output/output_fixture.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "virtual_time.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace run_steps_test {

using namespace std::chrono_literals;
using appmodel::output_test::kUnit;

class ChannelWalkStep : public appmodel::output_test::OutputFixture {
 protected:
  void run(const char* value) {
    ScriptSteps steps;
    add_run_steps(steps);
    StepContext context;
    context.variable = QStringLiteral("VELTRIX_AUTO_CHANNEL_WALK");
    context.value = QString::fromLatin1(value);
    (*steps.find(context.variable))(StepHost{model.get(), nullptr}, context);
  }
  void pass(std::chrono::milliseconds time) { ui::pass(*env.clock, time); }
  void list_unit() {
    appmodel::TestAccess::set_fixtures(*model, {appmodel::Fixture{kUnit, std::nullopt, std::nullopt}});
  }
  void read_unit() {
    appmodel::TestAccess::set_snapshots(model->readings(), 
        {{kUnit, appmodel::output_test::snapshot_with(kUnit, appmodel::output_test::config(1, 4))}});
  }
};

TEST_F(ChannelWalkStep, OpensOnceTheSelectedUnitIsListedAndRead) {
  struct Order {
    const char* name;
    std::function<void()> first, second;
  };
  // A unit selected by name is read at once, so its reading may be in before
  // the discovery that lists it.
  const Order orders[] = {
      {"read before listed", [this] { read_unit(); }, [this] { list_unit(); }},
      {"listed before read", [this] { list_unit(); }, [this] { read_unit(); }},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    appmodel::TestAccess::set_fixtures(*model, {});
    appmodel::TestAccess::set_snapshots(model->readings(), {});
    line->calls.clear();
    run("open");
    order.first();
    pass(3000ms);
    EXPECT_EQ(count("channel_walk_start"), 0u);
    EXPECT_FALSE(model->output_model().channel_walk());
    order.second();
    pass(300ms);
    ASSERT_EQ(count("channel_walk_start"), 1u);
    EXPECT_EQ(std::get<0>(last("channel_walk_start").arguments<std::string, bool>()), kUnit);
    ASSERT_TRUE(model->output_model().channel_walk());
    EXPECT_EQ(model->output_model().channel_walk()->uid, kUnit);
    fail_last("channel_walk_start", "closed for the next order");
    EXPECT_FALSE(model->output_model().channel_walk());
    // The step's last look for the settled walk runs out, and it ends
    // without asking again.
    pass(4100ms);
    EXPECT_EQ(count("channel_walk_start"), 1u);
    appmodel::TestAccess::set_error_message(*model, std::nullopt);
  }
}

}  // namespace run_steps_test
}  // namespace veltrix::ui
