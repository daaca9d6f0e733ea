// The main window's start-up: how the bench gets its first line (0, 1 or 2
// likely widgets; with and without the interrupted-work sheet), the earlier
// run's internal failure, and the line steps on the model's clock.

#include "veltrix/ui/startup/startup.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <fstream>

#include "fake_line_factory.hpp"
#include "fake_line_fixture.hpp"
#include "model_fixture.hpp"
#include "recovery/dead_run.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/every_task.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/startup/line_steps.hpp"
#include "virtual_time.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace startup_test {

using namespace std::chrono_literals;
using appmodel::AppModel;
using appmodel::Connection;

// Makes one entry of a port listing; port("/dev/ttyUSB0", true) is shown as "DMX USB PRO
// /dev/ttyUSB0". The prefix goes on unlikely ports too, so only the flag tells them apart.
session::PortInfo port(const std::string& name, bool likely) {
  session::PortInfo info;
  info.name = name;
  info.likely_widget = likely;
  info.display_name = "DMX USB PRO " + name;
  return info;
}

// The order of the members matters. Each directory stands before the variable that reads its path,
// and both variables are set before the services and the model are made. Destruction runs
// backwards, so the model is gone before the variables and directories are.
class StartupTest : public ::testing::Test {
 protected:
  testing::TempDir logs;
  testing::EnvVar log_dir{"VELTRIX_LOG_DIR", logs.path().c_str()};
  testing::TempDir running;
  testing::EnvVar running_dir{"VELTRIX_RUNNING_DIR", running.path().c_str()};
  appmodel::ModelServicesForTest services;
  std::shared_ptr<appmodel::FakeLineFactory> factory = std::make_shared<appmodel::FakeLineFactory>();
  std::unique_ptr<AppModel> model;
  // The callback answers with a future that is already finished, so nothing here waits for a
  // disconnect. It is declared before the window, which is handed it and must go first.
  QuitHandshake quit{[](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, 100ms};
  std::unique_ptr<ContentView> window;

  // The factory has to be in the services before the model is built from them, otherwise the
  // listings and openings would not reach the fake the tests read.
  void SetUp() override {
    services.clients = factory;
    model = std::make_unique<AppModel>(services.services());
    window = std::make_unique<ContentView>(*model, quit, ContentView::Services{[](const QString&) {}, [] {
                                                                                 return std::string();
                                                                               }});
  }
  // Also called by hand between the rows of a table. The window goes first because it was built on
  // the model. Then each listing and opening, answered or not, is failed, so that no request keeps
  // the model busy. The model itself goes last, after the remaining tasks are cancelled and the
  // check has found things settled.
  void TearDown() override {
    window.reset();
    for (auto& listing : factory->listings) listing.fail(client::ClientError("the test is over"));
    for (auto& opened : factory->opened) opened.result.fail(client::ClientError("the test is over"));
    testing::wait_until([&] { return !model->busy(); });
    // The start-up's backup scheduler waits on the test's clock; it ends as at quit.
    appmodel::cancel_every_task();
    EXPECT_TRUE(testing::settled());
    model.reset();
  }
  // Runs the start-up with an empty step table, so what a test sees comes from run_startup itself
  // and not from a registered step. The table is static and stays valid for work that outlasts
  // this call.
  void start(const ScriptEnvironment& environment = {}) {
    static const ScriptSteps none;
    run_startup(*window, none, environment);
  }
};

TEST_F(StartupTest, TheFirstLineIsTheOneWidgetElseTheDialog) {
  struct Row {
    std::vector<session::PortInfo> ports;
    bool recovering;
    // Empty means that no port may be opened at all.
    std::optional<std::string> opened;  // the port connected
    // The first says the dialog shows at once, the second that it is put off until the recovery
    // sheet is done. With no ports and a dead run the row expects false, then true.
    bool dialog, dialog_after_sheet;
  };
  const Row rows[] = {
      {{}, false, std::nullopt, true, false},
      {{port("/dev/ttyS0", false), port("/dev/ttyUSB0", true)}, false, "/dev/ttyUSB0", false, false},
      {{port("/dev/ttyUSB0", true), port("/dev/ttyUSB1", true)}, false, std::nullopt, true, false},
      {{}, true, std::nullopt, false, true},
      // The widget is connected while the sheet shows.
      {{port("/dev/ttyUSB0", true)}, true, "/dev/ttyUSB0", false, false},
  };
  for (const Row& row : rows) {
    // Ends the model that the framework's SetUp or the previous row left. The new factory must
    // come between the two calls: TearDown still answers the old one's requests, and SetUp hands
    // the new one, with its empty lists, to the next model.
    TearDown();
    factory = std::make_shared<appmodel::FakeLineFactory>();
    SetUp();
    // The dead run must be in place before the start-up looks for one, and it lasts until the end
    // of the row. Rows without recovery leave the optional empty.
    std::optional<appmodel::DeadRun> dead;
    if (row.recovering) dead.emplace(std::vector{appmodel::task_of(1, state::running::TaskKind::Walk)});
    start();
    EXPECT_EQ(model->recovery_model().show_recovery(), row.recovering);
    // Asserted rather than expected, because the first listing is indexed just below.
    ASSERT_EQ(factory->listings.size(), 1u) << "the ports are listed once";
    EXPECT_FALSE(model->connect_model().show_connect())
        << "nothing is decided before the listing answers";
    factory->listings[0].complete(row.ports);
    // Any of the three outcomes ends the wait. Its result is not looked at, since the row's
    // expectations below tell which outcome came; settling afterwards gives a second, unwanted one
    // time to show.
    testing::wait_until([&] {
      return model->connect_model().show_connect() ||
             model->recovery_model().connect_after_recovery() || !factory->opened.empty();
    });
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(model->connect_model().show_connect(), row.dialog);
    EXPECT_EQ(model->recovery_model().connect_after_recovery(), row.dialog_after_sheet);
    if (row.opened) {
      ASSERT_EQ(factory->opened.size(), 1u);
      EXPECT_EQ(factory->opened[0].what, *row.opened);
      // Still connecting, because the fake's opening has not been answered.
      EXPECT_EQ(model->connection(), Connection::connecting());
    } else {
      EXPECT_TRUE(factory->opened.empty());
    }
  }
}

TEST_F(StartupTest, AFailedListingOrALineConnectedMeanwhile) {
  start();
  factory->listings[0].fail(client::ClientError("no serial ports"));
  EXPECT_TRUE(testing::wait_until([&] { return model->connect_model().show_connect(); }))
      << "a failed listing is as good as none";

  // The first half left the dialog up. It is put down by hand so that the check at the end can
  // only see a dialog raised by the second start.
  appmodel::TestAccess::set_show_connect(model->connect_model(), false);
  start();
  model->connect_model().connect_simulated();  // the user was quicker than the listing
  // The second start added its own listing behind the failed one, hence the last and not the
  // first. A single likely widget would be connected if no line were there yet.
  factory->listings.back().complete({port("/dev/ttyUSB0", true)});
  ASSERT_TRUE(testing::settled());
  EXPECT_FALSE(model->connect_model().show_connect());
  // One opening, the simulated one, shows that the late listing did not open /dev/ttyUSB0 as well.
  ASSERT_EQ(factory->opened.size(), 1u);
  EXPECT_EQ(factory->opened[0].what, "simulated");
}

TEST_F(StartupTest, AnEarlierFailureIsOfferedAndAScriptedLineSkipsTheListing) {
  const state::applog::Panic panic{1'700'000'000'123, "app", "1.0.0", "main", "index out of range", std::nullopt};
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the start-up reads it. The record is later compared whole, its empty last field
  // included.
  std::ofstream(state::applog::panic_file(logs.path(), "app")) << json::write(panic);
  start({{"VELTRIX_AUTO_SIM", "1"}});
  EXPECT_EQ(model->internal_error(), panic);
  EXPECT_TRUE(factory->listings.empty());
  ASSERT_EQ(factory->opened.size(), 1u);
  EXPECT_EQ(factory->opened[0].what, "simulated");
}

// The line steps on the model's clock, over a fake line.
class LineStepsTest : public appmodel::FakeLineFixture {
 protected:
  ScriptSteps steps;
  void SetUp() override {
    FakeLineFixture::SetUp();
    // The base fixture is set up first; the table is then filled afresh for each test.
    add_line_steps(steps);
  }
  // Looks the step up by its variable and calls it directly, with no environment parsed. The
  // lookup is not checked, so the name must be one that add_line_steps registers. The host's
  // second member is null: a step run here has to manage with the model alone.
  void run(const QString& variable, StepContext context) {
    (*steps.find(variable))(StepHost{model.get(), nullptr}, std::move(context));
  }
  // Moves the clock on in small strides, letting each woken step run.
  void pass(std::chrono::milliseconds time) { ui::pass(*env.clock, time); }
  // Fills in the value alone. Tests whose step needs an argument, a delay or a universe set those
  // fields on the result.
  static StepContext valued(const char* value) {
    StepContext context;
    context.value = QString::fromLatin1(value);
    return context;
  }
};

TEST_F(LineStepsTest, SelectsTheUnitHalfASecondAfterTheStart) {
  run("VELTRIX_AUTO_UID", valued("7FF0:00000002"));
  // The two strides bracket the half second: nothing at 490 ms, selected by 510 ms.
  pass(490ms);
  EXPECT_FALSE(model->selected_uid());
  pass(20ms);
  EXPECT_EQ(model->selected_uid(), "7FF0:00000002");
}

TEST_F(LineStepsTest, ScanStopsThreeTenthsAfterItStarted) {
  appmodel::Fixture unit;
  unit.uid = "7FF0:00000002";
  appmodel::TestAccess::set_fixtures(*model, {unit});
  appmodel::TestAccess::set_busy(*model, true);
  run("VELTRIX_AUTO_SCAN_ALL", valued("stop"));
  // Much longer than the step needs once the model is idle, so a scan that ignored the busy flag
  // would have begun by now.
  pass(1500ms);
  EXPECT_FALSE(model->readings().scanning()) << "no scan while the model is busy";
  appmodel::TestAccess::set_busy(*model, false);
  pass(100ms);
  ASSERT_TRUE(model->readings().scanning());
  // Counted from a scan that begins at the end of the 100 ms stride, 250 ms is short of the three
  // tenths and the next 60 ms make 310, just past them.
  pass(250ms);
  EXPECT_TRUE(model->readings().scanning());
  EXPECT_FALSE(model->readings().scan_stopped());
  pass(60ms);
  EXPECT_TRUE(model->readings().scan_stopped());
}

TEST_F(LineStepsTest, ReadStopLooksTwoHundredTimesThenCancels) {
  run("VELTRIX_AUTO_READ_STOP", valued("1"));
  // Time without a read must not use up the delay before the cancel, which counts from the look
  // that finds the read.
  pass(2000ms);
  appmodel::TestAccess::set_reading(model->readings(), {"7FF0:00000002"});  // a read begins
  // The bounds fit looks 50 ms apart and a cancel half a second after the read is seen: 50 + 500 =
  // 550 lies between 540 and 570.
  pass(540ms);
  EXPECT_TRUE(model->readings().read_stopped().empty());
  pass(30ms);
  EXPECT_TRUE(model->readings().read_stopped().contains("7FF0:00000002"));

  // With nothing ever read it gives up after 200 looks and still cancels.
  appmodel::TestAccess::set_reading(model->readings(), {});
  run("VELTRIX_AUTO_READ_STOP", valued("1"));
  // By the same figures 200 looks take 10,000 ms and the cancel comes at 10,500, between the
  // 10,400 here and the 10,600 after the next stride. A waiter on the clock means the step is
  // still running.
  pass(10400ms);
  EXPECT_GT(env.clock->waiting(), 0u);
  pass(200ms);
  EXPECT_EQ(env.clock->waiting(), 0u) << "the step has ended";
}

TEST_F(LineStepsTest, LeaveWaitsForUnitsThenItsDelay) {
  StepContext leave = valued("A,B@3");
  // The context is passed on as it is, so the units and the delay are filled in by hand beside the
  // raw text.
  leave.argument = "7FF0:00000002,7FF0:00000003";
  leave.seconds = 3000ms;
  run("VELTRIX_AUTO_LEAVE", leave);
  // Already longer than the 3 s delay, which shows that the delay does not run from the start of
  // the step.
  pass(5000ms);
  EXPECT_EQ(count("set_chosen"), 0u) << "no units listed yet";
  appmodel::Fixture unit;
  unit.uid = "7FF0:00000002";
  // One of the two named units is enough to end the wait. The delay then runs from there: no call
  // after 2,950 ms, and one after 3,150.
  appmodel::TestAccess::set_fixtures(*model, {unit});
  pass(2950ms);
  EXPECT_EQ(count("set_chosen"), 0u);
  pass(200ms);
  EXPECT_EQ(count("set_chosen"), 1u);
}

TEST_F(LineStepsTest, RigSelectionWaitsForTheUniversesThenSelectsAndExpands) {
  StepContext rig = valued("rig");
  rig.universe = 2;
  run("VELTRIX_AUTO_SIM", rig);
  pass(1000ms);
  EXPECT_FALSE(model->selected_universe());
  // Both universes are listed, so picking the second shows that the number is followed and not the
  // order.
  appmodel::UniverseLine one, two;
  one.universe = 1;
  two.universe = 2;
  appmodel::TestAccess::set_universes(*model, {one, two});
  pass(110ms);
  EXPECT_EQ(model->selected_universe(), 2);
  EXPECT_TRUE(model->expanded_universes().contains(2));

  // A universe past what a rig numbers selects nothing.
  appmodel::TestAccess::set_selected_universe(*model, std::nullopt);
  // 65538 is 65536 + 2. Cut down to 16 bits it would become 2, a universe that is listed, so a
  // number narrowed without a range check would select it and fail the test.
  rig.universe = 65538;
  run("VELTRIX_AUTO_SIM", rig);
  pass(10ms);
  EXPECT_FALSE(model->selected_universe());
}

TEST_F(LineStepsTest, LineOverviewOnceTwoUnitsAreListedAndTheModelIsIdle) {
  appmodel::Fixture a, b;
  a.uid = "7FF0:00000001";
  b.uid = "7FF0:00000002";
  appmodel::TestAccess::set_fixtures(*model, {a});
  // A unit is selected beforehand so that the last check can show the overview clearing the
  // selection.
  appmodel::TestAccess::set_selected_uid(*model, a.uid);
  run("VELTRIX_AUTO_UNIVERSE", valued("line"));
  pass(500ms);
  EXPECT_FALSE(model->shows_line());
  appmodel::TestAccess::set_fixtures(*model, {a, b});
  pass(110ms);
  EXPECT_TRUE(model->shows_line());
  EXPECT_FALSE(model->selected_uid());
}

}  // namespace startup_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace startup_test {

