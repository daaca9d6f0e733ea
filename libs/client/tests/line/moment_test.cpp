// A moment told to every waiter: any number waiting, some of them dropping
// their future before it comes, made to come here or on another thread,
// and waiters that ask once it has come. Each is told once, when it comes
// and not before, on the thread that made it come (one that asks after,
// at once, on its own). And rounds of it coming on one thread while others
// ask: no waiter is left waiting, none is told twice.

#include "veltrix/client/line/moment.hpp"

#include <gtest/gtest.h>

#include <QtCore/QFuture>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace veltrix::client {
namespace moment_test {

// One waiter: its own future, and how often (and where) its continuation ran.
struct Waiter {
  QFuture<void> future;
  std::shared_ptr<std::atomic<int>> told = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::optional<std::thread::id>> told_on =
      std::make_shared<std::optional<std::thread::id>>();

  explicit Waiter(const Moment& moment) : future(moment.future()) {
    future.then(QtFuture::Launch::Sync, [told = told, told_on = told_on] {
      *told_on = std::this_thread::get_id();
      ++*told;
    });
  }
};

TEST(Moment, EveryWaiterIsToldOnceWhenItComesAndNotBeforeAndOneAskingAfterAtOnce) {
  struct Case {
    const char* what;
    int waiting;     // waiters that ask before it comes and keep their future
    int dropped;     // waiters that ask before it comes and drop their future
    bool elsewhere;  // it comes on another thread
  };
  const Case cases[] = {
      {"none waiting", 0, 0, false},
      {"one waiting", 1, 0, false},
      {"many waiting", 5, 0, false},
      {"many waiting, some dropped first", 4, 3, false},
      {"all dropped", 0, 3, false},
      {"many waiting, come on another thread", 5, 0, true},
      {"many waiting, some dropped first, come on another thread", 4, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Moment moment;
    std::vector<Waiter> waiters;
    for (int i = 0; i < c.waiting; ++i) waiters.emplace_back(moment);
    std::vector<std::shared_ptr<std::atomic<int>>> dropped_told;
    for (int i = 0; i < c.dropped; ++i) dropped_told.push_back(Waiter(moment).told);
    EXPECT_FALSE(moment.has_come());
    for (const Waiter& waiter : waiters) {
      EXPECT_FALSE(waiter.future.isFinished()) << "a waiter went on before the moment came";
      EXPECT_EQ(*waiter.told, 0);
    }

    std::thread::id coming = std::this_thread::get_id();
    if (c.elsewhere) {
      std::thread other([&] { moment.come(); });
      coming = other.get_id();
      other.join();
    } else {
      moment.come();
    }
    moment.come();  // once is enough: told once all the same
    EXPECT_TRUE(moment.has_come());
    for (const Waiter& waiter : waiters) {
      EXPECT_TRUE(waiter.future.isFinished()) << "a waiter did not go on once the moment came";
      EXPECT_FALSE(waiter.future.isCanceled());
      EXPECT_EQ(*waiter.told, 1);
      EXPECT_EQ(*waiter.told_on, coming)
          << "a waiter was told on another thread than the one it came on";
    }
    for (const auto& told : dropped_told)
      EXPECT_EQ(*told, 1) << "a dropped future's continuation was not told";

    // Asked once it has come: told at once, here.
    const Waiter late(moment);
    EXPECT_TRUE(late.future.isFinished()) << "a waiter asking after the moment waits";
    EXPECT_FALSE(late.future.isCanceled());
    EXPECT_EQ(*late.told, 1);
    EXPECT_EQ(*late.told_on, std::this_thread::get_id());
  }
}

TEST(Moment, AWaiterDroppedBeforeItComesLeavesTheOthersToldAndNothingBehind) {
  auto moment = std::make_unique<Moment>();
  std::vector<Waiter> kept;
  kept.emplace_back(*moment);
  {
    const QFuture<void> dropped = moment->future();  // taken and dropped, nothing attached
  }
  kept.emplace_back(*moment);
  // Never made to come: its end tells everyone left.
  moment.reset();
  for (const Waiter& waiter : kept) {
    EXPECT_TRUE(waiter.future.isFinished()) << "a waiter was left waiting on a moment that ended";
    EXPECT_FALSE(waiter.future.isCanceled());
    EXPECT_EQ(*waiter.told, 1);
  }
}

// Rounds of a moment made to come on one thread while others ask for
// futures, each thread asking whether it has come first: a future asked of
// a moment that has come is finished as it is given, and every future
// given, before or after, is finished with its continuation told once.
TEST(Moment, ComingOnOneThreadWhileOthersAskLeavesNoWaiterWaiting) {
  constexpr int kRounds = 400;
  constexpr int kAskers = 3;
  constexpr int kAsks = 40;
  for (int round = 0; round < kRounds; ++round) {
    Moment moment;
    std::atomic<int> told{0};
    std::atomic<int> late_unfinished{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::vector<QFuture<void>>> asked(kAskers);
    std::vector<std::thread> askers;
    for (int a = 0; a < kAskers; ++a) {
      askers.emplace_back([&, a] {
        ++ready;
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kAsks; ++i) {
          const bool came = moment.has_come();
          QFuture<void> future = moment.future();
          if (came && !future.isFinished()) ++late_unfinished;
          future.then(QtFuture::Launch::Sync, [&told] { ++told; });
          asked[a].push_back(std::move(future));
        }
      });
    }
    std::thread coming([&] {
      ++ready;
      while (!go) std::this_thread::yield();
      for (int spin = 0; spin < round % 50; ++spin)
        std::this_thread::yield();  // lands at another point each round
      moment.come();
    });
    while (ready < kAskers + 1) std::this_thread::yield();
    go = true;
    for (std::thread& asker : askers) asker.join();
    coming.join();

    ASSERT_EQ(late_unfinished, 0) << "round " << round
                                  << ": a future asked after the moment came was not finished";
    for (const std::vector<QFuture<void>>& futures : asked)
      for (const QFuture<void>& future : futures)
        ASSERT_TRUE(future.isFinished()) << "round " << round << ": a waiter was left waiting";
    ASSERT_EQ(told, kAskers * kAsks) << "round " << round;
  }
}

}  // namespace moment_test
}  // namespace veltrix::client
