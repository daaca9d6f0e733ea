// The writes a line's calls aside wait for: a call waits until every
// write asked before it has ended, by running or by being dropped unrun,
// whichever copy of its token goes last.

#include "veltrix/client/line/writes_ahead.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace veltrix::client {
namespace writes_ahead_test {

TEST(WritesAhead, ACallWaitsForTheWritesAskedBeforeItRunOrDropped) {
  auto writes = std::make_shared<WritesAhead>();
  EXPECT_EQ(writes->asked(), 0u);
  writes->wait_for(0);  // none asked: at once
  auto first = writes->ask();
  auto second = writes->ask();
  const std::uint64_t after = writes->asked();
  ASSERT_EQ(after, 2u);
  std::atomic<bool> through = false;
  std::thread waiting([&] {
    writes->wait_for(after);
    through = true;
  });
  auto copy = first;  // a job's copies share its token: it ends with the last
  first.reset();
  EXPECT_FALSE(through);
  copy.reset();   // run
  second.reset(); // dropped unrun: it ends as well
  waiting.join();
  EXPECT_TRUE(through);
  EXPECT_EQ(writes->asked(), 2u);
}

}  // namespace writes_ahead_test
}  // namespace veltrix::client
