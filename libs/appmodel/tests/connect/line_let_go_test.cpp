// Every sheet of every feature with its line let go in mid-call: by a
// disconnect or by the release to quit, the call then answering late,
// failing late or never ending. Whatever came (or did not), the sheet is
// closed or can be closed, no action stays busy and nothing waits on the
// line that went.

#include <gtest/gtest.h>

#include <functional>

#include "output/output_fixture.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::output_test {
namespace line_let_go_test {

using testing::FakeLineClient;

// One sheet in mid-call: `open` starts it and leaves the line's call
// `waits` unanswered; `answer` answers it as the line would have; `stuck`
// says whether the sheet is still there and still waiting; `close` is the
// sheet's own way out (none: it closes by itself), after which it is gone.
struct SheetCase {
  const char* what;
  // Must leave the call named in `waits` asked and unanswered when it returns, answering whatever
  // earlier calls stand in its way.
  std::function<void(AppModel&, FakeLineClient&)> open;
  const char* waits;
  std::function<void(FakeLineClient::Asked&)> answer;
  std::function<bool(const AppModel&)> stuck;
  // May be empty. The test calls it only when it is set, and then expects `gone` to hold without
  // any help.
  std::function<void(AppModel&)> close;
  std::function<bool(const AppModel&)> gone;
};

// How the line goes.
enum class Going { Disconnect, Quit };
// How the call left waiting ends.
enum class Late { Answers, Fails, Never };

class SheetsOfALineLetGo : public OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    // Gives the model a connection to lose, since the line is let go by a disconnect or a release
    // in each test.
    TestAccess::set_connection(*model, Connection::connected("Simulator"));
    // The unit counts as read without a read being asked of the line. The last test relies on this
    // when it expects snapshots_asked to be empty.
    TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(17, 12, 3))}});
  }

  // A disconnect is done when the call returns, while the release for quitting is a coroutine that
  // gets at most release_limit() to finish. A failed assertion here leaves only this function, and
  // the calling test goes on.
  void let_go(Going going) {
    if (going == Going::Disconnect) {
      model->connect_model().disconnect();
      return;
    }
    // One fixture object serves many rounds, so the flag may still be true from the last one.
    // Without the reset the wait below would pass at once, before this release had finished.
    released = false;
    // The returned task is dropped. A QCoro task starts running when called and goes on without
    // its handle, so `released` is what tells that it ended.
    quit();
    ASSERT_TRUE(wait_until([&] { return released; }, release_limit()));
  }
  QCoro::Task<> quit() {
    co_await model->connect_model().release_line_for_quit();
    released = true;
  }
  // A member and not a local of let_go, because quit() may resume after let_go has given up
  // waiting.
  bool released = false;
};

// Modes 1 to 3 with mode 1 current, so choosing mode 2 in the address and mode sheet is a real
// change.
tasks::edit::Personalities three_modes() {
  tasks::edit::Personalities listed;
  for (std::uint8_t number : {1, 2, 3}) {
    tasks::edit::PersonalityChoice choice;
    choice.number = number;
    choice.footprint = 12;
    listed.choices.push_back(choice);
  }
  listed.current = 1;
  return listed;
}

// The sweep sheet opened on kUnit with its modes listed and `check` chosen.
void open_sweep(AppModel& model, FakeLineClient& line, tasks::sweep::SweepCheck check) {
  model.output_model().open_sweep(kUnit);
  // Opening the sheet must already have asked for the modes, since the call is dereferenced
  // without a wait.
  line.last("personalities")->pending<tasks::edit::Personalities>().complete(three_modes());
  ASSERT_TRUE(wait_until([&] { return model.output_model().sweep()->personalities.has_value(); }));
  // The sheet can only be read through the model, so a copy is changed and put back whole. This
  // must follow the wait above, or the copy would lack the modes and overwrite them.
  SweepState sheet = *model.output_model().sweep();
  sheet.check = check;
  TestAccess::set_sweep(model.output_model(), sheet);
}

// A sheet that is closed or back on its setup is not stuck. Rereading counts as well as the two
// running phases, because it too waits on the line.
bool sweep_stuck(const AppModel& model) {
  const auto& sweep = model.output_model().sweep();
  return sweep && (sweep->phase == SweepState::Phase::Running ||
                   sweep->phase == SweepState::Phase::Walking || sweep->rereading);
}

