#pragma once
// A model on a fake line, with steps to find, answer and count the line's
// calls. At the end the fixture's own tasks are stopped (stop_tasks), the
// clock is moved past every pause and every call still open is failed, so
// that no action stays suspended, until nothing is left to run; the test
// fails when background work is still running as it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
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
    // Round after round until one finds nothing left to do: the clock moved
    // past every pause, every call still open failed, then what that set
    // going run to its end (settle: the events it posts, the background
    // jobs it starts).
    const bool done = end_open_work({env.clock.get(),
                                     [this] {
                                       line->fail_open();
                                       for (const auto& more : more_lines) more->fail_open();
                                     },
                                     [this] { return calls_asked(); }},
                                    settle_limit);
    model.reset();
    // What the model's end lets go in the background (its lines' clients).
    if (done) expect_background_ended(settle_limit);
  }

  // How long the end waits for background jobs to finish before it fails the test.
  std::chrono::milliseconds settle_limit = testing::kQtWait;
  // How many calls the lines were asked so far.
  std::size_t calls_asked() const {
    std::size_t asked = line->calls.size();
    for (const auto& more : more_lines) asked += more->calls.size();
    return asked;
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
