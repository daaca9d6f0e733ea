// The line client on the engine's simulated line and rig: one call at a time
// on the line's executor, the stop calls beside it, the calls that follow a
// read answered aside while the line is held (after the writes they read),
// and the snapshot cache a rig's lines share.

#include "veltrix/client/line/session_line_client.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "veltrix/session/rig.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::client {
namespace session_line_client_test {

using testing::result_of;
using testing::wait_until;

TEST(SessionLineClient, CancelSweepReachesTheSweepThatHoldsTheLine) {
  auto line = SessionLineClient::simulated();
  std::vector<rdm::Uid> found =
      result_of(line->post([](session::Session& s) { return s.discover(); }));
  ASSERT_FALSE(found.empty());

  std::atomic<bool> sweep_ended = false;
  tasks::sweep::SweepRequest request;
  request.uid = found.front();
  request.check = tasks::sweep::SweepCheck::Load;
  request.seconds = 600;  // would hold the line for ten minutes a mode
  auto sweep = line->post([request, &sweep_ended](session::Session& s) {
    auto record = s.sweep(request);
    sweep_ended = true;
    return record;
  });
  ASSERT_TRUE(wait_until([&] { return line->sweep_progress().has_value(); }));

  // Queued behind the sweep: it runs only once the sweep has returned.
  auto after = line->post([&sweep_ended](session::Session&) { return sweep_ended.load(); });
  EXPECT_FALSE(after.isFinished());

  line->cancel_sweep();  // at once, on this thread, while the executor is held
  tasks::sweep::SweepRecord record = result_of(sweep);
  EXPECT_TRUE(record.incomplete);
  EXPECT_TRUE(result_of(after)) << "the second call ran before the sweep returned";
}

TEST(SessionLineClient, CallsAsideAnswerWhileTheLineIsHeldAndAfterTheWritesAskedBefore) {
  auto line = SessionLineClient::simulated();
  std::mutex lock;
  std::vector<std::string> order;
  const auto note = [&](const std::string& what) {
    std::lock_guard held(lock);
    order.push_back(what);
  };
  std::promise<void> let_go;
  std::shared_future<void> released = let_go.get_future().share();
  auto holding = line->post([&, released](session::Session&) {
    released.wait();
    note("the line's call");
  });
  // Asked aside before any write: answered while the line is held.
  auto before = line->post_aside([&](session::Session&) {
    note("aside, first");
    return 1;
  });
  EXPECT_EQ(result_of(before), 1);
  // A write its readers read, then a call aside that reads it: the call
  // waits for the write, which waits for the line.
  auto locale = line->set_locale("de");
  auto after = line->post_aside([&](session::Session& s) {
    note("aside, after the write");
    return s.locale();
  });
  let_go.set_value();
  result_of(holding);
  result_of(locale);
  EXPECT_EQ(result_of(after), "de") << "the call aside saw the write asked before it";
  std::lock_guard held(lock);
  EXPECT_EQ(order, (std::vector<std::string>{"aside, first", "the line's call", "aside, after the write"}));
}

TEST(SessionLineClient, GeneratedCallsAsideSeeEveryWriteAskedBeforeThemInTheOrderAsked) {
  // The line alone (the reference) answers each call after every one asked
  // before it. Aside, a call must still see every write asked before it
  // (it may see later ones), the calls aside answer in the order asked, and
  // the line's own calls and writes keep theirs.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 pick(seed);
    auto line = SessionLineClient::simulated();
    std::atomic<int> written = 0;  // the last write that ran
    std::mutex lock;
    std::vector<int> line_order, aside_order;
    const auto busy = [](unsigned spins) {
      volatile unsigned sink = 0;
      for (unsigned n = 0; n < spins; ++n) sink = sink + n;
    };
    int writes = 0, line_calls = 0, asides = 0;
    std::vector<std::pair<int, QFuture<int>>> seen;  // writes asked before, what it saw
    std::vector<QFuture<void>> ends;
    for (int step = 0; step < 60; ++step) {
      const unsigned spins = pick() % 20000;
      switch (pick() % 3) {
        case 0: {
          const int mine = ++writes;
          const int place = line_calls++;
          ends.push_back(line->post_before_aside([&, mine, place, spins](session::Session&) {
            busy(spins);
            written = mine;
            std::lock_guard held(lock);
            line_order.push_back(place);
          }));
          break;
        }
        case 1: {
          const int place = line_calls++;
          ends.push_back(line->post([&, place, spins](session::Session&) {
            busy(spins);
            std::lock_guard held(lock);
            line_order.push_back(place);
          }));
          break;
        }
        default: {
          const int place = asides++;
          seen.emplace_back(writes, line->post_aside([&, place, spins](session::Session&) {
            busy(spins);
            {
              std::lock_guard held(lock);
              aside_order.push_back(place);
            }
            return written.load();
          }));
        }
      }
    }
    for (auto& [before, saw] : seen) EXPECT_GE(result_of(saw), before);
    for (QFuture<void>& end : ends) result_of(end);
    std::lock_guard held(lock);
    std::vector<int> in_turn(static_cast<std::size_t>(line_calls)), aside_turn(static_cast<std::size_t>(asides));
    std::iota(in_turn.begin(), in_turn.end(), 0);
    std::iota(aside_turn.begin(), aside_turn.end(), 0);
    EXPECT_EQ(line_order, in_turn);
    EXPECT_EQ(aside_order, aside_turn);
  }
}

TEST(SessionLineClient, FailuresArriveAsClientErrors) {
  auto line = SessionLineClient::simulated();
  try {
    result_of(line->snapshot("not a uid"));
    FAIL() << "the snapshot of a bad UID succeeded";
  } catch (const ClientError& e) {
    EXPECT_FALSE(e.message().empty());
    EXPECT_FALSE(e.is_widget());
  }
  EXPECT_TRUE(line->is_chosen("not a uid")) << "an answer the engine cannot give counts as chosen";
  EXPECT_THROW(line->set_chosen({"not a uid"}, false), ClientError);
  EXPECT_THROW(line->snapshots()->last("7FF0:00000099"), ClientError);
  try {
    line->snapshots()->last("7FF0:00000099");
  } catch (const ClientError& e) {
    EXPECT_EQ(e.message(), "no snapshot taken for 7FF0:00000099");
  }
}

TEST(SessionLineClient, ARigsLinesShareOneSnapshotCache) {
  auto rig = session::Rig::simulated({1, 2});
  auto lines = rig->lines();
  ASSERT_EQ(lines.size(), 2u);
  auto cache = std::make_shared<SnapshotCache>();
  SessionLineClient one(lines[0], cache);
  SessionLineClient two(lines[1], cache);

  std::vector<rdm::Uid> found =
      result_of(one.post([](session::Session& s) { return s.discover(); }));
  ASSERT_FALSE(found.empty());
  const std::string uid = found.front().to_string();
  EXPECT_THROW(two.snapshots()->last(uid), ClientError);

  SnapshotCache::Snapshot read = result_of(one.snapshot(uid));
  ASSERT_TRUE(read);
  EXPECT_EQ(two.snapshots()->last(uid), read);

  // A line of its own keeps a cache of its own.
  auto alone = SessionLineClient::simulated();
  EXPECT_EQ(alone->snapshots()->find(found.front()), nullptr);
}

}  // namespace session_line_client_test
}  // namespace veltrix::client
