/*
 * Tests how registrations from `Drives` are counted and how a stop waits for them, then how
 * `Routes` joins a call's own flag with the server-wide stop. A registration lasts as long as the
 * object `begin` returns, so the tests end a call by resetting or destroying that object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "line/stub_line.hpp"
#include "veltrix/mcp/drives/drives.hpp"
#include "veltrix/mcp/http/routes.hpp"

namespace veltrix::mcp::drives {
namespace drives_test {

using namespace std::chrono_literals;

TEST(Drives, StopWithNothingRegisteredClosesAtOnce) {
  auto drives = Drives::make();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(drives->stop_and_wait(30s));
  // Far below the 30 s allowed, so a stop that sat out its whole time-out would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(drives->stopping());
  EXPECT_FALSE(drives->begin());  // closed for good, even with nothing running
}

TEST(Drives, StopWaitsForTheLastCallAndGivesUpOnOneThatNeverEnds) {
  auto drives = Drives::make();
  auto a = drives->begin();
  auto b = drives->begin();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(drives->running(), 2u);

  auto stopped = std::async(std::launch::async, [&] { return drives->stop_and_wait(30s); });
  a.reset();
  EXPECT_EQ(stopped.wait_for(50ms), std::future_status::timeout);  // b still runs
  // The 50 ms wait above also gives the other thread time to close the drives; asked right after
  // the launch, `begin` could still succeed.
  EXPECT_FALSE(drives->begin());
  b.reset();
  EXPECT_TRUE(stopped.get());
  EXPECT_EQ(drives->running(), 0u);

  auto other = Drives::make();
  auto forever = other->begin();
  EXPECT_FALSE(other->stop_and_wait(30ms));
  EXPECT_EQ(other->running(), 1u);
  forever.reset();  // a call that ends after the time-out still unregisters
  EXPECT_EQ(other->running(), 0u);
  EXPECT_FALSE(other->begin());
}

TEST(Drives, MovedRegistrationUnregistersOnce) {
  auto drives = Drives::make();
  auto first = drives->begin();
  Running moved = std::move(*first);
  // This destroys the moved-from object, which must leave the count at 1; only `moved` still
  // stands for the call.
  first.reset();
  EXPECT_EQ(drives->running(), 1u);
  {
    Running gone = std::move(moved);
  }
  EXPECT_EQ(drives->running(), 0u);
}

TEST(Routes, EachCallHasItsOwnStopAndAllSeeTheServerStop) {
  http::Routes routes{std::make_shared<testing::StubLine>("stub", std::nullopt), Drives::make()};
  auto one = routes.holding();
  auto two = routes.holding();
  ASSERT_TRUE(one && two);
  EXPECT_EQ(routes.drives->running(), 2u);
  EXPECT_FALSE(one->stop());
  one->flag->store(true);
  EXPECT_TRUE(one->stop());
  EXPECT_FALSE(two->stop());  // never another call's flag

  // `close` does not wait for the two held calls, so it can run on this thread while they are
  // registered.
  routes.drives->close();
  EXPECT_TRUE(two->stop());
  auto refused = routes.holding();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            "the bench's assistant server is stopping, so nothing new is started on the line");
  EXPECT_EQ(routes.drives->running(), 2u);  // a refused call never counts
}

}  // namespace drives_test
}  // namespace veltrix::mcp::drives
