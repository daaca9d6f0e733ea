// The tests' pending future: the first finish, whichever copy makes it,
// is the one its future ends with; any later complete() or fail() is
// dropped, and so is the end of the last copy, also once the code under
// test has taken the answer out of the future (which leaves the future
// reset, no longer finished). Each would run the future's continuation a
// second time.
#include "veltrix/testing/qt/pending.hpp"

#include <gtest/gtest.h>

#include <QtCore/QFuture>
#include <functional>
#include <optional>
#include <string>

namespace veltrix::testing {
namespace pending_test {

TEST(Pending, FinishesItsFutureOnceWhateverComesAfterTheFirstFinish) {
  enum class Read { Nothing, Copied, Taken };
  struct Case {
    const char* name;
    std::function<void(Pending<int>&)> first;
    Read read;
    std::function<void(Pending<int>&)> then;
  };
  const auto complete = [](int value) { return [value](Pending<int>& p) { p.complete(value); }; };
  const auto fail = [](Pending<int>& p) { p.fail(client::ClientError("the line is gone")); };
  const auto nothing = [](Pending<int>&) {};
  const Case cases[] = {
      {"complete, taken, complete", complete(1), Read::Taken, complete(2)},
      {"complete, taken, fail", complete(1), Read::Taken, fail},
      {"complete, taken, the last copy goes", complete(1), Read::Taken, nothing},
      {"complete, copied, complete", complete(1), Read::Copied, complete(2)},
      {"complete, unread, fail", complete(1), Read::Nothing, fail},
      {"fail, unread, complete", fail, Read::Nothing, complete(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int continued = 0;
    QFuture<int> future;
    QFuture<void> after;
    {
      Pending<int> pending;
      Pending<int> copy = pending;
      future = pending.future();
      after = future.then(QtFuture::Launch::Sync, [&](int) { ++continued; })
                  .onFailed([&](const client::ClientError&) { ++continued; });
      c.first(pending);
      ASSERT_TRUE(future.isFinished());
      const bool failed_first = c.read == Read::Nothing && future.resultCount() == 0;
      int value = 0;
      if (c.read == Read::Taken) value = future.takeResult();
      if (c.read == Read::Copied) value = future.result();
      if (c.read != Read::Nothing) {
        EXPECT_EQ(value, 1);
      }

      c.then(copy);
      EXPECT_EQ(continued, 1) << "the future's continuation ran again: it was finished twice";
      if (c.read == Read::Taken) {
        EXPECT_EQ(future.resultCount(), 0) << "a second answer came after the first was taken";
      } else if (failed_first) {
        EXPECT_EQ(future.resultCount(), 0);
      } else {
        EXPECT_EQ(future.resultCount(), 1);
        EXPECT_EQ(future.result(), 1) << "the first answer was replaced";
      }
    }
    EXPECT_EQ(continued, 1) << "the last copy's end finished the future again";
    EXPECT_TRUE(after.isFinished());
  }
}

// Left unfinished, the future ends cancelled once the last copy goes (not
// before), its continuation run once.
TEST(Pending, AFutureLeftUnfinishedEndsCancelledWithTheLastCopy) {
  auto first = std::make_optional<Pending<int>>();
  QFuture<int> future = first->future();
  int canceled = 0;
  const QFuture<void> after = future.then(QtFuture::Launch::Sync, [](int) {}).onCanceled([&] { ++canceled; });
  {
    const Pending<int> last = *first;
    first.reset();
    EXPECT_FALSE(future.isFinished()) << "ended while a copy was left";
  }
  EXPECT_TRUE(future.isFinished());
  EXPECT_TRUE(future.isCanceled());
  EXPECT_EQ(canceled, 1);
  EXPECT_TRUE(after.isFinished());
}

}  // namespace pending_test
}  // namespace veltrix::testing
