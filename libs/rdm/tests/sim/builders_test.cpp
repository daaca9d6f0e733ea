/*
 * Exercises the calls that turn one simulated device into another: a bare unit with defaults, a
 * second unit of the same type, a unit whose fan has stalled, and a unit with sub-devices
 * attached. A test builds a SimDevice, applies a builder to a moved or temporary unit and takes
 * the returned value, then reads its fields or sends it requests through ask. Replies are compared
 * whole, as an ack with its bytes or a nack with its reason.
 */
#include <gtest/gtest.h>

#include "sim_fixture.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::sim {
namespace builders_test {

using namespace testing;
namespace ids = veltrix::rdm::pid;

pid::text::Text t(std::string_view s) {
  return {std::string(s), std::nullopt};
}

TEST(SimDeviceNew, AnswersTheMinimumFromItsDefaults) {
  SimDevice unit(kDevice, kManufacturer);
  // The constructor takes the device number first, while Uid takes the manufacturer first, so
  // swapped arguments would show up here.
  EXPECT_EQ(unit.uid, (Uid{kManufacturer, kDevice}));
  // Software 0x10000, protocol 0x0100, model 0x0001, category 0x0100,
  // footprint 1, personality 1 of 1, start address 1, no sub-devices, no sensors.
  const Bytes info = {0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00,
                      0x00, 0x01, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00};
  // Words go out high byte first, in the order protocol, model, category, software, footprint,
  // personality, start address, sub-devices, sensors: 19 bytes. Software 0x10000 is therefore 00
  // 01 00 00.
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfo)), ack(info));
  EXPECT_EQ(ask(unit, get(ids::kDeviceModelDescription)), ack(text("Sim Fixture")));
  EXPECT_EQ(ask(unit, get(ids::kManufacturerLabel)), ack(text("Veltrix")));
  EXPECT_EQ(ask(unit, get(ids::kDeviceLabel)), ack({}));
  EXPECT_EQ(ask(unit, get(ids::kSoftwareVersionLabel)), ack(text("1.0.0")));
  const std::vector<std::uint16_t> minimum = {ids::kDeviceModelDescription,
                                              ids::kManufacturerLabel,
                                              ids::kDeviceLabel,
                                              ids::kStatusMessages,
                                              ids::kQueuedMessage,
                                              ids::kDmxStartAddress,
                                              ids::kResetDevice,
                                              ids::kClearStatusId};
  // Vector equality pins the order as well as the content, so a new default parameter has to be
  // added at its exact place.
  EXPECT_EQ(unit.supported_parameters(), minimum);
  // An option without a value must look unimplemented, even when the request carries a data byte.
  for (std::uint16_t pid : {ids::kSerialNumber, ids::kSensorDefinition, ids::kDmxPersonality,
                            ids::kSlotInfo, ids::kLockState, ids::kPackedPidSub}) {
    EXPECT_EQ(ask(unit, get(pid, {0})), nack(UNKNOWN_PID)) << pid;
  }
}

// The number after the last dash goes up by one and is printed with at least two digits: 3 becomes
// 04, and a wrapped 0 becomes 00. Without a usable number there, " 2" is appended; an empty label
// stays empty.
TEST(AsUnitOffTheTruck, CountsLabelsOn) {
  const std::pair<const char*, const char*> cases[] = {
      {"AURA-07", "AURA-08"},
      {"Dim-9", "Dim-10"},
      {"x-+5", "x-06"},
      {"x--3", "x--04"},
      {"rack-", "rack- 2"},
      {"house left dimmer", "house left dimmer 2"},
      {"", ""},
      {"a-4294967295", "a-00"},            // 32-bit arithmetic wraps
      {"a-4294967296", "a-4294967296 2"},  // does not fit 32 bits
  };
  for (const auto& [before, after] : cases) {
    SimDevice unit(1, 1);
    unit.device_label = before;
    EXPECT_EQ(std::move(unit).as_unit_off_the_truck(2).device_label, after) << before;
  }
}

