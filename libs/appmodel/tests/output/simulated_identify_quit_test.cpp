// A switch-on in flight as the quit begins, on the simulated line with the
// engine's own client: the switch queued behind a job that holds the line,
// then the quit, the release run before the switch, after it or as the line
// takes it, the model gone the moment the quit is done. Nothing is lit on
// the line after the quit, in every order.

#include <gtest/gtest.h>

#include <future>

#include "held_background_work.hpp"
#include "line_gate.hpp"
#include "simulated_bench.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel {
namespace simulated_identify_quit_test {

using testing::wait_until;

// What holds the line as Identify is pressed: a job the test opens, or a
// rediscovery of the bench (as the technician may press it).
enum class Held { ByAJob, ByARediscovery };

// Where the release runs against the switch: before the line takes the
// switch, after the switch ran, or as the line takes it.
enum class Release { BeforeTheSwitch, AfterTheSwitch, AsTheSwitchRuns };

struct QuitCase {
  Held held;
  Release release;
};

std::vector<QuitCase> every_quit_case() {
  std::vector<QuitCase> cases;
  for (Held held : {Held::ByAJob, Held::ByARediscovery})
    for (Release release : {Release::BeforeTheSwitch, Release::AfterTheSwitch, Release::AsTheSwitchRuns})
      cases.push_back({held, release});
  return cases;
}

class SwitchOnAsTheQuitBegins : public ::testing::TestWithParam<QuitCase> {
 protected:
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(simulated_services(test));
};

TEST_P(SwitchOnAsTheQuitBegins, NothingIsLitOnTheLineAfterTheQuit) {
  const QuitCase order = GetParam();
  model->connect_model().connect_simulated();
  ASSERT_TRUE(wait_until([&] { return !model->busy() && model->connection().label() == "Simulator"; }));
  ASSERT_FALSE(model->fixtures().empty());
  const std::string unit = model->fixtures().front().uid;
  auto& line = dynamic_cast<client::SessionLineClient&>(*model->client());
  const std::shared_ptr<session::Session> session = line.session();
  const rdm::Uid uid = *rdm::Uid::parse(unit);
  ASSERT_FALSE(session->identify_lit(uid)) << "lit before the test";

  // The quit's release and the client's end wait for the test from here on.
  HeldBackgroundWork work;
  std::optional<LineGate> gate;
  gate.emplace(line);
  if (order.held == Held::ByARediscovery) model->reading_model().rediscover();
  model->output_model().toggle_identify(unit);
  // Answers once the line took the switch (it runs in the order asked).
  QFuture<void> switch_taken = line.post([](session::Session&) {});

  bool quit_done = false;
  auto quitting = [](AppModel* model, bool* done) -> QCoro::Task<> {
    auto releasing = model->connect_model().release_line_for_quit();
    co_await releasing;
    *done = true;
  };
  quitting(model.get(), &quit_done);
  QCoreApplication::processEvents();
  ASSERT_GE(work.held(), 1u) << "the release waits to be run";

  switch (order.release) {
    case Release::BeforeTheSwitch:
      work.run();
      gate->open();
      break;
    case Release::AfterTheSwitch:
      gate->open();
      ASSERT_TRUE(wait_until([&] { return switch_taken.isFinished(); }));
      work.run();
      break;
    case Release::AsTheSwitchRuns: {
      // The release on a thread of its own, started as the gate opens.
      std::future<void> releasing = std::async(std::launch::async, [&work] { work.run(); });
      gate->open();
      releasing.wait();
      break;
    }
  }
  ASSERT_TRUE(wait_until([&] {
    work.run();
    return quit_done;
  }, release_limit()))
      << "the quit did not end within the release limit";
  // The model goes the moment the quit is done, as the program does.
  model.reset();
  gate.reset();
  work.run();
  ASSERT_TRUE(wait_until([&] { return switch_taken.isFinished(); }));
  EXPECT_FALSE(session->identify_lit(uid)) << "the unit is lit on the line after the quit";
}

std::string quit_case_name(const ::testing::TestParamInfo<QuitCase>& info) {
  static const char* const kHeld[] = {"ByAJob", "ByARediscovery"};
  static const char* const kRelease[] = {"BeforeTheSwitch", "AfterTheSwitch", "AsTheSwitchRuns"};
  return std::string("Held") + kHeld[static_cast<int>(info.param.held)] + "Released" +
         kRelease[static_cast<int>(info.param.release)];
}

INSTANTIATE_TEST_SUITE_P(Quit, SwitchOnAsTheQuitBegins, ::testing::ValuesIn(every_quit_case()),
                         quit_case_name);

}  // namespace simulated_identify_quit_test
}  // namespace veltrix::appmodel
