// The monitor, load, line monitor, DMX, rig and behaviour steps on the
// model's settable clock over a fake line: the readings of their values as
// tables, then each step's calls at their times, with a hold or a level
// outside what the engine takes brought into range before it is sent and a
// level for a channel without a row dropped.

#include "veltrix/ui/startup/load_steps.hpp"

#include <gtest/gtest.h>

#include "monitor/monitor_fixture.hpp"
#include "output/output_fixture.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "virtual_time.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace load_steps_test {

using namespace std::chrono_literals;

// Both readers look at the piece after the last "@" and drop empty pieces first: "stop@@3@" leaves
// "stop" and "3", so 3000 ms, and "stop@5@7" gives 7000 ms. They differ when there is no "@":
// monitor_after finds no time in "1", while load_count takes "30" itself as the count.
TEST(LoadStepValues, MonitorSecondsAndLoadCountsTakeTheLastAtPiece) {
  const std::vector<std::pair<QString, std::optional<std::chrono::milliseconds>>> seconds = {
      {"1", std::nullopt},       {"stop@5", 5000ms},        {"stop@5@7", 7000ms}, {"restart@0.5", 500ms},
      {"stop@", std::nullopt},   {"stop@word", std::nullopt}, {"stop@inf", std::nullopt}, {"stop@@3@", 3000ms},
  };
  for (const auto& [value, after] : seconds) EXPECT_EQ(monitor_after(value), after) << value.toStdString();
  // The piece must be a whole number from end to end, so "30s" gives nothing, while a sign is
  // accepted. The count is not limited here: "-4" comes back as -4, and a hold outside the
  // engine's range is brought in only when the load is sent.
  const std::vector<std::pair<QString, std::optional<std::int64_t>>> counts = {
      {"30", 30},         {"+30", 30},           {"word@30", 30},       {"sheet@30", 30}, {"summary@5", 5},
      {"end@10", 10},     {"word", std::nullopt}, {"30s", std::nullopt}, {"sheet@word", std::nullopt},
      {"@", std::nullopt}, {"-4", -4},
  };
  for (const auto& [value, count] : counts) EXPECT_EQ(load_count(value), count) << value.toStdString();
}

// A value is an optional mode word with a colon, then items split at commas, each cut at its first
// "=". The level falls back to 255 when its text is no number, which is why "5=abc" and "5==6"
// (level text "=6") both give 255.
TEST(LoadStepValues, DmxModeWordAndItems) {
  using Items = std::vector<DmxItem>;
  // Channel "all" is held as an empty channel. An item with one piece uses it for both sides: "7"
  // is channel 7 at 7, and "all" has no number for its level, hence 255. An item whose channel is
  // no number is dropped, so "sheet" without its colon and "Sheet:1=2" with the wrong case leave
  // no items and no mode. Levels such as 300 and -7 are kept as written.
  const std::vector<std::pair<QString, DmxValue>> cases = {
      {"1=255,2=128", {"", Items{{1, 255}, {2, 128}}}},
      {"sheet:all=0", {"sheet", Items{{std::nullopt, 0}}}},
      {"frame:1=10", {"frame", Items{{1, 10}}}},
      {"live:1=200", {"live", Items{{1, 200}}}},
      {"5=abc", {"", Items{{5, 255}}}},
      {"abc=5,=", {"", Items{}}},
      {"7", {"", Items{{7, 7}}}},
      {"all", {"", Items{{std::nullopt, 255}}}},
      {"=5,5=", {"", Items{{5, 5}, {5, 5}}}},
      {"5==6", {"", Items{{5, 255}}}},
      {"sheet", {"", Items{}}},
      {"Sheet:1=2", {"", Items{}}},
      {"1=300,-2=-7", {"", Items{{1, 300}, {-2, -7}}}},
  };
  for (const auto& [value, read] : cases) EXPECT_EQ(dmx_value(value), read) << value.toStdString();
}

