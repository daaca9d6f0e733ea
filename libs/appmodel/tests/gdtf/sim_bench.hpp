#pragma once
// SimBench: the model on the simulated line with the engine's own line
// client, its own data folder, answering platform services and the
// system's clock (timings shrunk ten times). Connects and waits until the
// line is discovered and its selected unit read.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "pids/answering_platform.hpp"
#include "simulated_bench.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {

struct SimBench {
  testing::TempDir data;
  testing::EnvVar data_home{"XDG_DATA_HOME", data.path().c_str()};
  ModelServicesForTest test;
  std::shared_ptr<AnsweringPlatform> platform = std::make_shared<AnsweringPlatform>();
  std::unique_ptr<AppModel> model;

  SimBench() {
    ModelServices services = simulated_services(test);
    services.platform = platform;
    model = std::make_unique<AppModel>(std::move(services));
  }
  // The line's last calls (the assistant server's stop, which removes its
  // file from the data folder) run on the line's own thread, which settle()
  // waits for; the bench then checks that the line client let go is gone,
  // so nothing writes into the data folder as it is removed.
  ~SimBench() {
    std::optional<QFuture<void>> gone;
    if (model->client()) gone = model->client()->gone();
    model->connect_model().disconnect();
    EXPECT_TRUE(testing::settled()) << "the line's work still runs as the test ends";
    if (gone) {
      EXPECT_TRUE(testing::wait_until([&] { return gone->isFinished(); })) << "the line is never let go";
    }
    EXPECT_TRUE(testing::settled());
  }
  // Connects the simulated line; true once it is discovered and read.
  bool connect() {
    model->connect_model().connect_simulated();
    return testing::wait_until(
        [&] { return !model->busy() && !model->readings().snapshots().empty(); });
  }
  bool settled() { return testing::wait_until([&] { return !model->busy(); }); }
  client::SessionLineClient& line() { return dynamic_cast<client::SessionLineClient&>(*model->client()); }
  session::Session& session() { return *line().session(); }
};

}  // namespace veltrix::appmodel
