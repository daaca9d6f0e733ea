// The four cancels: flags set from any thread without waiting; a snapshot
// cut short by its own cancel while later ones run whole; a poll cut until
// the monitor stops.
#include <gtest/gtest.h>

#include <type_traits>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {
namespace cancel_test {

using checks::failure;
using checks::SimUnits;
using rdm::sim::SimDevice;

constexpr char kUnit[] = "7FF1:0000000A";

static_assert(noexcept(json::cancel_plan(std::declval<Session&>())));
static_assert(noexcept(json::cancel_poll(std::declval<Session&>())));
static_assert(noexcept(json::cancel_snapshot(std::declval<Session&>())));
static_assert(noexcept(json::cancel_sweep(std::declval<Session&>())));

TEST(Cancel, PlanAndSweepOnlySetTheirFlags) {
  SimUnits u({SimDevice(0x0A, 0x7FF1)});
  auto& core = u.line->core();
  EXPECT_FALSE(core.plan_cancel.load());
  EXPECT_FALSE(core.sweep_cancel->load());
  json::cancel_plan(*u.line);
  json::cancel_sweep(*u.line);
  EXPECT_TRUE(core.plan_cancel.load());
  EXPECT_TRUE(core.sweep_cancel->load());
  EXPECT_TRUE(u.fake->sent_packets().empty());
}

TEST(Cancel, ASnapshotStopsAtItsNextRequestAndTheNextSnapshotRunsWhole) {
  SimUnits u({SimDevice(0x0A, 0x7FF1)});
  // Cancels with no snapshot running, twice: harmless.
  json::cancel_snapshot(*u.line);
  json::cancel_snapshot(*u.line);
  // The third request of the first snapshot cancels it, as the application
  // would from another thread.
  int seen = 0;
  bool cancelling = true;
  *u.intercept = [&](const rdm::RdmPacket&) -> std::optional<std::optional<rdm::Bytes>> {
    if (cancelling && ++seen == 3) json::cancel_snapshot(*u.line);
    return std::nullopt;
  };
  const std::string said = failure([&] { (void)json::snapshot_json(*u.line, kUnit); });
  EXPECT_NE(said, "(no failure)");
  const std::size_t sent = u.fake->sent_packets().size();
  EXPECT_LE(sent, 4u);
  cancelling = false;
  EXPECT_NO_THROW((void)json::snapshot_json(*u.line, kUnit));
  EXPECT_GT(u.fake->sent_packets().size(), sent + 3);
}

TEST(Cancel, APollStaysCutUntilTheMonitorStops) {
  SimUnits u({SimDevice(0x0A, 0x7FF1)});
  (void)u.line->monitor_start(*rdm::Uid::parse(kUnit));
  json::cancel_poll(*u.line);
  const std::size_t sent = u.fake->sent_packets().size();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(u.line->monitor_poll().cut);
  EXPECT_EQ(u.fake->sent_packets().size(), sent);
  u.line->monitor_stop();
  (void)u.line->monitor_start(*rdm::Uid::parse(kUnit));
  EXPECT_FALSE(u.line->monitor_poll().cut);
  u.line->monitor_stop();
}

}  // namespace cancel_test
}  // namespace veltrix::session
