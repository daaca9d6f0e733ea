// The model tests' end (FakeLineFixture::TearDown): it runs what a test
// left going to its end, however many rounds of pauses, calls, events and
// background jobs that takes, and fails the test that leaves background
// work running.
#include "fake_line_fixture.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <atomic>
#include <thread>

#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {
namespace fake_line_fixture_test {

// The fixture as a test's body sees it, begun and ended by the test.
class Ended final : public FakeLineFixture {
 public:
  using FakeLineFixture::env;
  using FakeLineFixture::line;
  using FakeLineFixture::settle_limit;
  using FakeLineFixture::SetUp;
  using FakeLineFixture::TearDown;
  void TestBody() override {}
};

// A chain left going: a pause on the clock, then a background job, whose
// end (posted to the GUI thread) asks the line; its failure pauses again,
// and so on, each link started by the one before. The last link writes
// from the background.
TEST(FakeLineFixtureEnd, RunsAChainOfPausesCallsEventsAndJobsToItsEnd) {
  constexpr int kLinks = 30;  // ten pauses: more rounds than the end once took
  Ended ended;
  ended.SetUp();
  int links = 0;
  std::atomic<bool> written{false};
  std::function<void()> link = [&] {
    ++links;
    if (links == kLinks) {
      client::start_in_background([&written] { written = true; });
      return;
    }
    switch (links % 3) {
      case 0:
        ended.env.clock->after(std::chrono::minutes(1)).then(QtFuture::Launch::Sync, link);
        break;
      case 1:
        client::start_in_background([&link] {
          QMetaObject::invokeMethod(QCoreApplication::instance(), link, Qt::QueuedConnection);
        });
        break;
      default:
        ended.line->locale().onFailed([&link] {
          link();
          return std::string();
        });
    }
  };
  link();
  ended.TearDown();
  EXPECT_EQ(links, kLinks);
  EXPECT_TRUE(written);
  EXPECT_EQ(client::background_jobs(), 0u);
}

// A background write that still runs as the test ends fails it: the end
// does not go on as if it were done.
TEST(FakeLineFixtureEnd, FailsATestThatLeavesABackgroundWriteRunning) {
  Ended ended;
  ended.SetUp();
  ended.settle_limit = std::chrono::milliseconds(50);
  std::atomic<bool> go{false}, written{false};
  client::start_in_background([&] {
    while (!go) std::this_thread::yield();
    written = true;
  });
  EXPECT_NONFATAL_FAILURE(ended.TearDown(), "work still running as the test ends (1 background jobs, 0 line jobs)");
  EXPECT_FALSE(written);
  go = true;
  ASSERT_TRUE(testing::wait_until([] { return client::background_jobs() == 0; }));
  EXPECT_TRUE(written);
}

}  // namespace fake_line_fixture_test
}  // namespace veltrix::appmodel
