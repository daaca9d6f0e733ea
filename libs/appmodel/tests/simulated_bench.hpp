#pragma once
// The model on the engine's own line clients, the system's clock and the
// timings shrunk ten times (a discovery's progress every 25 ms), and quitting
// it within the engine's release limit.

#include <gtest/gtest.h>

#include <memory>

#include "model_fixture.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel {

struct SimulatedBench {
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model;
  SimulatedBench() {
    ModelServices services = test.services();
    services.clock = std::make_shared<SystemModelClock>();
    services.timings = Timings{}.shrunk(10);
    model = std::make_unique<AppModel>(std::move(services));
  }
};

// Releasing for quit finishes within the engine's limit.
inline void quits_in_time(AppModel& model) {
  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.release_line_for_quit();
    released = true;
  };
  quit();
  EXPECT_TRUE(testing::wait_until([&] { return released; }, release_limit()));
}

}  // namespace veltrix::appmodel
