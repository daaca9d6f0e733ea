#pragma once
// FakeBench: a model on a fake line the test answers, with its own data
// folder (so the parameter library's user folder is a fresh one), answering
// platform services, and the library checks it asks kept pending for the
// test to answer. Ends every call still open when it goes, so no procedure
// stays suspended.

#include <memory>
#include <string>
#include <vector>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "pids/answering_platform.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {

using LibraryCheck = testing::Pending<std::optional<client::PidLibrary::Update>>;

struct FakeBench {
  testing::TempDir data;
  testing::EnvVar data_home{"XDG_DATA_HOME", data.path().c_str()};
  ModelServicesForTest test;
  std::shared_ptr<AnsweringPlatform> platform = std::make_shared<AnsweringPlatform>();
  std::vector<std::shared_ptr<testing::FakeLineClient>> lines{
      std::make_shared<testing::FakeLineClient>()};
  std::vector<LibraryCheck> checks;  // every library check asked, in order
  std::unique_ptr<AppModel> model;

  explicit FakeBench(bool connected = true) {
    ModelServices services = test.services();
    services.platform = platform;
    services.pid_library_check = [this](const client::PidLibrary&) {
      checks.emplace_back();
      return checks.back().future();
    };
    model = std::make_unique<AppModel>(std::move(services));
    if (connected) TestAccess::set_client(*model, line());
  }
  ~FakeBench() {
    model->connect_model().disconnect();
    end_open_work({test.clock.get(),
                   [this] {
                     for (auto& check : checks) check.fail(client::ClientError("the test is over"));
                     for (const auto& made : lines) made->fail_open();
                   },
                   [this] {
                     std::size_t asked = checks.size();
                     for (const auto& made : lines) asked += made->calls.size();
                     return asked;
                   }});
    model.reset();
    expect_background_ended();
  }

  testing::FakeLineClient& line_ref() { return *lines.front(); }
  std::shared_ptr<testing::FakeLineClient> line() { return lines.front(); }
  // The units listed in the sidebar, none of them read.
  void list(const std::vector<std::string>& uids) {
    std::vector<Fixture> rows;
    for (const auto& uid : uids) rows.push_back(Fixture{uid, std::nullopt, std::nullopt});
    TestAccess::set_fixtures(*model, rows);
  }
  // The latest call of `name` on the line, once the model made it.
  testing::FakeLineClient::Asked* asked(const std::string& name, std::size_t count = 1) {
    auto& line = line_ref();
    testing::wait_until([&] {
      return static_cast<std::ptrdiff_t>(line.calls.count(name)) >=
             static_cast<std::ptrdiff_t>(count);
    });
    return line.last(name);
  }
  bool settled() { return testing::wait_until([&] { return !model->busy(); }); }
};

}  // namespace veltrix::appmodel
