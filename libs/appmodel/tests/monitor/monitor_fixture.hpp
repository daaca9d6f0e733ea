#pragma once
// A model on a fake line with the unit kUnit listed and selected, sleep
// inhibitors counted, and steps to drive a monitor: start it, let a pause
// pass, answer the engine's calls.

#include <gtest/gtest.h>

#include <algorithm>

#include "counting_platform.hpp"
#include "model_fixture.hpp"
#include "monitor_records.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel::monitor_test {

using namespace std::chrono_literals;
using testing::wait_until;

inline constexpr const char* kUnit = "7FF0:00000002";
inline constexpr const char* kOther = "7FF0:00000003";

class MonitorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelServices services = env.services();
    services.platform = platform;
    model = std::make_unique<AppModel>(services);
    model->set_client(line);
    model->set_fixtures({Fixture{kUnit, std::nullopt, std::nullopt}, Fixture{kOther, std::nullopt, std::nullopt}});
    model->set_selected_uid(std::string(kUnit));
    // A line start refreshes the line's findings: none here.
    line->answer("line_findings", std::vector<diagnostics::line::LineFinding>{});
  }

  // Winds every task down so none is left suspended: the loops cancelled and
  // their pauses over, every engine call still open failed.
  void TearDown() override {
    if (model->monitor() && model->monitor()->task) model->monitor()->task->cancel();
    if (model->line_monitor() && model->line_monitor()->task)
      model->line_monitor()->task->cancel();
    for (int round = 0; round < 4; ++round) {
      env.clock->advance(std::chrono::hours(1));
      for (std::size_t i = 0; i < line->asked.size(); ++i)
        line->asked[i].fail(client::ClientError("the test is over"));
      for (auto& read : line->snapshots_asked) read.fail(client::ClientError("the test is over"));
      QTest::qWait(10);
    }
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::size_t count(const std::string& name) const {
    return static_cast<std::size_t>(std::count(line->calls.begin(), line->calls.end(), name));
  }
  testing::FakeLineClient::Asked& last(const std::string& name) {
    auto* call = line->last(name);
    if (!call) throw std::runtime_error("no call of " + name);
    return *call;
  }
  template <class T>
  void answer_last(const std::string& name, T value) {
    last(name).pending<T>().complete(std::move(value));
  }
  void finish_last(const std::string& name) { last(name).pending<void>().complete(); }
  void fail_last(const std::string& name, const std::string& message) {
    last(name).fail(client::ClientError(message));
  }

  // Starts a monitor of the selected unit and answers its baseline; the
  // record once its poll task runs.
  std::shared_ptr<MonitorState> started(std::chrono::milliseconds interval = 2s) {
    std::size_t before = count("monitor_start");
    model->start_monitor(interval);
    EXPECT_TRUE(wait_until([&] { return count("monitor_start") > before; }));
    auto uid = std::get<0>(last("monitor_start").arguments<std::string>());
    answer_last("monitor_start",
                std::make_shared<const diagnostics::snapshot::DiagnosticSnapshot>(snapshot(uid)));
    EXPECT_TRUE(wait_until([&] { return model->monitor() && model->monitor()->task; }));
    return model->monitor();
  }
  // Lets the pause pass; true once the next poll was asked.
  bool next_poll(std::chrono::milliseconds pause = 2s) {
    std::size_t before = count("monitor_poll");
    env.clock->advance(pause);
    return wait_until([&] { return count("monitor_poll") > before; }, 2s);
  }
  void answer_poll(session::MonitorPoll poll) {
    answer_last("monitor_poll", std::move(poll));
    QCoreApplication::processEvents();
  }

  ModelServicesForTest env;
  std::shared_ptr<CountingPlatform> platform = std::make_shared<CountingPlatform>();
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  std::unique_ptr<AppModel> model;
};

}  // namespace veltrix::appmodel::monitor_test
