// Monitoring on the simulated line through the engine's own line client: a
// line of two units, one of which leaves the line while it is watched, and
// a load run on the moving head whose report comes back through a poll. The
// engine runs on a fake clock (its load timer ends the run at once) and the
// model's pauses on a settable one, so nothing here waits on wall time
// beyond the engine's own work.

#include <gtest/gtest.h>

#include <cstdlib>

#include "end_open_work.hpp"
#include "counting_platform.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/qt/fake_time_lines.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace simulated_monitor_test {

using namespace std::chrono_literals;
using testing::wait_until;

constexpr const char* kDimmer = "7FF1:00000042";
constexpr const char* kRack = "7FF1:00000100";
constexpr const char* kAura = "4D50:0A1B2C3D";

// Sets the simulated line's variables for one test.
class SimVariables {
 public:
  SimVariables(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      ::setenv(name, value, 1);
      names_.push_back(name);
    }
  }
  ~SimVariables() {
    for (const char* name : names_) ::unsetenv(name);
  }

 private:
  std::vector<const char*> names_;
};

class SimulatedMonitorTest : public ::testing::Test {
 protected:
  ModelServicesForTest test;
  std::shared_ptr<testing::FakeClock> engine_time = std::make_shared<testing::FakeClock>();
  std::shared_ptr<CountingPlatform> platform = std::make_shared<CountingPlatform>();
  std::unique_ptr<AppModel> model;

  void SetUp() override {
    test.clients = std::make_shared<testing::FakeTimeLines>(engine_time);
    ModelServices services = test.services();
    services.platform = platform;
    model = std::make_unique<AppModel>(std::move(services));
  }

  // The line's watches (presence, assistant scans) sleep on the model's
  // clock: they end with the line once their pause is over.
  void TearDown() override {
    model->connect_model().disconnect();
    end_open_work({test.clock.get()});
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expect_background_ended();
  }

  // Waits for `done`, moving the model's time on while waiting so its
  // pauses (progress polls, monitor intervals) come due.
  bool until(const std::function<bool()>& done) {
    return wait_until([&] {
      test.clock->advance(50ms);
      return done();
    });
  }

  void connect() {
    model->connect_model().connect_simulated();
    ASSERT_TRUE(until([&] { return !model->busy() && model->client(); }));
    ASSERT_FALSE(model->error_message()) << *model->error_message();
  }

  void quit() {
    bool released = false;
    auto release = [&]() -> QCoro::Task<> {
      co_await model->connect_model().release_line_for_quit();
      released = true;
    };
    release();
    EXPECT_TRUE(until([&] { return released; }));
  }
};

TEST_F(SimulatedMonitorTest, ALineMonitorSeesAUnitLeaveTheLine) {
  // The rack leaves the line an hour into the engine's time.
  SimVariables sim{{"VELTRIX_SIM_FIXTURES", "dimmer,rack"},
                   {"VELTRIX_SIM_DROP", "7FF1:00000100:3600"}};
  connect();
  ASSERT_EQ(model->fixtures().size(), 2u);

  model->monitor_model().start_line_monitor(1s, true);
  ASSERT_TRUE(until([&] {
    return model->monitor_model().line_monitor() &&
           model->monitor_model().line_monitor()->polls() >= 1;
  })) << (model->error_message() ? *model->error_message() : "no poll");
  auto record = model->monitor_model().line_monitor();
  EXPECT_EQ(record->uids, (std::vector<std::string>{kDimmer, kRack}));
  EXPECT_TRUE(record->answering(kDimmer));
  EXPECT_TRUE(record->answering(kRack));
  EXPECT_TRUE(record->silent_now().empty());

  engine_time->advance(2h);
  const int polls = record->polls();
  ASSERT_TRUE(until([&] { return record->polls() > polls && !record->answering(kRack); }));
  EXPECT_TRUE(record->answering(kDimmer));
  EXPECT_EQ(record->silent_now(), std::vector<std::string>{kRack});
  EXPECT_GE(record->events_of(kRack), 1) << "the drop-out is an event of the rack";
  EXPECT_EQ(record->events_of(kDimmer), 0);

  model->monitor_model().stop_monitor();
  ASSERT_TRUE(until([&] { return record->ended() && !model->busy(); }));
  ASSERT_TRUE(record->summary()) << "the stop fetched the line's summary";
  EXPECT_FALSE(model->error_message()) << *model->error_message();
  quit();
}

TEST_F(SimulatedMonitorTest, ALoadRunReportsThroughAPoll) {
  // The engine drives only a unit whose sensors it can read (the dimmer has
  // none), so the run holds the moving head.
  SimVariables sim{{"VELTRIX_SIM_FIXTURES", "aura"}};
  connect();
  TestAccess::set_selected_uid(*model, kAura);
  model->monitor_model().load_test();
  ASSERT_TRUE(until([&] {
    return model->monitor_model().monitor() && model->monitor_model().monitor()->polls() >= 1;
  }));
  auto record = model->monitor_model().monitor();
  EXPECT_TRUE(model->monitor_model().show_load_test());

  // The engine's timer ends the ten-second run at once on its fake clock;
  // the next poll carries its report.
  model->monitor_model().start_load(255, 10, {});
  ASSERT_TRUE(until([&] { return !record->loads().empty(); }))
      << (model->error_message() ? *model->error_message() : "no report");
  const auto& report = record->loads().front();
  EXPECT_EQ(report.uid.to_string(), kAura);
  EXPECT_EQ(report.level, 255);
  EXPECT_EQ(report.ended_ms - report.started_ms, 10'000u);
  EXPECT_FALSE(model->monitor_model().under_load());
  EXPECT_FALSE(record->awake()) << "the computer may sleep again";
  EXPECT_EQ(platform->taken, platform->released);
  EXPECT_TRUE(platform->held.empty());

  model->monitor_model().stop_monitor();
  ASSERT_TRUE(until([&] { return record->ended() && !model->busy(); }));
  EXPECT_FALSE(model->error_message()) << *model->error_message();
  quit();
}

}  // namespace simulated_monitor_test
}  // namespace veltrix::appmodel
