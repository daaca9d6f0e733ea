// Sub-devices and packed requests: all-call SET, block address, offstage
// device information, PACKED_PID_SUB and PACKED_PID_INDEX.

#include <gtest/gtest.h>

#include "sim_fixture.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::sim {
namespace sub_devices_test {

using namespace testing;
namespace ids = veltrix::rdm::pid;

// A rack: root without footprint, sub-devices 1 and 3.
SimDevice rack() {
  SimDevice root(0x100, kManufacturer);
  // The root takes no slots itself, so 0xFFFF stands in place of a start address. The packed read
  // and the offstage read both expect to see it in their replies.
  root.dmx_start_address = 0xFFFF;
  root.info.dmx_footprint = 0;
  root.sensors = channel(0).sensors;
  root.offstage = true;
  root.block_address = true;
  SimDevice three = channel(5);
  // Drops "Dual", leaving personalities 1 and 2. Personality 3 then exists on sub-device 1 but not
  // on 3, which the refusal cases in several tests depend on.
  three.personalities.resize(2);
  return std::move(root)
      .with_packed_pids()
      .with_sub_device_at(1, channel(1))
      .with_sub_device_at(3, three);
}

// Four big-endian words, 8 bytes in all: PID, argument, first sub-device, count. With first 1 and
// count 3 the last four bytes are 00 01 00 03.
Bytes packed_sub(std::uint16_t pid, std::uint16_t arg, std::uint16_t first, std::uint16_t count) {
  return cat(cat(be16(pid), be16(arg)), cat(be16(first), be16(count)));
}
// Six bytes, with no argument word: here the index itself plays that part for each item.
Bytes packed_index(std::uint16_t pid, std::uint16_t first, std::uint16_t count) {
  return cat(be16(pid), cat(be16(first), be16(count)));
}
// One list item: a two-byte key, a one-byte length, then the data. entry(3, be16(5)) gives 00 03
// 02 00 05. The length is cut to a byte, so data must stay within 255 bytes.
Bytes entry(std::uint16_t key, Bytes data) {
  return cat(cat(be16(key), {static_cast<std::uint8_t>(data.size())}), data);
}

TEST(PackedPidSub, GetsARangeOfSubDevices) {
  const Bytes root_addr = be16(0xFFFF), one = be16(1), three = be16(5);
  // The reply repeats PID and argument, then lists sub-devices 0, 1 and 3. There is no entry for
  // the absent 2.
  const Bytes all = cat(cat(be16(ids::kDmxStartAddress), be16(0)),
                        cat(cat(entry(0, root_addr), entry(1, one)), entry(3, three)));
  const Bytes from_two = cat(cat(be16(ids::kDmxStartAddress), be16(0)), entry(3, three));
  struct Case {
    const char* what;
    Bytes data;
    Said expected;
  };
  // A count of 0xFFFF is an open run that skips absent sub-devices, while a closed run of 3 from 1
  // must find sub-device 2 and fails. The overflow case asks for 0xFFF0 plus 0x20, which passes
  // 0xFFFF. In "item refused", sub-device 1 could answer for personality 3, but sub-device 3
  // cannot, so no partial list comes back.
  const Case cases[] = {
      {"open run from 0", packed_sub(ids::kDmxStartAddress, 0, 0, 0xFFFF), ack(all)},
      {"open run from 2", packed_sub(ids::kDmxStartAddress, 0, 2, 0xFFFF), ack(from_two)},
      {"gap in a closed run", packed_sub(ids::kDmxStartAddress, 0, 1, 3),
       nack(ERROR_IN_PACKED_LIST)},
      {"first past the last sub-device", packed_sub(ids::kDmxStartAddress, 0, 0xFFF1, 1),
       nack(OUT_OF_RANGE)},
      {"count 0", packed_sub(ids::kDmxStartAddress, 0, 1, 0), nack(OUT_OF_RANGE)},
      {"past 0xFFFF", packed_sub(ids::kDmxStartAddress, 0, 0xFFF0, 0x20), nack(OUT_OF_RANGE)},
      {"argument too wide", packed_sub(ids::kDmxStartAddress, 1, 0, 1), nack(FORMAT_ERROR)},
      {"one-byte argument", packed_sub(ids::kDmxPersonalityDescription, 2, 3, 1),
       ack(cat(cat(be16(ids::kDmxPersonalityDescription), be16(2)),
               entry(3, cat({2, 0, 1}, text("Switched")))))},
      {"item refused", packed_sub(ids::kDmxPersonalityDescription, 3, 1, 0xFFFF),
       nack(ERROR_IN_PACKED_LIST)},
      {"not packable", packed_sub(ids::kQueuedMessage, 0, 0, 1), nack(PACKING_NOT_SUPPORTED)},
      {"supported by nobody", packed_sub(ids::kLampHours, 0, 0, 1), nack(PACKING_NOT_SUPPORTED)},
      {"wrong length", Bytes(7), nack(FORMAT_ERROR)},
  };
  for (const auto& c : cases) {
    SimDevice unit = rack();
    EXPECT_EQ(ask(unit, get(ids::kPackedPidSub, c.data)), c.expected) << c.what;
  }
}

TEST(PackedPidSub, SetIsAllOrNothing) {
  SimDevice unit = rack();
  // Builds a start address payload, despite its name: the first value goes to sub-device 1, the
  // second to 3.
  const auto label_set = [](std::uint16_t a, std::uint16_t b) {
    return cat(cat(be16(ids::kDmxStartAddress), be16(0)),
               cat(entry(1, be16(a)), entry(3, be16(b))));
  };
  // Address 0 is refused for sub-device 3, so the good value 10 for sub-device 1 must not be
  // stored either; the next line checks that it still has 1.
  EXPECT_EQ(ask(unit, set(ids::kPackedPidSub, label_set(10, 0))), nack(ERROR_IN_PACKED_LIST));
  EXPECT_EQ(unit.subdevices.at(1).dmx_start_address, 1);
  EXPECT_EQ(ask(unit, set(ids::kPackedPidSub, label_set(10, 20))), ack());
  EXPECT_EQ(unit.subdevices.at(1).dmx_start_address, 10);
  EXPECT_EQ(unit.subdevices.at(3).dmx_start_address, 20);
  // A header with no entries is well formed and changes nothing.
  EXPECT_EQ(ask(unit, set(ids::kPackedPidSub, cat(be16(ids::kDmxStartAddress), be16(0)))), ack());
  // Three bytes cannot hold the four-byte header. The next request has a whole list plus one stray
  // byte, too short for another entry.
  EXPECT_EQ(ask(unit, set(ids::kPackedPidSub, {0, 1, 0})), nack(FORMAT_ERROR));
  EXPECT_EQ(ask(unit, set(ids::kPackedPidSub, cat(label_set(1, 2), {0}))), nack(FORMAT_ERROR));
  // A manufacturer reason of an item passes through.
  unit.subdevices.at(1).params = rich_unit().params;
  unit.subdevices.at(1).params[0].forced_nack = NackReason(0x8001);
  EXPECT_EQ(ask(unit, set(ids::kPackedPidSub, cat(cat(be16(0x8F02), be16(0)), entry(1, {1})))),
            nack(0x8001));
}

TEST(PackedPidIndex, GetsIndexedAnswers) {
  SimDevice unit = rack();
  unit.sensors.push_back(unit.sensors[0]);
  unit.sensors.push_back(unit.sensors[0]);
  // The pushed copies still carry number 0. Each number must match its position, since the
  // expected list is encoded from these definitions.
  unit.sensors[1].definition.number = 1;
  unit.sensors[2].definition.number = 2;
  Bytes three = be16(ids::kSensorDefinition);
  for (std::uint8_t n = 0; n < 3; ++n)
    three = cat(three, entry(n, unit.sensors[n].definition.encode()));
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kSensorDefinition, 0, 0xFFFF))),
            ack(three));
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kSensorDefinition, 0, 3))),
            ack(three));
  // Index 3 is past the last sensor. A closed run must be complete, unlike the open run above,
  // which ends at the last one.
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kSensorDefinition, 0, 4))),
            nack(ERROR_IN_PACKED_LIST));
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kSensorDefinition, 0, 0))),
            nack(OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kSensorDefinition, 0xFFFF, 2))),
            nack(OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kStatusMessages, 0, 1))),
            nack(PACKING_NOT_SUPPORTED));
  // No argument: an open run is the one index 0.
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kDeviceLabel, 0, 0xFFFF))),
            ack(cat(be16(ids::kDeviceLabel), entry(0, {}))));
  EXPECT_EQ(ask(unit, get(ids::kPackedPidIndex, packed_index(ids::kDeviceLabel, 0, 2))),
            nack(ERROR_IN_PACKED_LIST));

  // SET by index, all or nothing.
  // RECORD_SENSORS takes no argument: index 5 cannot be written.
  const Bytes records = cat(be16(ids::kRecordSensors), cat(entry(0, {0xFF}), entry(5, {0xFF})));
  // Entry 0 would be accepted alone, as the next request shows; entry 5 sinks the whole list.
  EXPECT_EQ(ask(unit, set(ids::kPackedPidIndex, records)), nack(ERROR_IN_PACKED_LIST));
  EXPECT_EQ(ask(unit, set(ids::kPackedPidIndex, cat(be16(ids::kRecordSensors), entry(0, {0xFF})))),
            ack());
  EXPECT_EQ(ask(unit, set(ids::kPackedPidIndex, cat(be16(ids::kDeviceLabel), entry(0, text("R"))))),
            ack());
  EXPECT_EQ(unit.device_label, "R");
}

