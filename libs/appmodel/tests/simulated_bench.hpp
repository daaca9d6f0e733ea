#pragma once
// The model on the engine's own line clients, the system's clock and the
// timings shrunk ten times (a discovery's progress every 25 ms), and quitting
// it within the engine's release limit.

#include <gtest/gtest.h>

#include <memory>

#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"

namespace veltrix::appmodel {

// The test's services on the system's clock with the timings shrunk ten times.
inline ModelServices simulated_services(ModelServicesForTest& test) {
  ModelServices services = test.services();
  services.clock = std::make_shared<SystemModelClock>();
  services.timings = Timings{}.shrunk(10);
  return services;
}

struct SimulatedBench {
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(simulated_services(test));
  // The line's watches (presence, assistant scans) end with it, and a rig's
  // universes are closed before the next test opens them again.
  ~SimulatedBench() {
    model->connect_model().disconnect();
    EXPECT_TRUE(testing::settled()) << "the line's watches still run as the test ends";
    const QFuture<void> let_go = model->connect_model().rig_let_go();
    EXPECT_TRUE(testing::wait_until([&] { return let_go.isFinished(); }, release_limit()));
  }
};

// Releases the line for quit; true once done within the engine's limit.
inline bool released_for_quit(AppModel& model) {
  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  quit();
  return testing::wait_until([&] { return released; }, release_limit());
}

// Releasing for quit finishes within the engine's limit.
inline void quits_in_time(AppModel& model) { EXPECT_TRUE(released_for_quit(model)); }

}  // namespace veltrix::appmodel
