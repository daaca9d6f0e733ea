// The GDTF and GDTF Share steps on the model's clock and a fake line: the
// match sheet opened after the idle wait and its settle, the samples written
// whatever the value (with no unit selected too) and every unit matched
// again, then the sheet closed ("report"), the library in its place
// ("library") or left open (other text, compared exactly); the Share sheet
// opened, and for "fetch" the first shortlisted entry fetched as listed once
// the first step has ended, looked at every 0.2 s.

#include "veltrix/ui/startup/gdtf_steps.hpp"

#include <gtest/gtest.h>

#include "fake_line_fixture.hpp"
#include "startup/virtual_time.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace gdtf_steps_test {

using namespace std::chrono_literals;

class GdtfSteps : public appmodel::FakeLineFixture {
 protected:
  void SetUp() override {
    FakeLineFixture::SetUp();
    add_gdtf_steps(steps);
  }
  void answered() override { settle(); }
  static void settle() {
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
  }
  void run(const char* variable, const char* value) {
    StepContext context;
    context.variable = QString::fromLatin1(variable);
    context.value = QString::fromUtf8(value);
    (*steps.find(context.variable))(StepHost{model.get(), nullptr}, std::move(context));
  }
  void pass(std::chrono::milliseconds time) { ui::pass(*env.clock, time); }
  // The folder read: its place, then its files.
  void read_folder() {
    answer_last("gdtf_dir", std::optional<std::string>("/g"));
    answer_last("gdtf_library", knowledge::gdtf::GdtfLibrary{});
  }
  void select_unit() {
    appmodel::Fixture unit;
    unit.uid = "7FF1:00000042";
    appmodel::TestAccess::set_fixtures(*model, {unit});
    appmodel::TestAccess::set_selected_uid(*model, unit.uid);
  }

  ScriptSteps steps;
};

TEST_F(GdtfSteps, SamplesWrittenThenTheSheetAsTheValueSays) {
  struct Case {
    const char* value;
    bool match_open;
    bool library_open;
  };
  for (const Case& c : {Case{"report", false, false}, Case{"library", false, true}, Case{"1", true, false},
                        Case{"LIBRARY", true, false}}) {
    SCOPED_TRACE(c.value);
    appmodel::TestAccess::set_gdtf(model->library_model(), std::nullopt);
    appmodel::TestAccess::set_gdtf_library(model->library_model(), std::nullopt);
    line->calls.clear();
    select_unit();
    run("VELTRIX_AUTO_GDTF", c.value);
    pass(990ms);
    EXPECT_FALSE(model->library_model().gdtf()) << "a second's settle first";
    pass(20ms);
    ASSERT_TRUE(model->library_model().gdtf());
    read_folder();
    fail_last("gdtf_match", "no snapshot");  // the unit's match
    pass(200ms);
    ASSERT_EQ(count("gdtf_write_samples"), 1u);
    EXPECT_TRUE(model->library_model().gdtf()) << "the sheet stays until the samples are matched";
    answer_last("gdtf_write_samples", std::uint32_t{2});
    read_folder();
    pass(200ms);
    EXPECT_EQ(model->library_model().gdtf().has_value(), c.match_open);
    EXPECT_EQ(model->library_model().gdtf_library().has_value(), c.library_open);
    if (c.library_open) {
      EXPECT_FALSE(model->library_model().gdtf_library()->returning_to) << "no unit to go back to";
      read_folder();
      pass(200ms);
    }
  }
}

TEST_F(GdtfSteps, SamplesWrittenWithNoUnitSelected) {
  run("VELTRIX_AUTO_GDTF", "report");
  pass(1010ms);
  EXPECT_FALSE(model->library_model().gdtf());
  EXPECT_EQ(count("gdtf_write_samples"), 1u);
}

TEST_F(GdtfSteps, ShareFetchTakesTheFirstCandidateOnceTheSheetIsRead) {
  select_unit();
  appmodel::SnapshotsByUid snapshots;  // a unit the bench read: the sheet is for it
  snapshots[*model->selected_uid()] = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  appmodel::TestAccess::set_snapshots(model->readings(), snapshots);
  run("VELTRIX_AUTO_SHARE", "fetch");
  pass(1010ms);
  ASSERT_TRUE(model->library_model().share());
  knowledge::share::ShareAccount account;
  account.user = "ann";
  answer_last("share_account", account);
  answer_last("share_cached_catalogue", std::optional<session::ShareCatalogueSummary>());
  knowledge::share::Shortlist shortlist;
  for (std::uint64_t rid : {8, 5}) {
    knowledge::share::Candidate candidate;
    candidate.entry.rid = rid;
    candidate.recommended = rid == 5;
    shortlist.candidates.push_back(candidate);
  }
  answer_last("share_shortlist", shortlist);
  EXPECT_EQ(count("share_fetch"), 0u);
  pass(200ms);
  ASSERT_EQ(count("share_fetch"), 1u);
  EXPECT_EQ(std::get<0>(last("share_fetch").arguments<std::uint64_t, std::optional<std::string>, bool>()), 8u)
      << "the first as listed, not the recommended one";
}

TEST_F(GdtfSteps, ShareOtherValuesOnlyOpenTheSheet) {
  run("VELTRIX_AUTO_SHARE", "Fetch");
  pass(1010ms);
  ASSERT_TRUE(model->library_model().share());
  knowledge::share::ShareAccount account;
  account.user = "ann";
  answer_last("share_account", account);
  answer_last("share_cached_catalogue", std::optional<session::ShareCatalogueSummary>());
  pass(400ms);
  EXPECT_EQ(count("share_fetch"), 0u);
}

}  // namespace gdtf_steps_test
}  // namespace veltrix::ui