TEST(AsUnitOffTheTruck, MovesPersonalitySerialsCurveAndMaximumLevel) {
  struct Case {
    std::size_t count;
    std::uint8_t before;
    std::uint8_t after;
  };
  // For unit 2 of three personalities the result is 2, or 1 if the unit was already on 2, so it
  // differs from the start. With a single personality there is nothing to move to.
  for (const Case& c : {Case{1, 1, 1}, Case{3, 1, 2}, Case{3, 3, 2}, Case{3, 2, 1}}) {
    SimDevice unit(1, 1);
    for (std::size_t k = 0; k < c.count; ++k) {
      unit.personalities.push_back({static_cast<std::uint8_t>(k + 1), 1, t("p")});
    }
    unit.personality = c.before;
    EXPECT_EQ(std::move(unit).as_unit_off_the_truck(2).personality, c.after)
        << c.before << " of " << c.count;
  }

  struct Limits {
    std::uint16_t lower, upper, expected;
  };
  // The level aimed at is 0xC000, held within the dimmer's own limits: an upper limit of 0xA000
  // pulls it down and a lower limit of 0xD000 pushes it up.
  for (const Limits& l : {Limits{0x8000, 0xFFFF, 0xC000}, Limits{0x8000, 0xA000, 0xA000},
                          Limits{0xD000, 0xFFFF, 0xD000}}) {
    SimDevice unit = rich_unit();
    unit.dimmer->info.max_lower = l.lower;
    unit.dimmer->info.max_upper = l.upper;
    unit = std::move(unit).as_unit_off_the_truck(2);
    EXPECT_EQ(unit.dimmer->maximum_level, l.expected);
    EXPECT_EQ(unit.dimmer->curve, 2);
  }

  SimDevice unit = rich_unit();
  // The rich unit has three custom parameters, so the two added here are entries 3 and 4. Passing
  // push_back an element of the same vector is allowed, even when it reallocates.
  unit.params.push_back(unit.params[0]);
  unit.params.back().description.pid = 0x8700;
  unit.params.back().description.data_type = {0x02};
  unit.params.back().description.description = t("SERIAL NUMBER");
  unit.params.back().value = text("0511004217");
  unit.params.push_back(unit.params.back());
  unit.params.back().value = {0xFF, '7'};  // not UTF-8: left alone
  unit = std::move(unit).as_unit_off_the_truck(2);
  // Serials keep their full width, unlike labels: 0000137 becomes 0000138, and the leading zero of
  // 0511004217 survives.
  EXPECT_EQ(unit.serial_number, "QV-D4-0000138");
  EXPECT_EQ(unit.params[3].value, text("0511004218"));
  EXPECT_EQ(unit.params[4].value, (Bytes{0xFF, '7'}));
  EXPECT_EQ(unit.pan_invert, true);
  // An option the unit lacks is not created by the move to another unit.
  EXPECT_FALSE(SimDevice(1, 1).as_unit_off_the_truck(2).pan_invert.has_value());
}

TEST(WithStalledFan, StopsTheFanAndOverheats) {
  const auto definition = [](std::uint8_t n, std::uint8_t type, std::int16_t normal_max,
                             std::int16_t range_max) {
    pid::sensor::SensorDefinition d;
    d.number = n;
    d.type = {type};
    d.normal_max = normal_max;
    d.range_max = range_max;
    return d;
  };
  SimDevice unit(1, 1);
  unit.sensors = {
      SimSensor{definition(0, 0x00, 70, 90), {}, {}, 62, 62, 62, 0, 2, 0},
      SimSensor{definition(1, 0x00, 70, 71), {}, {}, 60, 60, 60, 0, 0, 0},
      SimSensor{definition(2, 0x00, 70, 70), {}, {}, 60, 60, 90, 0, 0, 0},
      SimSensor{definition(3, 0x15, 3600, 4000), 3400, {}, 2150, 1400, 2150, 0, 0, 300},
      SimSensor{definition(4, 0x01, 2400, 2640), 1165, {}, 1180, 1180, 1180, 0, 0, -2},
  };
  // Without a fan sensor there is nothing to stall, so the result is empty.
  EXPECT_FALSE(SimDevice(1, 1).with_stalled_fan().has_value());
  auto stalled = std::move(unit).with_stalled_fan();
  ASSERT_TRUE(stalled);
  const auto& s = stalled->sensors;
  // A heated sensor must end above its normal_max of 70. The first reaches 80, halfway to its
  // range_max of 90; the third reaches 71 although its range ends at 70.
  EXPECT_EQ(s[0].value, 80);
  EXPECT_EQ(s[0].drift, 0);
  EXPECT_EQ(s[1].value, 71);
  EXPECT_EQ(s[2].value, 71);
  EXPECT_EQ(s[2].highest, 90);  // the old highest stays
  EXPECT_EQ(s[3].value, 0);
  EXPECT_EQ(s[3].lowest, 0);
  EXPECT_EQ(s[3].output_step, 0);
  EXPECT_FALSE(s[3].ceiling);
  EXPECT_EQ(s[4].value, 1180);
  // One message for each of the three sensors of type 0x00, carrying the sensor number and its new
  // value; the fan and the type 0x01 sensor add none.
  ASSERT_EQ(stalled->status_messages.size(), 3u);
  EXPECT_EQ(stalled->status_messages[0], (pid::status::StatusMessage{0, 0x03, 0x0021, 0, 80}));
  EXPECT_EQ(stalled->status_messages[2], (pid::status::StatusMessage{0, 0x03, 0x0021, 2, 71}));
}