class MonitorSteps : public appmodel::monitor_test::MonitorFixture {
 protected:
  // The two answers are set up in advance, so a step that stops its monitor gets its stop and its
  // summary without the test having to answer them.
  void SetUp() override {
    MonitorFixture::SetUp();
    line->answer("monitor_stop");
    line->answer("monitor_summary", tasks::monitor::SessionSummary{});
  }
  // The step table lives only for this call, while the step it starts goes on as the clock moves.
  // A body must therefore not hold on to the table it was found in.
  void run(const char* variable, const char* value) {
    ScriptSteps steps;
    add_load_steps(steps);
    StepContext context;
    context.variable = QString::fromLatin1(variable);
    context.value = QString::fromLatin1(value);
    (*steps.find(context.variable))(StepHost{model.get(), nullptr}, context);
  }
  // The qualified name is needed: this member hides the function of the same name in the
  // namespace, and an unqualified call would find only the member, which takes one argument.
  void pass(std::chrono::milliseconds time) { ui::pass(*env.clock, time); }
  // Answers the newest monitor start with the unit's baseline.
  void baseline() {
    answer_last("monitor_start", std::make_shared<const findings::snapshot::DiagnosticSnapshot>(
                                     appmodel::monitor_test::snapshot(appmodel::monitor_test::kUnit)));
    // The session is tested for presence before it is asked whether it runs. A failed assertion
    // leaves only this helper, so the calling test would go on past it.
    ASSERT_TRUE(testing::wait_until([&] {
      return model->monitor_model().monitor() && model->monitor_model().monitor()->running();
    }));
  }
};

// Of the two pieces the last counts, so the monitor stops after 0.5 s and not after 2 s. The stop
// is looked for at 450 ms, where it must not be there yet, and at 510 ms, where it must be.
TEST_F(MonitorSteps, RestartStopsAfterTheLastPieceAndStartsASecondLater) {
  run("VELTRIX_AUTO_MONITOR", "restart@2@0.5");
  pass(990ms);
  EXPECT_EQ(count("monitor_start"), 0u);
  pass(20ms);
  ASSERT_EQ(count("monitor_start"), 1u);
  baseline();
  EXPECT_EQ(model->monitor_model().monitor()->interval(), 1s);
  pass(450ms);
  EXPECT_EQ(count("cancel_poll"), 0u);
  pass(60ms);
  EXPECT_EQ(count("cancel_poll"), 1u);
  EXPECT_FALSE(model->monitor_model().monitor()->running());
  // The new start is counted from the stop at about 0.5 s, so it is due at about 1.5 s; the clock
  // now stands at 1.51 s after the baseline.
  pass(1s);
  EXPECT_EQ(count("monitor_start"), 2u);
}

