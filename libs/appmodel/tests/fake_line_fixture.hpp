#pragma once
// A model on a fake line, with steps to find, answer and count the line's
// calls. At the end the fixture's own tasks are stopped (stop_tasks), the
// clock is moved past every pause and every call still open is failed, so
// that no action stays suspended.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model_fixture.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {

class FakeLineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    model = std::make_unique<AppModel>(services());
    TestAccess::set_client(*model, line);
  }
  void TearDown() override {
    stop_tasks();
    for (int round = 0; round < 6; ++round) {
      env.clock->advance(std::chrono::hours(1));
      line->fail_open();
      for (const auto& more : more_lines) more->fail_open();
      QTest::qWait(5);
    }
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The services the model is made with.
  virtual ModelServices services() { return env.services(); }
  // Cancels the loops a fixture's tests leave running.
  virtual void stop_tasks() {}
  // Runs after each answer the steps below give; nothing by default.
  virtual void answered() {}

  testing::FakeLineClient::Asked& last(const std::string& name) {
    auto* call = line->last(name);
    if (!call) throw std::runtime_error("no call of " + name);
    return *call;
  }
  template <class T>
  void answer_last(const std::string& name, T value) {
    last(name).pending<T>().complete(std::move(value));
    answered();
  }
  void finish_last(const std::string& name) {
    last(name).pending<void>().complete();
    answered();
  }
  void fail_last(const std::string& name, const std::string& message) {
    last(name).fail(client::ClientError(message));
    answered();
  }
  std::size_t count(const std::string& name) const {
    return line->calls.count(name);
  }

  ModelServicesForTest env;
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  // Lines a test adds beside `line` (a rig's other universes), ended alike.
  std::vector<std::shared_ptr<testing::FakeLineClient>> more_lines;
  std::unique_ptr<AppModel> model;
};

}  // namespace veltrix::appmodel