// Each row fills SheetCase in the order of its fields and is run through two ways of going and
// three ends of the call, six rounds in all. A new sheet that waits on the line needs only a row
// here.
std::vector<SheetCase> sheets() {
  return {
      {"the unattended mode sweep",
       [](AppModel& model, FakeLineClient& line) {
         // The chosen check decides which call run_sweep makes: Snapshot leads to a single "sweep"
         // call, Walk to mode_sweep_start and then mode_sweep_enter.
         open_sweep(model, line, tasks::sweep::SweepCheck::Snapshot);
         model.output_model().run_sweep();
       },
       "sweep", [](FakeLineClient::Asked& call) { call.pending<tasks::sweep::SweepRecord>().complete({}); },
       sweep_stuck, [](AppModel& model) { model.output_model().close_sweep(); },
       [](const AppModel& model) { return !model.output_model().sweep(); }},
      {"the walked mode sweep entering a mode",
       [](AppModel& model, FakeLineClient& line) {
         open_sweep(model, line, tasks::sweep::SweepCheck::Walk);
         model.output_model().run_sweep();
         // The start has to be answered first, because the walk enters a mode only after it. The
         // wait that follows makes sure the call under test is really open.
         line.last("mode_sweep_start")->pending<session::ModeSweepStart>().complete({});
         ASSERT_TRUE(wait_until([&] { return line.last("mode_sweep_enter") != nullptr; }));
       },
       "mode_sweep_enter",
       [](FakeLineClient::Asked& call) {
         // The answer is an optional, and it is filled with a step for mode 2. That is the answer
         // which could carry the walk on if the sheet still listened to the old line.
         session::ModeSweepStep step;
         step.column.personality = 2;
         call.pending<std::optional<session::ModeSweepStep>>().complete(step);
       },
       sweep_stuck, [](AppModel& model) { model.output_model().close_sweep(); },
       [](const AppModel& model) { return !model.output_model().sweep(); }},
      {"the address and mode sheet writing",
       [](AppModel& model, FakeLineClient& line) {
         model.change_model().edit_config(std::string(kUnit));
         line.last("personalities")->pending<tasks::edit::Personalities>().complete(three_modes());
         // The listing of the modes must be over before the edit is copied, so that the copy holds
         // its result and applying does not meet a busy model.
         ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
         ConfigEdit edit = *model.change_model().config_edit();
         // The current mode is 1, so 2 leaves something to write and set_personality gets called.
         edit.new_personality = 2;
         TestAccess::set_config_edit(model.change_model(), edit);
         model.change_model().apply_config_edit();
       },
       "set_personality",
       [](FakeLineClient::Asked& call) {
         tasks::edit::EditReport report;
         report.outcome = tasks::edit::EditOutcome::Changed;
         call.pending<tasks::edit::EditReport>().complete(report);
       },
       [](const AppModel& model) {
         const auto& edit = model.change_model().config_edit();
         return edit && edit->running;
       },
       {}, [](const AppModel& model) { return !model.change_model().config_edit(); }},
      {"the repair sheet window being built",
       [](AppModel& model, FakeLineClient&) { model.repair_model().show_repair_sheet(kUnit); },
       "repair_sheet",
       [](FakeLineClient::Asked& call) {
         call.pending<tasks::repair_sheet::RepairSheet>().complete({});
       },
       [](const AppModel& model) {
         // This window has no running flag to look at: being open without its sheet is what
         // waiting means here.
         const auto& window = model.repair_model().repair_sheet();
         return window && !window->sheet;
       },
       {}, [](const AppModel& model) { return !model.repair_model().repair_sheet(); }},
      {"the channel walk being planned",
       [](AppModel& model, FakeLineClient&) { model.output_model().walk_channels(kUnit); },
       "channel_walk_start",
       [](FakeLineClient::Asked& call) { call.pending<tasks::walk::WalkPlan>().complete({}); },
       [](const AppModel& model) {
         const auto& walk = model.output_model().channel_walk();
         return walk && walk->running;
       },
       {}, [](const AppModel& model) { return !model.output_model().channel_walk(); }},
      {"the template sheet reading its unit",
       [](AppModel& model, FakeLineClient&) { model.repair_model().match_others(kUnit); },
       "read_template",
       [](FakeLineClient::Asked& call) {
         call.pending<tasks::template_::SettingsTemplate>().complete({});
       },
       [](const AppModel& model) {
         const auto& sheet = model.repair_model().template_sheet();
         return sheet && sheet->running;
       },
       {}, [](const AppModel& model) { return !model.repair_model().template_sheet(); }},
      {"the finish-repair sheet finishing",
       [](AppModel& model, FakeLineClient&) {
         // Opening the sheet asks nothing of "finish_repair" yet; run_finish is what makes the
         // call that is left waiting.
         model.repair_model().finish_repair(kUnit);
         model.repair_model().run_finish();
       },
       "finish_repair",
       [](FakeLineClient::Asked& call) {
         call.pending<findings::finish::FinishReport>().complete({});
       },
       [](const AppModel& model) {
         const auto& sheet = model.repair_model().finish();
         return sheet && sheet->running;
       },
       [](AppModel& model) { TestAccess::set_finish(model.repair_model(), std::nullopt); },
       [](const AppModel& model) { return !model.repair_model().finish(); }},
      {"the DMX sheet's first hold",
       [](AppModel& model, FakeLineClient&) {
         // Sending has to be allowed first. The assertion after send_dmx then makes sure the sheet
         // is open before run_dmx acts on it.
         TestAccess::set_can_send_dmx(model.output_model(), true);
         model.output_model().send_dmx(std::string(kUnit));
         ASSERT_TRUE(model.output_model().dmx());
         model.output_model().run_dmx();
       },
       "hold_dmx",
       [](FakeLineClient::Asked& call) {
         call.pending<tasks::output::HoldReport>().complete({});
       },
       [](const AppModel& model) {
         const auto& sheet = model.output_model().dmx();
         return sheet && sheet->running;
       },
       [](AppModel& model) { TestAccess::set_dmx(model.output_model(), std::nullopt); },
       [](const AppModel& model) {
         // Both the sheet and the hold must be gone. A hold report that comes late must not leave
         // the model showing a hold on a line it no longer has.
         return !model.output_model().dmx() && !model.output_model().dmx_hold();
       }},
      {"the behaviour check running",
       [](AppModel& model, FakeLineClient&) { model.library_model().show_behaviour(std::string(kUnit)); },
       "behaviour_check",
       [](FakeLineClient::Asked& call) { call.pending<session::BehaviourRun>().complete({}); },
       [](const AppModel& model) {
         // Waiting is told by the missing report, so a late failure must close the sheet too, not
         // merely end the call.
         const auto& sheet = model.library_model().behaviour();
         return sheet && !sheet->report;
       },
       {}, [](const AppModel& model) { return !model.library_model().behaviour(); }},
      {"the filed standards being listed",
       [](AppModel& model, FakeLineClient& line) {
         model.repair_model().show_standards();
         // Listing takes two calls, the folder first and then the templates. The folder is
         // answered with none, which is enough for saved_templates to be asked.
         ASSERT_TRUE(wait_until([&] { return line.last("captures_dir") != nullptr; }));
         line.last("captures_dir")->pending<std::optional<std::string>>().complete(std::nullopt);
       },
       "saved_templates",
       [](FakeLineClient::Asked& call) {
         call.pending<std::vector<tasks::template_::SavedTemplate>>().complete({});
       },
       [](const AppModel& model) {
         const auto& sheet = model.repair_model().standards();
         return sheet && sheet->loading;
       },
       [](AppModel& model) { TestAccess::set_standards(model.repair_model(), std::nullopt); },
       [](const AppModel& model) { return !model.repair_model().standards(); }},
  };
}