TEST(WithSubDeviceAt, KeepsCountsAndLiftsStatusAboveThreshold) {
  SimDevice tripped = testing::channel(1);
  tripped.status_messages = {{0, 0x04, 0x0042, 0, 0}, {0, 0x02, 0x0001, 0, 0}};
  SimDevice quiet = testing::channel(2);
  quiet.status_threshold = 0;
  quiet.status_messages = {{0, 0x03, 0x0046, 0, 0}};
  SimDevice picky = testing::channel(3);
  picky.status_threshold = 0x04;
  picky.status_messages = {{0, 0x03, 0x0021, 0, 78}, {0, 0x14, 0x0042, 0, 0}};

  // Sub-device 3 is attached while the count is still 1, yet must report 3 at the end, so each
  // attachment has to update the earlier ones too.
  SimDevice unit = SimDevice(1, 1)
                       .with_packed_pids()
                       .with_sub_device_at(3, tripped)
                       .with_sub_device_at(5, quiet)
                       .with_sub_device_at(6, picky)
                       .with_sub_device_at(5, quiet);  // replaces, count unchanged
  EXPECT_EQ(unit.subdevices.size(), 3u);
  EXPECT_EQ(unit.info.sub_device_count, 3);
  for (const auto& [n, sub] : unit.subdevices) {
    EXPECT_EQ(sub.info.sub_device_count, 3) << n;
    EXPECT_TRUE(sub.packed_pids) << n;
    EXPECT_TRUE(sub.status_messages.empty()) << n;
  }
  EXPECT_EQ(unit.subdevices.at(3).status_threshold, 2);
  // Messages move to the root with the sub-device number filled in. Threshold 2 passes types 0x04
  // and 0x02, threshold 0 passes nothing, and threshold 4 drops 0x03 but keeps 0x14.
  const std::vector<pid::status::StatusMessage> lifted = {
      {3, 0x04, 0x0042, 0, 0}, {3, 0x02, 0x0001, 0, 0}, {6, 0x14, 0x0042, 0, 0}};
  EXPECT_EQ(unit.status_messages, lifted);
}

TEST(WithFactoryPreset, ReportsProgrammedReadOnly) {
  SimDevice unit = rich_unit();  // factory preset at scene 1: 30, 30, 0
  EXPECT_EQ(ask(unit, get(ids::kPresetStatus, be16(1))),
            ack({0x00, 0x01, 0x00, 30, 0x00, 30, 0x00, 0x00, 0x02}));
  EXPECT_EQ(ask(unit, set(ids::kCapturePreset, be16(1))), nack(WRITE_PROTECT));
}

TEST(SimDevice, CopiesAreIndependent) {
  // Sub-devices must be copied deeply: sharing them would let a SET on the copy rename the
  // original's sub-device.
  SimDevice unit = SimDevice(1, 1).with_sub_device_at(1, testing::channel(1));
  SimDevice copy = unit;
  ASSERT_EQ(ask(copy, set(ids::kDeviceLabel, text("copy"), 1)), ack());
  EXPECT_EQ(copy.subdevices.at(1).device_label, "copy");
  EXPECT_EQ(unit.subdevices.at(1).device_label, "");
}

}  // namespace builders_test
}  // namespace veltrix::rdm::sim
