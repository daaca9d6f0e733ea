// How sensors are keyed and named in the monitor and load test lists.
#include <gtest/gtest.h>

#include "veltrix/client/tasks/monitor_history.hpp"
#include "veltrix/client/tasks/sensor_key.hpp"

namespace veltrix::client {
namespace sensor_key_test {

using tasks::poll::LeanSample;
using tasks::poll::SensorSample;

// Checks the key and display name that sensors get from their sub-device and number, and the
// search for a sensor's latest reading in a poll history. The plain functions are tested with a
// table first, then the overloads for the records that carry the same two fields. The history
// search needs the same pair to tell sensors with equal numbers apart.
TEST(SensorKey, IdsAndNames) {
  struct Case {
    std::int64_t sub_device, number, id;
    std::string name;
  };
  // The sub-device sits above the low eight bits: 2 * 256 + 5 = 517. In the colliding row the bits
  // merge to 256 instead of adding up to 512. Sub-device 0 gets no prefix in its name.
  const Case cases[] = {
      {0, 0, 0, "Lamp"},
      {0, 3, 3, "Lamp"},
      {1, 0, 256, "#1 Lamp"},
      {2, 5, 517, "#2 Lamp"},
      {1, 2, 258, "#1 Lamp"},
      {12, 255, 3327, "#12 Lamp"},
      // A number from 256 overlaps the sub-device's bits: the keys collide.
      {1, 256, 256, "#1 Lamp"},
      {-1, 0, -256, "#-1 Lamp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sub_device << "/" << c.number);
    EXPECT_EQ(sensor_id(c.sub_device, c.number), c.id);
    EXPECT_EQ(sensor_display_name(c.sub_device, "Lamp"), c.name);
  }

  // The records' own forms.
  EXPECT_EQ(id(SensorSample{.sub_device = 2, .number = 5}), 517);
  tasks::monitor::SensorStats stats;
  stats.sub_device = 3;
  stats.number = 1;
  stats.name = "Fan";
  EXPECT_EQ(id(stats), 769);
  EXPECT_EQ(display_name(stats), "#3 Fan");
  tasks::load::SensorMovement movement;
  // The sub-device is left at its default, which gives a key of 5 and no prefix.
  movement.number = 5;
  movement.name = "Head temperature";
  EXPECT_EQ(id(movement), 5);
  EXPECT_EQ(display_name(movement), "Head temperature");
}

TEST(MonitorHistory, LastReadingPassesOverSilentPolls) {
  const SensorSample old_lamp{.sub_device = 0, .number = 3, .value = 61.0};
  const SensorSample newer_lamp{.sub_device = 0, .number = 3, .value = 64.0};
  const SensorSample module_lamp{.sub_device = 1, .number = 3, .value = 40.0};
  const auto poll = [](std::uint64_t at_ms, std::vector<SensorSample> sensors) {
    LeanSample sample;
    sample.at_ms = at_ms;
    // An empty sensor list stands for a silent poll.
    sample.responded = !sensors.empty();
    sample.sensors = std::move(sensors);
    return sample;
  };
  // The second poll lists the module's lamp first, so a search by number alone would return the
  // wrong sensor.
  const std::vector<LeanSample> history = {poll(1000, {old_lamp, module_lamp}), poll(2000, {module_lamp, newer_lamp}),
                                           poll(3000, {})};
  EXPECT_EQ(last_reading(history, 0, 3), newer_lamp);
  EXPECT_EQ(last_reading(history, 1, 3), module_lamp);
  // With just the first poll in view the older value is the latest one.
  EXPECT_EQ(last_reading(std::span(history).first(1), 0, 3), old_lamp);
  EXPECT_EQ(last_reading(history, 0, 4), std::nullopt);
  EXPECT_EQ(last_reading({}, 0, 3), std::nullopt);
}

}  // namespace sensor_key_test
}  // namespace veltrix::client