TEST_F(SheetsOfALineLetGo, EverySheetInMidCallCanBeLeftHoweverItsCallEnds) {
  for (const SheetCase& sheet : sheets())
    for (Going going : {Going::Disconnect, Going::Quit})
      for (Late late : {Late::Answers, Late::Fails, Late::Never}) {
        // Names the sheet, the way the line went and the end of the call, as the same few
        // expectations run for every round.
        SCOPED_TRACE(std::string(sheet.what) + (going == Going::Quit ? ", quitting" : ", disconnected") +
                     (late == Late::Answers ? ", answered late"
                      : late == Late::Fails ? ", failed late"
                                            : ", never answered"));
        // The framework has already run SetUp once, so each round first takes down what is there
        // and builds anew. The pairs stay balanced, and the framework's own TearDown ends the last
        // round. The new line comes in between, so no calls from an earlier round are counted.
        TearDown();
        line = std::make_shared<FakeLineClient>();
        SetUp();
        sheet.open(*model, *line);
        ASSERT_TRUE(asked(sheet.waits)) << sheet.waits;
        FakeLineClient::Asked waiting = last(sheet.waits);  // a copy: more calls come
        let_go(going);
        // Lets the release run its course first, so that the answer below comes to a model that
        // has finished with the line. With Late::Never nothing follows, and the checks must hold
        // from the letting go alone.
        settle();
        if (late == Late::Answers)
          sheet.answer(waiting);
        else if (late == Late::Fails)
          waiting.fail(client::ClientError("the line is gone"));
        settle();
        EXPECT_TRUE(idle()) << "an action stays busy";
        // Checked before the sheet is closed, since closing it would hide that it was still
        // waiting.
        EXPECT_FALSE(sheet.stuck(*model)) << "the sheet still waits";
        if (sheet.close) sheet.close(*model);
        EXPECT_TRUE(sheet.gone(*model)) << "the sheet cannot be left";
        EXPECT_FALSE(model->error_message()) << *model->error_message();
      }
}