TEST(AllCallSet, FailsWholeWhenOneSubDeviceRefuses) {
  SimDevice unit = rack();  // sub-device 1 has three personalities, 3 has two
  // Sub-device 0xFFFF addresses all sub-devices at once.
  EXPECT_EQ(ask(unit, set(ids::kDmxPersonality, {3}, 0xFFFF)), nack(ALL_CALL_SET_FAIL));
  EXPECT_EQ(unit.subdevices.at(1).personality, 1);
  SimDevice lone(1, 1);
  EXPECT_EQ(ask(lone, set(ids::kDmxPersonality, {1}, 0xFFFF)), nack(SUB_DEVICE_OUT_OF_RANGE));
}

TEST(BlockAddress, ReportsAndSetsBackToBackAddresses) {
  SimDevice unit = rack();  // sub-device 1 at 1 (footprint 1), 3 at 5 (footprint 1)
  // Footprint 2 in total, but addresses 1 and 5 leave a gap, so the base reads 0xFFFF. After the
  // SET to 100 they sit at 100 and 101 and a real base is reported.
  EXPECT_EQ(ask(unit, get(ids::kDmxBlockAddress)), ack({0, 2, 0xFF, 0xFF}));
  EXPECT_EQ(ask(unit, set(ids::kDmxBlockAddress, be16(100))), ack());
  EXPECT_EQ(ask(unit, get(ids::kDmxBlockAddress)), ack({0, 2, 0, 100}));
  EXPECT_EQ(unit.subdevices.at(3).dmx_start_address, 101);
  // Two slots from 511 end at 512, the last DMX slot; from 512 they would need 513.
  EXPECT_EQ(ask(unit, set(ids::kDmxBlockAddress, be16(511))), ack());
  EXPECT_EQ(ask(unit, set(ids::kDmxBlockAddress, be16(512))), nack(OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, set(ids::kDmxBlockAddress, be16(0))), nack(OUT_OF_RANGE));

  // A total footprint of 512 fits at base 1 only.
  unit.subdevices.at(1).personalities[0].footprint = 511;
  // 511 slots plus 1 fill 1 to 512 exactly, so base 2 would run to 513.
  EXPECT_EQ(ask(unit, set(ids::kDmxBlockAddress, be16(1))), ack());
  EXPECT_EQ(ask(unit, set(ids::kDmxBlockAddress, be16(2))), nack(OUT_OF_RANGE));
}

