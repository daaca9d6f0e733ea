// The load test sheet offscreen in the main window on a fake line: plan
// answers that come back out of order (only the newest request's answer is
// shown, and a stale one never enables the start), the plan section's
// states (no running monitor, channels that do not read, a refused plan),
// the hold that asks nothing again but is what the start sends, the start
// disabled while the model is busy, and its fields whole at the largest text size.

#include "veltrix/ui/monitor/load_test_sheet.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include "output/runs_fixture.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui::runs_test {
namespace load_test_sheet_test {

using tasks::load::LoadPlanned;
using PlanArgs = std::tuple<std::int64_t, std::int64_t, client::LevelPairs>;

class LoadTestSheetView : public RunsFixture {
 protected:
  void SetUp() override {
    RunsFixture::SetUp();
    record = std::make_shared<appmodel::MonitorState>(kUnit, nullptr, 2s);
    appmodel::TestAccess::set_running(*record, true);
    appmodel::TestAccess::set_monitor(model->monitor_model(), record);
    appmodel::TestAccess::set_show_load_test(model->monitor_model(), true);
    settle();
  }

  LoadTestSheet* up() const { return sheet<LoadTestSheet>(); }
  // The plan requests made so far, oldest first.
  std::vector<testing::FakeLineClient::Asked*> plans() {
    std::vector<testing::FakeLineClient::Asked*> out;
    for (auto& call : line->asked)
      if (call.name == "monitor_load_plan") out.push_back(&call);
    return out;
  }
  void answer(testing::FakeLineClient::Asked* call, const std::string& note) {
    LoadPlanned plan;
    plan.notes.push_back(said(note));
    call->pending<LoadPlanned>().complete(plan);
    settle();
  }
  void type(const QString& text) {
    up()->channels_field()->setText(text);
    settle();
  }

