// Readings that move: drift, response to the DMX output, warnings,
// subscriptions, and DMX reception.

#include <gtest/gtest.h>

#include "sim_fixture.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::sim {
namespace live_readings_test {

using namespace testing;
namespace ids = veltrix::rdm::pid;

// Asking moves the reading by one step, so each call counts in a sequence. Byte 0 is the sensor
// number, and bytes 1 and 2 are the value, high byte first: 0xFF 0xF6 gives -10. A NACK has too
// little data, so at() throws and the test fails.
std::int16_t read(SimDevice& unit, std::uint8_t sensor) {
  const Said s = ask(unit, get(ids::kSensorValue, {sensor}));
  return static_cast<std::int16_t>((s.data.at(1) << 8) | s.data.at(2));
}

// Slots count from 1, so slot must be at least 1; 0 would index before the vector. The frame ends
// at that slot and the others are zero.
DmxFrame levels_at(std::uint16_t slot, std::uint8_t level) {
  std::vector<std::uint8_t> v(slot, 0);
  v[slot - 1] = level;
  return DmxFrame::from_levels(v);
}

TEST(LiveReadings, FollowTheOutputUpToTheCeilingAndWalkBack) {
  SimDevice unit = rich_unit();  // footprint 4 from address 137
  unit.sensors[1].output_step = 10;
  unit.sensors[1].ceiling = 45;
  unit.sensors[1].value = 20;
  EXPECT_EQ(read(unit, 1), 20);  // no DMX, no rest: steady
  unit.receive_dmx(levels_at(140, 255));
  EXPECT_EQ(unit.output_level, 255);
  // The value held when the output came on is kept as the one to return to.
  EXPECT_EQ(unit.sensors[1].rest, 20);
  // Full level adds the whole step of 10 per read: 20, 30, 40, then 45 because 50 would pass the
  // ceiling.
  for (std::int16_t expected : {30, 40, 45, 45}) EXPECT_EQ(read(unit, 1), expected);
  unit.receive_no_signal();
  EXPECT_EQ(unit.output_level, 0);
  // Back by 10 per read, stopping at 20 and not at 15. Once there, the remembered value is
  // dropped.
  for (std::int16_t expected : {35, 25, 20, 20}) EXPECT_EQ(read(unit, 1), expected);
  EXPECT_FALSE(unit.sensors[1].rest);

  // Half level: half the step; a negative step sags to a lower bound.
  unit.sensors[1].output_step = -20;
  unit.sensors[1].ceiling = 5;
  unit.receive_dmx(levels_at(137, 128));
  // 128 of 255 turns the step of -20 into about -10, so 20 falls to 10 and is then held at 5
  // instead of reaching 0.
  for (std::int16_t expected : {10, 5, 5}) EXPECT_EQ(read(unit, 1), expected);
  // Slots outside the footprint do not count.
  unit.receive_dmx(levels_at(141, 255));
  EXPECT_EQ(unit.output_level, 0);
}

TEST(LiveReadings, DriftCrossingNormalLimitsRaisesAndClearsWarnings) {
  SimDevice unit = rich_unit();  // sensor 0: temperature 40, normal 0 to 70
  unit.sensors[0].drift = 20;
  for (std::int16_t expected : {60, 80, 100}) EXPECT_EQ(read(unit, 0), expected);
  unit.sensors[0].drift = -40;
  EXPECT_EQ(read(unit, 0), 60);
  unit.sensors[0].drift = -70;
  EXPECT_EQ(read(unit, 0), -10);
  // 80 raises the high warning, 100 adds nothing while it stands, 60 clears it with 0x13, and -10
  // raises the low one.
  const std::vector<pid::status::StatusMessage> raised = {
      {0, 0x03, 0x0021, 0, 80}, {0, 0x13, 0x0021, 0, 60}, {0, 0x03, 0x0022, 0, -10}};
  EXPECT_EQ(unit.status_messages, raised);
  EXPECT_EQ(unit.sensors[0].highest, 100);
  EXPECT_EQ(unit.sensors[0].lowest, -10);

  // Saturating at the 16-bit limits.
  unit.sensors[0].value = 32760;
  unit.sensors[0].drift = 100;
  // 32760 plus 100 would overflow, so the value stops at 32767 and does not wrap to a negative
  // one.
  EXPECT_EQ(read(unit, 0), 32767);

  // CLEAR_STATUS_ID re-raises what is still out of range; other sensor types use 0x0023.
  unit.sensors[0].value = 75;
  unit.sensors[1].value = 95;
  EXPECT_EQ(ask(unit, set(ids::kClearStatusId)), ack());
  const std::vector<pid::status::StatusMessage> reasserted = {{0, 0x03, 0x0021, 0, 75},
                                                              {0, 0x03, 0x0023, 1, 95}};
  EXPECT_EQ(unit.status_messages, reasserted);
}

TEST(LiveReadings, SubscribedSensorsQueueTheirChanges) {
  SimDevice unit = rich_unit();
  unit.sensors[0].drift = 1;
  unit.sensors[1].drift = 1;
  ASSERT_EQ(ask(unit, set(ids::kQueuedMessageSensorSubscribe, {1, 0})), ack());
  read(unit, 0);
  read(unit, 1);
  // Both readings moved, but sensor 0 alone was subscribed.
  ASSERT_EQ(unit.queued.size(), 1u);
  auto reply = unit.respond(get(ids::kQueuedMessage, {0x02}));
  EXPECT_EQ(reply->pid, ids::kSensorValue);
  EXPECT_EQ(reply->parameter_data, (Bytes{0, 0, 41, 0, 30, 0, 50, 0, 0}));
}

TEST(LiveReadings, RootWithoutFootprintTakesItsSubDevicesLevels) {
  SimDevice root(1, 1);
  root.info.dmx_footprint = 0;
  root = std::move(root).with_sub_device_at(1, channel(10)).with_sub_device_at(2, channel(20));
  root.receive_dmx(levels_at(20, 77));
  EXPECT_EQ(root.subdevices.at(1).output_level, 0);
  EXPECT_EQ(root.subdevices.at(2).output_level, 77);
  // The root has no slots of its own, so 77 can only have come from the sub-device at address 20.
  EXPECT_EQ(root.output_level, 77);
  root.receive_no_signal();
  EXPECT_EQ(root.subdevices.at(2).output_level, 0);
}

}  // namespace live_readings_test
}  // namespace veltrix::rdm::sim
