// What a session last knew: newest answered poll first, silent polls passed
// over, each field looked back for on its own, then the baseline.

#include <gtest/gtest.h>

#include <vector>

#include "veltrix/tasks/monitor/last_known.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::LeanSample;

namespace last_known_test {

using findings::assess::Severity;
using rdm::pid::comms::CommsStatus;

findings::snapshot::DiagnosticSnapshot baseline() {
  findings::snapshot::DiagnosticSnapshot b;
  b.identity.info.dmx_start_address = 1;
  b.identity.info.personality_current = 3;
  b.extras.comms = CommsStatus{1, 0, 0};
  findings::snapshot::SensorReading root;
  root.number = 4;
  root.severity = Severity::Warning;
  b.sensors = {root};
  findings::snapshot::SubDeviceReport sub;
  sub.number = 2;
  root.severity = Severity::Error;
  sub.sensors = {root};
  b.sub_devices = {sub};
  return b;
}

LeanSample answered(std::optional<std::uint16_t> address, std::optional<std::uint8_t> personality) {
  LeanSample s;
  s.responded = true;
  s.start_address = address;
  s.personality = personality;
  return s;
}

TEST(LastKnown, ConfigLooksBackPerField) {
  LeanSample silent;
  const auto b = baseline();
  EXPECT_EQ(last_config(b, {}), (LastConfig{1, 3}));
  EXPECT_EQ(last_config(b, std::vector{silent}), (LastConfig{1, 3}));
  // The newest poll missed the personality: the one before it still counts.
  EXPECT_EQ(last_config(b, std::vector{answered(17, 5), answered(18, std::nullopt), silent}),
            (LastConfig{18, 5}));
  // Nothing read by any poll: the baseline's.
  EXPECT_EQ(last_config(b, std::vector{answered(std::nullopt, std::nullopt)}), (LastConfig{1, 3}));
}

TEST(LastKnown, CountersAndSensorSeverities) {
  const auto b = baseline();
  LeanSample with = answered(1, 1);
  with.comms = CommsStatus{5, 0, 0};
  with.sensors = {{0, 4, 1, 1, Severity::Ok}, {0, 4, 1, 1, Severity::Error}};
  LeanSample silent;
  silent.comms = CommsStatus{9, 9, 9};  // never from a silent poll
  const std::vector polls{with, answered(1, 1), silent};
  EXPECT_EQ(last_comms(b, {}), (CommsStatus{1, 0, 0}));
  EXPECT_EQ(last_comms(b, polls), (CommsStatus{5, 0, 0}));
  EXPECT_FALSE(last_comms_nsc(b, polls));

  EXPECT_EQ(last_sensor_severity(b, polls, 0, 4), Severity::Ok);  // first sample of the poll
  EXPECT_EQ(last_sensor_severity(b, {}, 0, 4), Severity::Warning);
  EXPECT_EQ(last_sensor_severity(b, polls, 2, 4), Severity::Error);  // the sub-device's report
  EXPECT_EQ(last_sensor_severity(b, polls, 3, 4), std::nullopt);
  EXPECT_EQ(last_sensor_severity(b, polls, 0, 5), std::nullopt);
}

}  // namespace last_known_test
}  // namespace veltrix::tasks::monitor
