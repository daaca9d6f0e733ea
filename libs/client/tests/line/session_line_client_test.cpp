// The line client on the engine's simulated line and rig: one call at a time
// on the line's executor, the stop calls beside it, and the snapshot cache a
// rig's lines share.

#include "veltrix/client/line/session_line_client.hpp"

#include <gtest/gtest.h>

#include <atomic>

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