  std::shared_ptr<appmodel::MonitorState> record;
};

TEST_F(LoadTestSheetView, OnlyTheNewestRequestsAnswerIsShownAndEnablesTheStart) {
  ASSERT_TRUE(up());
  EXPECT_EQ(up()->level_slider()->value(), 255);
  EXPECT_EQ(up()->hold_picker()->currentText(), QStringLiteral("2 minutes"));
  ASSERT_EQ(plans().size(), 1u);
  EXPECT_EQ((plans()[0]->arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
            (PlanArgs{255, 120, client::LevelPairs{}}));

  type("9=0");
  ASSERT_EQ(plans().size(), 2u);
  EXPECT_EQ(std::get<2>(plans()[1]->arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
            (client::LevelPairs{{9, 0}}));
  // The answer for the empty field arrives after the field changed: dropped.
  answer(plans()[0], "for no channels");
  EXPECT_FALSE(up()->preview()->isVisible());
  EXPECT_FALSE(up()->start_button()->isEnabled());

  type("9=0, 10=0");
  ASSERT_EQ(plans().size(), 3u);
  answer(plans()[2], "for 9 and 10");
  EXPECT_TRUE(up()->preview()->isVisible());
  EXPECT_EQ(up()->preview_sentence()->text(), QStringLiteral("Every channel at 255, except 9 at 0 and 10 at 0."));
  EXPECT_EQ(up()->preview_notes(), QStringList{"for 9 and 10"});
  EXPECT_TRUE(up()->start_button()->isEnabled());
  // The answer for "9=0" alone comes last: it neither replaces the plan nor
  // counts as the plan for what is typed now.
  answer(plans()[1], "for 9 alone");
  EXPECT_EQ(up()->preview_notes(), QStringList{"for 9 and 10"});
  EXPECT_TRUE(up()->start_button()->isEnabled());

  // A new level asks again; until its answer comes the start waits.
  up()->set_level(127.5);
  EXPECT_EQ(up()->level(), 128);
  EXPECT_EQ(up()->level_value()->text(), QStringLiteral("128"));
  ASSERT_EQ(plans().size(), 4u);
  EXPECT_EQ(std::get<0>(plans()[3]->arguments<std::int64_t, std::int64_t, client::LevelPairs>()), 128);
  EXPECT_FALSE(up()->start_button()->isEnabled());
  answer(plans()[3], "at 128");
  EXPECT_TRUE(up()->start_button()->isEnabled());

  // Only the hold changes: nothing is asked, and the start sends the new hold.
  up()->hold_picker()->setCurrentIndex(0);
  settle();
  EXPECT_EQ(plans().size(), 4u);
  click(up()->start_button());
  ASSERT_TRUE(asked("monitor_load_start"));
  EXPECT_EQ((last("monitor_load_start").arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
            (PlanArgs{128, 30, client::LevelPairs{{9, 0}, {10, 0}}}));
  settle();
  EXPECT_FALSE(model->monitor_model().show_load_test());
  EXPECT_FALSE(up());
}

TEST_F(LoadTestSheetView, ThePlanSectionShowsOneStateAndTheStartWaitsForAllItNeeds) {
  ASSERT_TRUE(up());
  EXPECT_EQ(up()->unit_line()->text(), QString::fromStdString(model->fixtures().front().title()));
  answer(plans()[0], "ready");
  EXPECT_TRUE(up()->start_button()->isEnabled());
  EXPECT_EQ(up()->preview_sentence()->text(), QStringLiteral("Every channel at 255."));

  // Channels that do not read: the hint, no request, no start.
  type("9=0=1");
  EXPECT_TRUE(up()->invalid_line()->isVisible());
  EXPECT_EQ(up()->invalid_line()->findChild<QLabel*>(QStringLiteral("loadInvalid"))->text(),
            QString::fromUtf8("“9=0=1” is not CHANNEL=VALUE. Write each channel as CHANNEL=VALUE, separated by commas."))
      << "the hint names what it refuses";
  EXPECT_FALSE(up()->preview()->isVisible());
  EXPECT_FALSE(up()->start_button()->isEnabled());
  EXPECT_EQ(plans().size(), 1u);

  // A refused plan: its text in place of the preview, no start.
  type("9=0");
  plans()[1]->fail(client::ClientError("a load test runs on one fixture"));
  settle();
  EXPECT_TRUE(up()->error_line()->isVisible());
  EXPECT_EQ(up()->error_text()->text(), QStringLiteral("a load test runs on one fixture"));
  EXPECT_FALSE(up()->start_button()->isEnabled());

  type("");
  answer(plans()[2], "again");
  EXPECT_TRUE(up()->start_button()->isEnabled());
  appmodel::TestAccess::set_busy(*model, true);
  settle();
  EXPECT_FALSE(up()->start_button()->isEnabled());
  appmodel::TestAccess::set_busy(*model, false);

  // The monitor stops: reading again, no start; it runs: asked again.
  appmodel::TestAccess::set_running(*record, false);
  settle();
  EXPECT_TRUE(up()->reading()->isVisible());
  EXPECT_FALSE(up()->preview()->isVisible());
  EXPECT_FALSE(up()->start_button()->isEnabled());
  EXPECT_EQ(plans().size(), 3u);
  appmodel::TestAccess::set_running(*record, true);
  settle();
  EXPECT_EQ(plans().size(), 4u);

  click(up()->cancel_button());
  EXPECT_FALSE(model->monitor_model().show_load_test());
  EXPECT_EQ(count("monitor_load_start"), 0u);
}

// At the largest text size the level slider keeps a length a pointer can
// set and the hold's choice reads whole: the long label goes above its
// field rather than squeezing it (the slider had been about 25 px long).
TEST_F(LoadTestSheetView, AtTheLargestTextSizeItsFieldsKeepTheirRoomAndItsTextsAreWhole) {
  env.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  view->findChild<TextSizeRoot*>()->refresh();
  settle();
  ASSERT_NE(up(), nullptr);
  auto* slider = up()->findChild<QSlider*>();
  ASSERT_NE(slider, nullptr);
  EXPECT_GE(slider->width(), 320);
  auto* hold = up()->findChild<QComboBox*>();
  ASSERT_NE(hold, nullptr);
  EXPECT_GE(hold->width(), hold->sizeHint().width()) << "\"2 minutes\" whole";
}

}  // namespace load_test_sheet_test
}  // namespace veltrix::ui::runs_test