// The first value names a hold of 5 s, which is sent as it is; the second is far above what the
// engine takes and goes out as 600.
TEST_F(MonitorSteps, LoadStartsAtFullWithTheHoldTheEngineTakesAndFetchesTheSummary) {
  for (const auto& [value, seconds] : std::vector<std::pair<const char*, std::int64_t>>{
           {"summary@5", 5}, {"99999999", 600}}) {
    SCOPED_TRACE(value);
    // The calls of the row before are forgotten, so the counts of one below hold for each row by
    // itself.
    line->calls.clear();
    run("VELTRIX_AUTO_LOAD", value);
    pass(1010ms);
    ASSERT_EQ(count("monitor_start"), 1u);
    baseline();
    // The load is not tied to the step's own start but comes about 4 s after the monitor runs:
    // nothing at 3.9 s, one call at 4.1 s.
    pass(3900ms);
    EXPECT_EQ(count("monitor_load_start"), 0u);
    pass(200ms);
    ASSERT_EQ(count("monitor_load_start"), 1u);
    // The arguments are the level (255, full), the hold in seconds and the channel levels, which
    // are empty because the value names no channels.
    EXPECT_EQ((last("monitor_load_start").arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
              std::make_tuple(std::int64_t{255}, seconds, client::LevelPairs{}));
    // The load is refused and its message cleared. The summary row still stops its monitor
    // afterwards, so that part of the step does not depend on the load having been accepted.
    fail_last("monitor_load_start", "refused");
    appmodel::TestAccess::set_error_message(*model, std::nullopt);
    // With a hold of 5 s the monitor still runs 8.8 s after the load was seen to start and has
    // stopped at 9.1 s, so the step leaves some seconds of monitoring after the hold before it
    // asks for the summary.
    if (std::string(value) == "summary@5") {
      pass(8800ms);
      EXPECT_TRUE(model->monitor_model().monitor()->running());
      pass(300ms);
      EXPECT_FALSE(model->monitor_model().monitor()->running());
    }
    // The plain number leaves its monitor running, so it is stopped here, and the model must be
    // idle before the next row starts another one.
    model->monitor_model().stop_monitor();
    ASSERT_TRUE(testing::wait_until([&] { return !model->busy(); }));
  }
}

TEST_F(MonitorSteps, LineMonitorTakesSensorsOnlyFromItsWord) {
  run("VELTRIX_AUTO_MONITOR_LINE", "sensors");
  pass(1010ms);
  ASSERT_EQ(count("monitor_start_line"), 1u);
  // The second argument is the sensor flag that the word turns on; the list of strings before it
  // is not looked at.
  EXPECT_TRUE(std::get<1>(last("monitor_start_line").arguments<std::vector<std::string>, bool>()));
}

class DmxSteps : public appmodel::output_test::OutputFixture {
 protected:
  // The environment is empty unless a test gives one. The behaviour step needs it, because it
  // learns from VELTRIX_AUTO_UID which unit to wait for.
  void run(const char* variable, const char* value, ScriptEnvironment environment = {}) {
    ScriptSteps steps;
    add_load_steps(steps);
    StepContext context;
    context.variable = QString::fromLatin1(variable);
    context.value = QString::fromLatin1(value);
    context.environment = std::move(environment);
    (*steps.find(context.variable))(StepHost{model.get(), nullptr}, context);
  }
  void pass(std::chrono::milliseconds time) { ui::pass(*env.clock, time); }
};

TEST_F(DmxSteps, OpensOnceTheSelectedUnitIsListedAsWellAsRead) {
  using appmodel::output_test::kUnit;
  // The fixture's list is kept aside and emptied, so the unit is selected and read but not listed.
  // Putting the same list back later supplies the one condition still missing.
  const std::vector<appmodel::Fixture> listed = model->fixtures();
  appmodel::TestAccess::set_fixtures(*model, {});
  appmodel::TestAccess::set_snapshots(model->readings(), 
      {{kUnit, appmodel::output_test::snapshot_with(kUnit, appmodel::output_test::config(1, 4))}});
  run("VELTRIX_AUTO_DMX", "1=255");
  pass(2000ms);
  EXPECT_FALSE(model->output_model().dmx()) << "read before the discovery listed it";
  appmodel::TestAccess::set_fixtures(*model, listed);
  pass(300ms);
  ASSERT_TRUE(model->output_model().dmx());
  // The levels are sent a moment after the sheet opens, not with it, hence the extra half second
  // before the call is looked for.
  pass(500ms);
  EXPECT_TRUE(asked("hold_dmx"));
  // Lets the step run to its end, where a value without a mode word closes the sheet again.
  pass(800ms);
}

// A unit left alone (a rig's, until it is chosen) has no read coming: the
// sheet opens at the look after it is left alone, not once the looks for a
// read have run out.
TEST_F(DmxSteps, OpensForAListedUnitLeftAloneWithoutARead) {
  using appmodel::output_test::kUnit;
  run("VELTRIX_AUTO_DMX", "1=255");
  pass(2000ms);
  EXPECT_FALSE(model->output_model().dmx()) << "opened for a unit neither read nor left alone";
  // From here the unit counts as left alone, still without a snapshot, and the next look within
  // 300 ms has to open the sheet.
  appmodel::TestAccess::set_left_alone(model->readings(), {kUnit});
  pass(300ms);
  ASSERT_TRUE(model->output_model().dmx());
  pass(500ms);
  EXPECT_TRUE(asked("hold_dmx"));
  pass(800ms);
}

// The unit has four rows. The items for 1, 2 and 3 land in them, 9 has no row and is dropped, and
// row 4 is not named and stays empty.
TEST_F(DmxSteps, LevelsAreHeldInRangeAndAChannelWithoutARowIsDropped) {
  using appmodel::output_test::kUnit;
  appmodel::TestAccess::set_snapshots(model->readings(), 
      {{kUnit, appmodel::output_test::snapshot_with(kUnit, appmodel::output_test::config(1, 4))}});
  run("VELTRIX_AUTO_DMX", "1=300,2=128,9=5,3=-7");
  pass(1010ms);
  ASSERT_TRUE(model->output_model().dmx());
  const auto& rows = model->output_model().dmx()->rows;
  // The rows keep the figures as the value wrote them, even outside 0 to 255; the limit is applied
  // to what is sent, not to the sheet.
  EXPECT_EQ(rows[0].level, 300);
  EXPECT_EQ(rows[1].level, 128);
  EXPECT_EQ(rows[2].level, -7);
  EXPECT_FALSE(rows[3].level);
  // The sheet's own channel and level fields show the last item of the value, "3=-7".
  EXPECT_EQ(model->output_model().dmx()->channel, 3);
  EXPECT_EQ(model->output_model().dmx()->value, -7.0);
  pass(500ms);
  ASSERT_TRUE(asked("hold_dmx"));
  // The sent pairs are the third argument: 300 becomes 255, -7 becomes 0, and 128 passes
  // unchanged. Channel 9 and the empty row 4 are absent rather than sent as zero.
  EXPECT_EQ(std::get<2>(last("hold_dmx").arguments<std::optional<std::string>, std::optional<std::int64_t>,
                                                   client::LevelPairs,
                                                   std::optional<std::pair<std::int64_t, std::int64_t>>,
                                                   std::optional<std::int64_t>>()),
            (client::LevelPairs{{1, 255}, {2, 128}, {3, 0}}));
  pass(800ms);
  EXPECT_FALSE(model->output_model().dmx())
      << "no mode word: the sheet closes, the output stays held";
}

TEST_F(DmxSteps, SheetModeFillsAndSendsNothing) {
  using appmodel::output_test::kUnit;
  appmodel::TestAccess::set_snapshots(model->readings(), 
      {{kUnit, appmodel::output_test::snapshot_with(kUnit, appmodel::output_test::config(1, 4))}});
  run("VELTRIX_AUTO_DMX", "sheet:all=0");
  // Three seconds is well past the time at which a value without a mode word would have sent its
  // levels and closed the sheet, so an open sheet and no call show that "sheet" stops short of
  // both.
  pass(3s);
  ASSERT_TRUE(model->output_model().dmx());
  EXPECT_TRUE(model->output_model().dmx()->everything);
  EXPECT_EQ(model->output_model().dmx()->value, 0.0);
  EXPECT_EQ(count("hold_dmx"), 0u);
}

TEST_F(DmxSteps, BehaviourWaitsForTheNamedUnitThenASecond) {
  using appmodel::output_test::kOther;
  run("VELTRIX_AUTO_BEHAVIOUR", "1", {{QStringLiteral("VELTRIX_AUTO_UID"), QString::fromLatin1(kOther)}});
  pass(3s);
  EXPECT_FALSE(model->library_model().behaviour()) << "another unit is selected";
  appmodel::TestAccess::set_selected_uid(*model, std::string(kOther));
  // The selection is noticed at a look up to 0.1 s after it is made, and the second runs from that
  // look. One second after the selection is therefore too early, and 1.11 s is enough.
  pass(1000ms);
  EXPECT_FALSE(model->library_model().behaviour()) << "a second after the look that saw it";
  pass(110ms);
  ASSERT_TRUE(model->library_model().behaviour());
  EXPECT_EQ(model->library_model().behaviour()->uid, kOther);
}

}  // namespace load_steps_test
}  // namespace veltrix::ui
