// Letting go of a simulated rig of four universes while a job holds the
// first universe's line, at a disconnect and at the quit with the model gone
// at once after it: the window's thread never waits for that job, whoever
// drops the rig's last reference there (the assistant server's stop, the
// model). The rig's clients end once the job does, off the window's thread.
// The window's longest turn is measured and printed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "held_gate.hpp"
#include "simulated_bench.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/client/services/rig_connection.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel {
namespace rig_let_go_test {

using namespace std::chrono_literals;
using testing::wait_until;

// A job holding a line until the test lets it end. Should the window's
// thread wait for it (the fault), it ends by itself after a long while, so
// the test fails rather than hangs; `ended_by_itself` then says so.
class HeldJob {
 public:
  explicit HeldJob(client::SessionLineClient& line) {
    ended_ = line.post([gate = gate_](session::Session&) { gate->hold(); });
    EXPECT_TRUE(wait_until([&] { return ended_.isStarted(); })) << "the job never ran";
  }
  ~HeldJob() { let_end(); }
  HeldJob(const HeldJob&) = delete;
  HeldJob& operator=(const HeldJob&) = delete;

  void let_end() { gate_->let_go(); }
  bool ended() const { return ended_.isFinished(); }
  bool ended_by_itself() const { return gate_->went_by_itself(); }

 private:
  std::shared_ptr<HeldGate> gate_ = std::make_shared<HeldGate>();
  QFuture<void> ended_;
};

// The longest turn of the window's thread while it lives: the gap between
// two ticks of a timer that asks to tick at every turn, and every step the
// test takes on that thread.
class LongestTurn {
 public:
  LongestTurn() {
    since_.start();
    ticks_.setInterval(0);
    QObject::connect(&ticks_, &QTimer::timeout, [this] { note(); });
    ticks_.start();
  }
  template <class F>
  void step(F taken) {
    note();
    taken();
    note();
  }
  std::chrono::milliseconds longest() const { return std::chrono::milliseconds(longest_); }

 private:
  void note() {
    longest_ = std::max<qint64>(longest_, since_.restart());
  }
  QElapsedTimer since_;
  QTimer ticks_;
  qint64 longest_ = 0;
};

enum class LetGo { Disconnect, Quit };

class ARigLetGo : public ::testing::TestWithParam<LetGo> {};

TEST_P(ARigLetGo, NeverWaitsForAUniversesJobOnTheWindowsThread) {
  const bool quit = GetParam() == LetGo::Quit;
  ModelServicesForTest test;
  auto model = std::make_unique<AppModel>(simulated_services(test));
  model->connect_model().connect_simulated_rig({1, 2, 3, 4});
  ASSERT_TRUE(wait_until([&] {
    return !model->busy() && model->connection().kind == Connection::Kind::Connected &&
           model->agent_model().agent_server_url();
  })) << model->connection().label().toStdString();
  ASSERT_EQ(model->rig_lines().size(), 4u);
  std::weak_ptr<client::RigConnection> rig = model->rig_connection();
  std::vector<std::weak_ptr<client::LineClient>> universes;
  for (const auto& [universe, line] : model->rig_lines()) universes.push_back(line);
  const std::function<bool()> universes_closed = model->rig_connection()->lines_gone();
  HeldJob job(dynamic_cast<client::SessionLineClient&>(*model->rig_lines().begin()->second));

  LongestTurn turns;
  if (quit) {
    ASSERT_TRUE(released_for_quit(*model));
    turns.step([&] { model.reset(); });
  } else {
    turns.step([&] { model->connect_model().disconnect(); });
  }
  // The rig and the held universe's client go from the window's thread (the
  // assistant server's stop answers, the let-go's calls run) while the job
  // still holds its line: their end waits for it elsewhere, with the other
  // universes' clients the rig's end still holds.
  EXPECT_TRUE(wait_until([&] { return (rig.expired() && universes.front().expired()) || job.ended(); }));
  EXPECT_TRUE(rig.expired()) << "the rig is still held";
  EXPECT_TRUE(universes.front().expired()) << "the held universe's client is still held";
  EXPECT_FALSE(job.ended()) << "the window's thread waited for the universe's job";
  EXPECT_FALSE(universes_closed()) << "a universe closed while its job ran";
  // The moment between: the rig let go, its universes not yet closed. The
  // engine's own rig opened now finds the first one still open and says
  // so, as an error to catch.
  try {
    (void)session::Rig::simulated({1});
    ADD_FAILURE() << "universe 1 was opened twice";
  } catch (const session::Error& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith("opening universe 1: universe 0:0:1 on "));
    EXPECT_THAT(e.what(), ::testing::EndsWith(" is already open"));
  }
  job.let_end();
  EXPECT_TRUE(wait_until([&] {
    return universes_closed() && std::all_of(universes.begin(), universes.end(),
                                             [](const auto& line) { return line.expired(); });
  }, release_limit())) << "the rig's universes stay open once its job ended";
  EXPECT_FALSE(job.ended_by_itself());
  // Once they are closed, the engine opens them again.
  if (universes_closed()) {
    std::shared_ptr<session::Rig> again;
    EXPECT_NO_THROW(again = session::Rig::simulated({1})) << "universe 1 is still open";
    if (again) again->release_line();
  }
  std::printf("rig let-go by %s: the window's longest turn %lld ms\n", quit ? "quit" : "disconnect",
              static_cast<long long>(turns.longest().count()));
  if (model) model->connect_model().disconnect();
}

INSTANTIATE_TEST_SUITE_P(LetGo, ARigLetGo, ::testing::Values(LetGo::Disconnect, LetGo::Quit),
                         [](const auto& info) {
                           return info.param == LetGo::Quit ? "AtTheQuit" : "AtADisconnect";
                         });

}  // namespace rig_let_go_test
}  // namespace veltrix::appmodel