// The leave-alone step on the simulated line: the named unit is left alone
// once the line lists its units, the others stay chosen.
TEST(LineStepsOnTheSimulatedLine, LeaveOneUnitAlone) {
  appmodel::ModelServicesForTest test;
  AppModel model(test.services());
  // Runs the line on the test's clock until the condition holds; the result says whether it did.
  const auto pump = [&](const std::function<bool()>& until) { return run_line_until(*test.clock, until); };
  constexpr const char* kRack = "7FF1:00000100";
  ScriptSteps steps;
  add_line_steps(steps);
  StepContext leave;
  leave.value = QString::fromLatin1(kRack);
  leave.argument = leave.value;
  // No delay, so the step acts as soon as it finds units. It is started before the line is
  // connected and has to wait for them.
  leave.seconds = 0ms;
  (*steps.find(QStringLiteral("VELTRIX_AUTO_LEAVE")))(StepHost{&model, nullptr}, leave);
  model.connect_model().connect_simulated();
  ASSERT_TRUE(pump([&] { return model.fixtures().size() == 3 && !model.busy(); }));
  // chosen() gives back those of the given units that are still chosen, so an empty answer means
  // the rack has been left alone.
  ASSERT_TRUE(pump([&] { return model.readings().chosen({kRack}).empty() && !model.busy(); }));
  EXPECT_EQ(model.readings().chosen({"4D50:0A1B2C3D", "7FF1:00000042"}).size(), 2u);
  model.connect_model().disconnect();
  // The disconnect is let run to its end before the model and its clock go out of scope.
  pump([&] { return !model.busy(); });
}

