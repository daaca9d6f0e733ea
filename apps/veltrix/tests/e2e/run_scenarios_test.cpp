// Runs a technician watches, driven end to end on the simulated line: a
// mode sweep walked by eye through every mode, and a channel walk filed
// with its summary.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app_run.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::e2e {
namespace run_scenarios_test {

namespace fs = std::filesystem;
namespace walk = tasks::walk;

TEST(EndToEnd, SweepWalkedThroughEveryModeAndPutBack) {
  constexpr const char* kAura = "4D50:0A1B2C3D";  // three personalities
  AppRun app("sweep-walk", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kAura}, {"VELTRIX_AUTO_SWEEP", "walk"}},
             std::chrono::seconds(150));
  std::vector<tasks::sweep::SweepRecord> filed;
  // The predicate refills the outer vector at each call, so the records that ended the wait are
  // still there to be checked afterwards.
  ASSERT_TRUE(app.wait_for("mode sweep record", [&] {
    filed = records<tasks::sweep::SweepRecord>(app, "-sweep.json");
    return !filed.empty();
  }));
  // This reference points into the vector filled above; the later wait must not reassign that
  // vector, or the reference would dangle.
  const auto& sweep = filed.front();
  ASSERT_EQ(sweep.columns.size(), sweep.personality_count);
  // Fatal rather than a mere expectation, since the loop below dereferences this optional.
  ASSERT_TRUE(sweep.columns.front().walk.has_value());
  bool failed = false;
  // A failed channel is the wanted outcome here: one Fail among the first column's channels is
  // enough, and a walk where every channel passes fails the test.
  for (const auto& channel : sweep.columns.front().walk->channels)
    failed = failed || channel.verdict == walk::Verdict::Fail;
  EXPECT_TRUE(failed) << "the first walked mode holds a failed channel";
  EXPECT_TRUE(sweep.restored);
  // A filed reading counts only if it is of the same unit, was taken no earlier than the sweep's
  // end and shows both original values. A reading from before the sweep also holds those values,
  // so without the time check it could end the wait wrongly.
  ASSERT_TRUE(app.wait_for("reading after the sweep back at the original mode and address", [&] {
    for (const auto& snapshot : records<findings::snapshot::DiagnosticSnapshot>(app, "-snapshot.json"))
      if (snapshot.uid.to_string() == kAura && snapshot.taken_at_unix_ms >= sweep.ended_at_unix_ms &&
          snapshot.config.personality == sweep.original.personality &&
          snapshot.config.start_address == sweep.original.address)
        return true;
    return false;
  }));
  app.end();
}

TEST(EndToEnd, ChannelWalkFiledWithItsSummary) {
  AppRun app("channel-walk", {{"VELTRIX_AUTO_SIM", "1"},
                              {"VELTRIX_AUTO_UID", "7FF1:00000042"},
                              {"VELTRIX_AUTO_CHANNEL_WALK", "summary"}});
  std::vector<walk::WalkRecord> filed;
  ASSERT_TRUE(app.wait_for("channel walk record", [&] {
    filed = records<walk::WalkRecord>(app, "-walk.json");
    return !filed.empty();
  }));
  // The two flags are gathered separately, so different channels may satisfy them, in any order.
  bool passed = false, failed_with_note = false;
  for (const auto& channel : filed.front().channels) {
    passed = passed || channel.verdict == walk::Verdict::Pass;
    // Comparing with an optional lets a channel without a note simply compare unequal; a Fail with
    // another note does not count either.
    failed_with_note = failed_with_note || (channel.verdict == walk::Verdict::Fail &&
                                            channel.note == std::optional<std::string>("Sticks between red and blue"));
  }
  EXPECT_TRUE(passed);
  EXPECT_TRUE(failed_with_note);
  app.end();
}

}  // namespace run_scenarios_test
}  // namespace veltrix::e2e