// A channel walk closed unfinished asks the line to finish it; the line
// going before it answers (and never answering) gives busy back at once.
TEST_F(SheetsOfALineLetGo, AWalkClosedUnfinishedAsItsLineGoesGivesBusyBack) {
  for (Going going : {Going::Disconnect, Going::Quit}) {
    SCOPED_TRACE(going == Going::Quit ? "quitting" : "disconnected");
    TearDown();
    line = std::make_shared<FakeLineClient>();
    SetUp();
    model->output_model().walk_channels(kUnit);
    ASSERT_TRUE(asked("channel_walk_start"));
    answer_last("channel_walk_start", tasks::walk::WalkPlan{});
    // The plan has arrived and the walk is open with nothing pending, so any busy state after this
    // comes from the closing.
    ASSERT_TRUE(idle());
    model->output_model().close_channel_walk();
    ASSERT_TRUE(asked("channel_walk_finish"));
    // Shows that the finish really holds the model busy; without it the idle check after let_go
    // would prove nothing.
    ASSERT_TRUE(model->busy());
    let_go(going);
    EXPECT_TRUE(idle()) << "the finish still waits";
    EXPECT_FALSE(model->output_model().channel_walk());
    EXPECT_FALSE(model->error_message());
  }
}

// Looks closer at one sheet that stays open when its line goes: it must be usable at once, say why
// it stopped and take nothing more from the old line, neither progress nor record.
TEST_F(SheetsOfALineLetGo, ASweepEndedByADisconnectIsLeftOnItsSetupWithTheReason) {
  open_sweep(*model, *line, tasks::sweep::SweepCheck::Snapshot);
  model->output_model().run_sweep();
  ASSERT_TRUE(asked("sweep"));
  model->connect_model().disconnect();
  // Checked straight after the disconnect with no settling, so the sheet must be back on its setup
  // by the time that call returns.
  ASSERT_TRUE(model->output_model().sweep());
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Setup)
      << "Close and Escape work at once";
  EXPECT_TRUE(model->output_model().sweep()->error);
  // Its progress poll stopped with the line: the old line's progress shows no more.
  line->sweeping = tasks::sweep::SweepProgress{2, 1, 3, std::nullopt, std::nullopt};
  // Three poll intervals pass with progress waiting on the old line. A poll that was still running
  // would have picked it up and put it on the sheet.
  advance(model->services().timings.sweep_progress * 3);
  EXPECT_FALSE(model->output_model().sweep()->progress);
  // The sweep now succeeds, late. A record taken from it would show a finished sweep on a sheet
  // that has already reported an error.
  answer_last("sweep", tasks::sweep::SweepRecord{});
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().sweep()->record) << "the old line's record is not this sheet's";
  EXPECT_TRUE(line->snapshots_asked.empty()) << "nothing is read on a line let go";
}

}  // namespace line_let_go_test
}  // namespace veltrix::appmodel::output_test
