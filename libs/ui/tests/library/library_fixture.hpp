#pragma once
// A model for the library views: its own data folder (so the parameter
// library's user folder is a fresh one), answering platform services (the
// file manager and the browser only noted), a library check the test may
// replace, and a fake line that answers the library's reload. Ends every
// call still open when it goes.

#include <memory>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "pids/answering_platform.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::ui {

struct LibraryBench {
  using Check = std::function<QFuture<std::optional<client::PidLibrary::Update>>(const client::PidLibrary&)>;

  testing::TempDir data;
  testing::EnvVar data_home{"XDG_DATA_HOME", data.path().c_str()};
  appmodel::ModelServicesForTest test;
  std::shared_ptr<appmodel::AnsweringPlatform> platform = std::make_shared<appmodel::AnsweringPlatform>();
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  std::unique_ptr<appmodel::AppModel> model;

  explicit LibraryBench(Check check = {}) {
    appmodel::ModelServices services = test.services();
    services.platform = platform;
    if (check) services.pid_library_check = std::move(check);
    model = std::make_unique<appmodel::AppModel>(std::move(services));
  }
  // What the model still does (the library's writes into `data` among it)
  // ends before the data folder goes.
  ~LibraryBench() {
    model->connect_model().disconnect();
    appmodel::end_open_work(
        {test.clock.get(), [this] { line->fail_open(); }, [this] { return line->calls.size(); }});
    model.reset();
    appmodel::expect_background_ended();
  }
  bool settled() { return testing::wait_until([&] { return !model->busy(); }); }
};

}  // namespace veltrix::ui
