// The quit handshake: one answer, given at once without a connected line,
// else when the release ends or the limit passes, whichever is first.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPromise>
#include <QtCore/QTimer>

#include "model_fixture.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/shell/quit_handshake.hpp"

namespace veltrix::ui {
namespace quit_handshake_test {

using appmodel::Connection;
using namespace std::chrono_literals;

// A fake release stands in for the engine's: it counts its calls and returns a future that the
// test ends after 50 ms or holds open past the limit. The test then counts the handshake's signals
// through three requests: one to start, one straight after it and one after the answer.
enum class Release { Blocks, EndsIn50ms };

// The last three fields are what is expected, the others the setup. Where no release is expected,
// the release kind has no effect.
struct Case {
  const char* name;
  bool with_model;
  Connection connection;
  Release release;
  bool answered_at_once;
  bool released;
  bool answered_by_limit;
};

class QuitHandshakeTest : public ::testing::TestWithParam<Case> {};

TEST_P(QuitHandshakeTest, AnswersOnceAtTheRightMoment) {
  const Case& c = GetParam();
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model(services.services());
  appmodel::TestAccess::set_connection(model, c.connection);

  int releases = 0;
  // Shared, because the timer's callback runs after the release function has returned, and the
  // test ends the promise itself later on.
  auto promise = std::make_shared<QPromise<void>>();
  // Far above 50 ms, so an answer from the release ending is clearly told from one by the limit.
  const auto limit = 400ms;
  QuitHandshake quit(
      [&](appmodel::ConnectModel&) {
        ++releases;
        promise->start();
        if (c.release == Release::EndsIn50ms)
          QTimer::singleShot(50, [promise] { promise->finish(); });
        return promise->future();
      },
      limit);
  int answers = 0;
  QObject::connect(&quit, &QuitHandshake::approved, [&] { ++answers; });
  // The program ends its background work at the first request, before any answer.
  int requests = 0;
  bool requested_first = false;
  QObject::connect(&quit, &QuitHandshake::requested, [&] {
    ++requests;
    requested_first = answers == 0;
  });
  if (c.with_model) quit.set_model(&model.facts(), &model.connect_model());

  QElapsedTimer elapsed;
  elapsed.start();
  quit.request();
  // No event has been processed yet, so an answer counted here was given inside request() itself.
  EXPECT_EQ(answers, c.answered_at_once ? 1 : 0);
  quit.request();  // a second request while waiting starts nothing more
  ASSERT_TRUE(testing::wait_until([&] { return answers > 0; }));
  const auto answered_after = elapsed.elapsed();
  EXPECT_EQ(releases, c.released ? 1 : 0);
  if (c.answered_by_limit) {
    EXPECT_GE(answered_after, limit.count());
  }
  EXPECT_EQ(quit.ran_out(), c.answered_by_limit);
  if (c.release == Release::EndsIn50ms && c.released) {
    EXPECT_LT(answered_after, limit.count());
  }

  // Past the limit and the release's end nothing more is answered.
  promise->finish();
  // The limit's timer is a child of the handshake. Waiting until it stops gives a late second
  // answer its chance to appear.
  for (const QTimer* limit_timer : quit.findChildren<QTimer*>())
    ASSERT_TRUE(testing::wait_until([&] { return !limit_timer->isActive(); })) << "the limit never passed";
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(quit.replied());
  EXPECT_EQ(quit.ran_out(), c.answered_by_limit);  // the limit passing after the answer is no running out
  quit.request();
  EXPECT_EQ(answers, 1);
  // Three requests were made, yet the signal came once.
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(requested_first);
}

// NoModel keeps a connected line, so the missing model alone explains its answer at once. Waiting
// and connecting count as no line to release.
INSTANTIATE_TEST_SUITE_P(
    Interleavings, QuitHandshakeTest,
    ::testing::Values(
        Case{"ReleaseBlocks", true, Connection::connected("Simulator"), Release::Blocks, false, true, true},
        Case{"ReleaseEndsIn50ms", true, Connection::connected("Simulator"), Release::EndsIn50ms, false, true, false},
        Case{"WaitingForWidget", true, Connection::waiting("USB"), Release::Blocks, true, false, false},
        Case{"Connecting", true, Connection::connecting(), Release::Blocks, true, false, false},
        Case{"NotConnected", true, Connection::disconnected(), Release::Blocks, true, false, false},
        Case{"NoModel", false, Connection::connected("Simulator"), Release::Blocks, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases above pass a limit of their own, so the real one is checked here.
TEST(QuitHandshakeLimit, IsTheEnginesReleaseLimit) {
  EXPECT_EQ(QuitHandshake::engine_release_limit(), 5000ms);
}

}  // namespace quit_handshake_test
}  // namespace veltrix::ui
