#pragma once
// A model on a fake line with the unit kUnit listed and selected, sleep
// inhibitors counted, and steps to drive a monitor: start it, let a pause
// pass, answer the engine's calls, let the line go.

#include <gtest/gtest.h>

#include "counting_platform.hpp"
#include "fake_line_fixture.hpp"
#include "monitor_records.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::monitor_test {

using namespace std::chrono_literals;
using testing::wait_until;

inline constexpr const char* kUnit = "7FF0:00000002";
inline constexpr const char* kOther = "7FF0:00000003";

class MonitorFixture : public FakeLineFixture {
 protected:
  void SetUp() override {
    FakeLineFixture::SetUp();
    TestAccess::set_fixtures(*model, {Fixture{kUnit, std::nullopt, std::nullopt},
                                      Fixture{kOther, std::nullopt, std::nullopt}});
    TestAccess::set_selected_uid(*model, std::string(kUnit));
    // A start refreshes the unit's parameter export and the line's findings: none here.
    line->refuse_knowledge();
    line->answer("line_findings", std::vector<findings::line::LineFinding>{});
  }
  ModelServices services() override {
    ModelServices services = env.services();
    services.platform = platform;
    return services;
  }
  void stop_tasks() override {
    if (model->monitor_model().monitor() && model->monitor_model().monitor()->task)
      model->monitor_model().monitor()->task->cancel();
    if (model->monitor_model().line_monitor() && model->monitor_model().line_monitor()->task)
      model->monitor_model().line_monitor()->task->cancel();
  }

  // Starts a monitor of the selected unit and answers its baseline; the
  // record once its poll task runs.
  std::shared_ptr<MonitorState> started(std::chrono::milliseconds interval = 2s) {
    std::size_t before = count("monitor_start");
    model->monitor_model().start_monitor(interval);
    EXPECT_TRUE(wait_until([&] { return count("monitor_start") > before; }));
    auto uid = std::get<0>(last("monitor_start").arguments<std::string>());
    answer_last("monitor_start",
                std::make_shared<const findings::snapshot::DiagnosticSnapshot>(snapshot(uid)));
    EXPECT_TRUE(wait_until([&] {
      return model->monitor_model().monitor() && model->monitor_model().monitor()->task;
    }));
    return model->monitor_model().monitor();
  }
  // Lets the pause pass; true once the next poll was asked.
  bool next_poll(std::chrono::milliseconds pause = 2s) {
    std::size_t before = count("monitor_poll");
    env.clock->advance(pause);
    return wait_until([&] { return count("monitor_poll") > before; }, 2s);
  }
  // Lets the line go: a disconnect, or the release before a quit (awaited).
  void let_go(bool quitting) {
    if (!quitting) {
      model->connect_model().disconnect();
      return;
    }
    bool released = false;
    auto release = [&]() -> QCoro::Task<> {
      co_await model->connect_model().release_line_for_quit();
      released = true;
    };
    release();
    EXPECT_TRUE(wait_until([&] { return released; }));
  }
  void answer_poll(session::MonitorPoll poll) {
    answer_last("monitor_poll", std::move(poll));
    QCoreApplication::processEvents();
  }

  std::shared_ptr<CountingPlatform> platform = std::make_shared<CountingPlatform>();
};

}  // namespace veltrix::appmodel::monitor_test
