// The universe report's plan buttons on a fake line: "Change Addresses and
// Modes…" and "Put Them Back…" are offered only while a plan may open on
// the line, and follow the model when that changes.

#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

#include "plan/plan_fixture.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace universe_report_plan_test {

using appmodel::plan_test::unit;
using veltrix::testing::wait_until;

constexpr const char* kFirst = "7FF0:00000001";
constexpr const char* kSecond = "7FF0:00000002";

class UniverseReportPlanTest : public appmodel::plan_test::PlanFixture {
 protected:
  QPushButton* button(UniverseReportView& report, const char* name) const {
    return report.findChild<QPushButton*>(QString::fromLatin1(name));
  }
  // The button's enabled state once the report has laid itself out again.
  bool settles_to(UniverseReportView& report, const char* name, bool enabled) const {
    return wait_until([&] {
      QPushButton* shown = button(report, name);
      return shown && shown->isEnabled() == enabled;
    });
  }
};

TEST_F(UniverseReportPlanTest, PutThemBackIsOfferedOnlyWhileAPlanMayOpen) {
  appmodel::TestAccess::set_fixtures(*model, {appmodel::Fixture{kFirst, {}, {}}, appmodel::Fixture{kSecond, {}, {}}});
  appmodel::TestAccess::set_line_put_back(model->plan_model(), {0});
  UniverseReportView report(UniverseReportView::Models::of(*model), {});
  report.set_line(std::nullopt);
  report.show();
  ASSERT_TRUE(button(report, "putThemBack")->isVisible());
  EXPECT_TRUE(settles_to(report, "putThemBack", true));

  // A plan open on the line: no second one, though the open one can be shown.
  model->plan_model().open_line_plan(std::nullopt);
  ASSERT_TRUE(model->plan_model().line_plan());
  EXPECT_TRUE(settles_to(report, "putThemBack", false)) << "put back while a plan is open";
  answer_last("plan_line", std::vector<appmodel::plan_test::LineUnit>{unit(kFirst, 1), unit(kSecond, 13)});
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_TRUE(settles_to(report, "putThemBack", false));
  EXPECT_TRUE(settles_to(report, "changeAddresses", true)) << "the open plan is this line's";
  appmodel::TestAccess::set_line_plan(model->plan_model(), std::nullopt);
  EXPECT_TRUE(settles_to(report, "putThemBack", true));

  // Every unit left alone: nothing a plan could change.
  appmodel::TestAccess::set_left_alone(model->readings(), {kFirst, kSecond});
  EXPECT_TRUE(settles_to(report, "putThemBack", false)) << "put back with every unit left alone";
  EXPECT_TRUE(settles_to(report, "changeAddresses", false));
  appmodel::TestAccess::set_left_alone(model->readings(), {kSecond});
  EXPECT_TRUE(settles_to(report, "putThemBack", true));
  EXPECT_TRUE(button(report, "putThemBack")->isVisible());
}

}  // namespace universe_report_plan_test
}  // namespace veltrix::ui
