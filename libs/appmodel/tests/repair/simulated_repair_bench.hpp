#pragma once
// The model on the simulated line with the engine's own line client: two
// dimmers and a moving head, every capture in a folder of the test's own,
// the settings in another, and the platform recording what it was asked.

#include <gtest/gtest.h>

#include <algorithm>

#include "repair/fake_bench.hpp"
#include "simulated_bench.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel::repair_test {

struct SimulatedRepairBench {
  testing::TempDir captures;
  testing::EnvVar captures_dir{"VELTRIX_CAPTURES_DIR", captures.path().c_str()};
  testing::EnvVar fixtures{"VELTRIX_SIM_FIXTURES", "dimmer,dimmer,aura"};
  ModelServicesForTest env;
  std::shared_ptr<SheetPlatform> platform = std::make_shared<SheetPlatform>();
  std::unique_ptr<AppModel> model;

  SimulatedRepairBench() {
    ModelServices services = simulated_services(env);
    services.platform = platform;
    model = std::make_unique<AppModel>(std::move(services));
    model->connect_model().connect_simulated();
    EXPECT_TRUE(settled());
    EXPECT_FALSE(model->error_message()) << *model->error_message();
  }
  ~SimulatedRepairBench() {
    released_for_quit(*model);
    model->connect_model().disconnect();
  }

  bool settled() {
    return wait_until([&] { return !model->busy(); });
  }
  // The listed units whose model description is `model`, in list order.
  std::vector<std::string> units_of(const std::string& description) const {
    std::vector<std::string> uids;
    for (const Fixture& row : model->fixtures())
      if (row.identity && row.identity->model_description &&
          row.identity->model_description->shown == description)
        uids.push_back(row.uid);
    return uids;
  }
  // Reads the unit again, as the toolbar's snapshot does.
  void read(const std::string& uid) {
    model->run([this, uid]() -> QCoro::Task<> { co_await model->reading_model().snapshot(uid); });
    ASSERT_TRUE(settled());
    ASSERT_FALSE(model->error_message()) << *model->error_message();
  }
};

}  // namespace veltrix::appmodel::repair_test
