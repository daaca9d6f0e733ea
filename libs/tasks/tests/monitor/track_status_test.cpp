// Standing status messages: raised, updated, cleared (the clear carries the
// entry as it stood) and cleared without ever being seen.

#include <gtest/gtest.h>

#include <vector>

#include "veltrix/tasks/monitor/track_status.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::Delta;

namespace track_status_test {

using findings::assess::Severity;

findings::snapshot::StatusEntry entry(std::uint16_t sub_device, std::uint16_t id, bool cleared,
                            std::int16_t data1) {
  findings::snapshot::StatusEntry e;
  e.severity = cleared ? Severity::Ok : Severity::Warning;
  e.status_type = cleared ? "warning cleared" : "warning";
  e.cleared = cleared;
  e.sub_device = sub_device;
  e.id = id;
  e.data1 = data1;
  return e;
}

TEST(TrackStatus, RaisedUpdatedThenCleared) {
  std::vector<findings::snapshot::StatusEntry> standing;
  const auto raised = entry(0, 0x0021, false, 50);
  EXPECT_EQ(track_status(standing, raised), Delta(poll::StatusAppeared{raised}));
  // Same id on another sub-device is another condition.
  const auto other = entry(2, 0x0021, false, 1);
  EXPECT_EQ(track_status(standing, other), Delta(poll::StatusAppeared{other}));
  // Raised again with new data: replaced quietly.
  const auto hotter = entry(0, 0x0021, false, 60);
  EXPECT_EQ(track_status(standing, hotter), std::nullopt);
  EXPECT_EQ(standing, (std::vector{hotter, other}));
  // Cleared: the delta carries the entry as it stood.
  EXPECT_EQ(track_status(standing, entry(0, 0x0021, true, 0)), Delta(poll::StatusCleared{hotter}));
  EXPECT_EQ(standing, (std::vector{other}));
  // A clear for a condition never seen changes nothing.
  EXPECT_EQ(track_status(standing, entry(0, 0x0021, true, 0)), std::nullopt);
  EXPECT_EQ(track_status(standing, entry(5, 0x0030, true, 0)), std::nullopt);
  EXPECT_EQ(standing, (std::vector{other}));
}

}  // namespace track_status_test
}  // namespace veltrix::tasks::monitor