TEST(DeviceInfoOffstage, AnswersForAnotherPersonality) {
  SimDevice unit = rack();
  // Expected 19-byte device information: ten fixed bytes, footprint, current personality and
  // count, address, a sub-device count of 2, then the sensor count.
  const auto info = [](std::uint16_t footprint, std::uint8_t current, std::uint8_t count,
                       std::uint16_t address, std::uint8_t sensors) {
    return cat(cat({0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00}, be16(footprint)),
               cat(cat({current, count}, be16(address)), {0x00, 0x02, sensors}));
  };
  // The request is root personality, two-byte sub-device, then that sub-device's personality, and
  // the reply repeats it in front. Personality 3 of sub-device 1 has footprint 2, although its
  // current one is 1.
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfoOffstage, {1, 0, 1, 3})),
            ack(cat({1, 0, 1, 3}, info(2, 3, 3, 1, 1))));
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfoOffstage, {1, 0, 0, 0})),
            ack(cat({1, 0, 0, 0}, info(0, 1, 1, 0xFFFF, 1))));
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfoOffstage, {2, 0, 0, 0})), nack(OUT_OF_RANGE));
  // For sub-device 0 the last byte must be 0, because the first byte already picks the root
  // personality.
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfoOffstage, {1, 0, 0, 1})), nack(OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfoOffstage, {1, 0, 2, 1})), nack(SUB_DEVICE_OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfoOffstage, {1, 0, 3, 3})), nack(OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, get(ids::kDeviceInfoOffstage, {1, 0, 3})), nack(FORMAT_ERROR));
}

}  // namespace sub_devices_test
}  // namespace veltrix::rdm::sim