// The scan step on the simulated line, started with the line as the scripted
// run starts it: every unit is read and filed once, the selected one too,
// also where the script selects a unit before the pass begins.
TEST(LineStepsOnTheSimulatedLine, AScanFilesOneSnapshotPerUnit) {
  for (const char* selected : {"", "7FF1:00000042"}) {
    SCOPED_TRACE(selected);
    appmodel::ModelServicesForTest test;
    AppModel model(test.services());
    const auto pump = [&](const std::function<bool()>& until) { return run_line_until(*test.clock, until); };
    const auto store = stores::captures::Captures::for_user();
    ASSERT_TRUE(store);
    const std::vector<std::string> units = {"4D50:0A1B2C3D", "7FF1:00000042", "7FF1:00000100"};
    // Adds up the snapshots stored for the three units. The uids are parsed without a check and
    // must stay well formed.
    const auto filed = [&] {
      std::size_t count = 0;
      for (const std::string& uid : units) count += store->simulator().snapshots(*rdm::Uid::parse(uid)).size();
      return count;
    };
    // Counted before the scan, so that snapshots the store already holds do not enter the result.
    const std::size_t before = filed();
    ScriptSteps steps;
    add_line_steps(steps);
    StepContext scan;
    scan.value = QStringLiteral("1");
    (*steps.find(QStringLiteral("VELTRIX_AUTO_SCAN_ALL")))(StepHost{&model, nullptr}, scan);
    if (*selected) {
      StepContext unit;
      unit.value = QString::fromLatin1(selected);
      (*steps.find(QStringLiteral("VELTRIX_AUTO_UID")))(StepHost{&model, nullptr}, unit);
    }
    model.connect_model().connect_simulated();
    // "Not scanning" is also true before the scan begins. The flag remembers that a scan was seen,
    // so the wait below cannot end too early.
    bool scanned = false;
    QObject::connect(&model.readings(), &appmodel::Readings::scanning_changed,
                     [&] { scanned = scanned || model.readings().scanning(); });
    ASSERT_TRUE(pump([&] { return scanned && !model.readings().scanning() && !model.busy(); }));
    ASSERT_EQ(model.fixtures().size(), units.size());
    EXPECT_EQ(model.readings().snapshots().size(), units.size());
    EXPECT_FALSE(model.error_message());
    // The model's snapshots are kept per uid and would hide a second read of the selected unit.
    // The store would not: it would have gained four instead of three.
    EXPECT_EQ(filed() - before, units.size()) << "one snapshot filed per unit";
    model.connect_model().disconnect();
    pump([&] { return !model.busy(); });
  }
}

}  // namespace startup_test
}  // namespace veltrix::ui
