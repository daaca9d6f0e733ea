#pragma once
// A model on a fake line, with steps to find, answer and count the line's
// calls; at the end every call still open is failed so that no action stays
// suspended.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "model_fixture.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel {

class FakeLineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    model = std::make_unique<AppModel>(env.services());
    model->set_client(line);
  }
  void TearDown() override {
    for (int round = 0; round < 3; ++round) {
      for (std::size_t i = 0; i < line->asked.size(); ++i)
        line->asked[i].fail(client::ClientError("the test is over"));
      for (auto& read : line->snapshots_asked) read.fail(client::ClientError("the test is over"));
      QTest::qWait(5);
    }
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
  std::size_t count(const std::string& name) const {
    return static_cast<std::size_t>(std::count(line->calls.begin(), line->calls.end(), name));
  }

  ModelServicesForTest env;
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  std::unique_ptr<AppModel> model;
};

}  // namespace veltrix::appmodel
