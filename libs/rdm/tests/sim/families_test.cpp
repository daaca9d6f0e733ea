// Request -> reply tables, one per parameter family. Each case runs its steps
// on a fresh unit: the rich test unit, or a bare one that lacks every option.

#include <gtest/gtest.h>

#include "sim_fixture.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::sim {
namespace families_test {

using namespace testing;
namespace ids = veltrix::rdm::pid;

// The reply is compared in full, and a step sees whatever state the earlier steps of its case left
// behind.
struct Step {
  RdmPacket request;
  Said expected;
};
// The flag comes last with a default, so a row names it only when it wants the bare unit, as a
// trailing true.
struct Case {
  const char* what;
  std::vector<Step> steps;
  bool bare = false;
};

// Builds a new unit for each case, so rows cannot affect one another and may be reordered, while
// the steps inside a row may not. The tweak runs after construction on rich and bare units alike.
// Being a plain function pointer, it accepts a lambda only if that captures nothing.
void run(const std::vector<Case>& cases, void (*tweak)(SimDevice&) = nullptr) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimDevice unit = c.bare ? SimDevice(kDevice, kManufacturer) : rich_unit();
    if (tweak) tweak(unit);
    for (const Step& s : c.steps) {
      // The reply is kept in a variable because asking again for the failure message could change
      // the unit. A mismatch does not stop the case, so later steps may fail as a consequence of
      // the first.
      const Said got = ask(unit, s.request);
      EXPECT_EQ(got, s.expected) << show(got) << " expected " << show(s.expected);
    }
  }
}

// Builds the common description reply: the number that was asked for, followed directly by its
// text with no length or terminator.
Bytes label_of(std::uint8_t n, std::string_view s) {
  return cat({n}, text(s));
}

// A label may hold up to 32 bytes; 33 is a length fault, so it gives FORMAT_ERROR and the old
// label stays.
TEST(Families, Texts) {
  // The product URL is answered with a closing zero byte, whereas the labels have none. The
  // firmware URL is missing even from the rich unit, which makes it the absent case without
  // needing a bare one.
  run({
      {"model", {{get(ids::kDeviceModelDescription), ack(text("Sim Fixture"))}}},
      {"label", {{get(ids::kDeviceLabel), ack(text("house left dimmer"))}}},
      {"set label",
       {{set(ids::kDeviceLabel, text("Stage right")), ack()},
        {get(ids::kDeviceLabel), ack(text("Stage right"))}}},
      {"set label of 32 bytes", {{set(ids::kDeviceLabel, Bytes(32, 'a')), ack()}}},
      {"set label of 33 bytes",
       {{set(ids::kDeviceLabel, Bytes(33, 'a')), nack(FORMAT_ERROR)},
        {get(ids::kDeviceLabel), ack(text("house left dimmer"))}}},
      {"no SET of other texts", {{set(ids::kManufacturerLabel, text("x")), nack(UNSUPPORTED_CC)}}},
      {"serial", {{get(ids::kSerialNumber), ack(text("QV-D4-0000137"))}}},
      {"serial absent", {{get(ids::kSerialNumber), nack(UNKNOWN_PID)}}, true},
      {"url", {{get(ids::kProductUrl), ack(cat(text("http://maker.invalid/p"), {0}))}}},
      {"url absent", {{get(ids::kFirmwareUrl), nack(UNKNOWN_PID)}}},
  });
}

// Length is judged as FORMAT_ERROR, but content as OUT_OF_RANGE: control characters, line ends, a
// NUL before the end and bytes above ASCII are refused. Trailing NULs are dropped, so seven bytes
// of "FOH 3" plus padding read back as five. An empty label is valid and clears the old one.
TEST(Families, LabelsReadBackAsSent) {
  // A label is kept byte for byte or refused; never taken and then read
  // back different.
  run({
      {"spaces kept",
       {{set(ids::kDeviceLabel, text("  Stage right ")), ack()},
        {get(ids::kDeviceLabel), ack(text("  Stage right "))}}},
      {"trailing NULs only pad",
       {{set(ids::kDeviceLabel, text(std::string("FOH 3\0\0", 7))), ack()},
        {get(ids::kDeviceLabel), ack(text("FOH 3"))}}},
      {"empty", {{set(ids::kDeviceLabel, {}), ack()}, {get(ids::kDeviceLabel), ack()}}},
      {"a control character",
       {{set(ids::kDeviceLabel, text("Stage\x01right")), nack(OUT_OF_RANGE)},
        {get(ids::kDeviceLabel), ack(text("house left dimmer"))}}},
      {"a line end", {{set(ids::kDeviceLabel, text("Stage right\r\n")), nack(OUT_OF_RANGE)}}},
      {"a NUL inside", {{set(ids::kDeviceLabel, text(std::string("a\0b", 3))), nack(OUT_OF_RANGE)}}},
      {"not ASCII",
       {{set(ids::kDeviceLabel, text("B\xC3\xBChne 2")), nack(OUT_OF_RANGE)},
        {get(ids::kDeviceLabel), ack(text("house left dimmer"))}}},
      {"a sub-device's label too",
       {{set(ids::kDeviceLabel, text("Bay\t3"), 1), nack(OUT_OF_RANGE)},
        {set(ids::kDeviceLabel, text("Bay 3 "), 1), ack()},
        {get(ids::kDeviceLabel, {}, 1), ack(text("Bay 3 "))}}},
  },
      [](SimDevice& u) { u = std::move(u).with_sub_device_at(1, channel(1)); });
}

// The same request can have two right answers: a SET of the enhanced parameter list is the wrong
// class on the rich unit, but an unknown PID on the bare one, which lacks it. DEVICE_INFO and
// RESET_DEVICE exist on both, so there the bare unit also answers with the class error.
TEST(Families, CommandClassesTheUnitLacks) {
  // A parameter the unit implements, asked in a class it lacks, is
  // NR_UNSUPPORTED_COMMAND_CLASS; one it does not implement at all stays
  // NR_UNKNOWN_PID.
  run({
      {"GET of SET-only parameters",
       {{get(ids::kResetDevice), nack(UNSUPPORTED_CC)},
        {get(ids::kClearStatusId), nack(UNSUPPORTED_CC)},
        {get(ids::kRecordSensors, {0}), nack(UNSUPPORTED_CC)},
        {get(ids::kCapturePreset), nack(UNSUPPORTED_CC)},
        {get(ids::kAddTag), nack(UNSUPPORTED_CC)},
        {get(ids::kClearTags), nack(UNSUPPORTED_CC)}}},
      {"SET of GET-only parameters",
       {{set(ids::kDeviceInfo), nack(UNSUPPORTED_CC)},
        {set(ids::kSupportedParameters), nack(UNSUPPORTED_CC)},
        {set(ids::kSupportedParametersEnhanced), nack(UNSUPPORTED_CC)},
        {set(ids::kParameterDescription, be16(0x8F03)), nack(UNSUPPORTED_CC)},
        {set(ids::kSoftwareVersionLabel, text("9")), nack(UNSUPPORTED_CC)},
        {set(ids::kManufacturerLabel, text("x")), nack(UNSUPPORTED_CC)},
        {set(ids::kSensorValue, {0}), nack(UNSUPPORTED_CC)},
        {set(ids::kStatusMessages, {2}), nack(UNSUPPORTED_CC)},
        {set(ids::kSlotInfo), nack(UNSUPPORTED_CC)},
        {set(ids::kControllerFlagSupport, {0}), nack(UNSUPPORTED_CC)},
        {set(ids::kPowerOffReady, {0}), nack(UNSUPPORTED_CC)}}},
      {"a manufacturer parameter's own class", {{set(0x8F04, {1}), nack(UNSUPPORTED_CC)}}},
      {"not implemented at all",
       {{get(0x0FFF), nack(UNKNOWN_PID)},
        {set(0x0FFF), nack(UNKNOWN_PID)},
        {get(0x8F99), nack(UNKNOWN_PID)},
        {set(0x8F99, {1}), nack(UNKNOWN_PID)}}},
      {"a bare unit lacks the options",
       {{set(ids::kSupportedParametersEnhanced), nack(UNKNOWN_PID)},
        {get(ids::kSupportedParametersEnhanced), nack(UNKNOWN_PID)},
        {get(ids::kRecordSensors, {0}), nack(UNKNOWN_PID)},
        {set(ids::kSensorValue, {0}), nack(UNKNOWN_PID)},
        {get(ids::kClearTags), nack(UNKNOWN_PID)},
        {get(ids::kResetDevice), nack(UNSUPPORTED_CC)},
        {set(ids::kDeviceInfo), nack(UNSUPPORTED_CC)}},
       true},
  });
}

// A refused SET must leave the stored value alone, which is why several rows end with a GET: after
// 1 and 5 are turned down, the threshold still reads 0.
TEST(Families, OneByteValues) {
  // Setting the lamp to 2 reads back as 1, because striking it leaves it on. The SET to 1 that
  // follows finds it already on, so it must not count as another strike. The power state, unlike
  // its neighbours, takes an arbitrary byte such as 0x42. Two bytes for a one-byte value are a
  // FORMAT_ERROR.
  run({
      {"threshold",
       {{get(ids::kSubDeviceStatusReportThreshold), ack({2})},
        {set(ids::kSubDeviceStatusReportThreshold, {0}), ack()},
        {set(ids::kSubDeviceStatusReportThreshold, {1}), nack(OUT_OF_RANGE)},
        {set(ids::kSubDeviceStatusReportThreshold, {5}), nack(OUT_OF_RANGE)},
        {get(ids::kSubDeviceStatusReportThreshold), ack({0})}}},
      {"controller flags",
       {{get(ids::kControllerFlagSupport), ack({0x02})},
        {set(ids::kControllerFlagSupport, {0}), nack(UNSUPPORTED_CC)}}},
      {"lamp strikes count when the lamp comes on",
       {{set(ids::kLampState, {2}), ack()},
        {get(ids::kLampState), ack({1})},
        {set(ids::kLampState, {1}), ack()},
        {get(ids::kLampStrikes), ack(be32(10))},
        {set(ids::kLampState, {3}), ack()},
        {set(ids::kLampState, {4}), nack(OUT_OF_RANGE)},
        {get(ids::kLampState), ack({3})}}},
      {"shipping lock",
       {{set(ids::kShippingLock, {1}), ack()},
        {set(ids::kShippingLock, {2}), nack(OUT_OF_RANGE)},
        {get(ids::kShippingLock), ack({1})}}},
      {"any value", {{set(ids::kPowerState, {0x42}), ack()}, {get(ids::kPowerState), ack({0x42})}}},
      {"wrong length", {{set(ids::kBurnIn, {1, 2}), nack(FORMAT_ERROR)}}},
      {"absent",
       {{get(ids::kBurnIn), nack(UNKNOWN_PID)}, {set(ids::kBurnIn, {1}), nack(UNKNOWN_PID)}},
       true},
  });
}

// Two kinds of flag behave differently. Pan invert accepts just 0 and 1 and refuses 2, while the
// power-on self-test takes 7 and reads back 1.
TEST(Families, Booleans) {
  // An empty SET is a length fault, so it gives FORMAT_ERROR and not OUT_OF_RANGE.
  run({
      {"pan invert",
       {{get(ids::kPanInvert), ack({0})},
        {set(ids::kPanInvert, {1}), ack()},
        {get(ids::kPanInvert), ack({1})},
        {set(ids::kPanInvert, {2}), nack(OUT_OF_RANGE)},
        {set(ids::kPanInvert, {}), nack(FORMAT_ERROR)}}},
      {"power-on self-test stores non-zero as on",
       {{set(ids::kPowerOnSelfTest, {0}), ack()},
        {get(ids::kPowerOnSelfTest), ack({0})},
        {set(ids::kPowerOnSelfTest, {7}), ack()},
        {get(ids::kPowerOnSelfTest), ack({1})}}},
      {"power off ready is read-only",
       {{get(ids::kPowerOffReady), ack({1})},
        {set(ids::kPowerOffReady, {0}), nack(UNSUPPORTED_CC)}}},
      {"absent",
       {{get(ids::kTiltInvert), nack(UNKNOWN_PID)},
        {set(ids::kTiltInvert, {1}), nack(UNKNOWN_PID)}},
       true},
  });
}

// Counters are four bytes, high byte first, and a SET may lower them, here from 21907 to 5. Three
// bytes are refused even though they would spell a valid number.
TEST(Families, Counters) {
  run({
      {"device hours",
       {{get(ids::kDeviceHours), ack(be32(21907))},
        {set(ids::kDeviceHours, be32(5)), ack()},
        {get(ids::kDeviceHours), ack(be32(5))},
        {set(ids::kDeviceHours, {0, 0, 5}), nack(FORMAT_ERROR)}}},
      {"unit number", {{get(ids::kDeviceUnitNumber), ack(be32(137))}}},
      {"absent",
       {{get(ids::kLampHours), nack(UNKNOWN_PID)},
        {set(ids::kLampHours, be32(1)), nack(UNKNOWN_PID)},
        {set(ids::kDeviceUnitNumber, be32(1)), nack(UNKNOWN_PID)}},
       true},
  });
  // The read-only switch covers device hours and power cycles but leaves lamp hours settable. A
  // covered counter is still implemented, so its SET reports the wrong class and not an unknown
  // PID.
  run({{"read-only counters",
        {{set(ids::kDeviceHours, be32(5)), nack(UNSUPPORTED_CC)},
         {set(ids::kDevicePowerCycles, be32(5)), nack(UNSUPPORTED_CC)},
         {set(ids::kLampHours, be32(5)), ack()}}}},
      [](SimDevice& u) { u.counters_read_only = true; });
}

// A GET returns the current choice followed by the number of choices, and a SET takes 1 up to that
// number: with three personalities, 0 and 4 are both refused.
TEST(Families, Selectors) {
  // After the switch to personality 2, DEVICE_INFO must show its footprint of 2 and the pair 2 of
  // 3. The bytes after that are start address 0x0089, which is 137, no sub-devices and two
  // sensors. Lock state differs from the other selectors in that its current value may be 0,
  // outside the counted choices.
  run({
      {"personality follows into DEVICE_INFO",
       {{get(ids::kDmxPersonality), ack({1, 3})},
        {set(ids::kDmxPersonality, {2}), ack()},
        {get(ids::kDmxPersonality), ack({2, 3})},
        {get(ids::kDeviceInfo), ack({0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00,
                                     0x00, 0x02, 0x02, 0x03, 0x00, 0x89, 0x00, 0x00, 0x02})}}},
      {"personality range",
       {{set(ids::kDmxPersonality, {0}), nack(OUT_OF_RANGE)},
        {set(ids::kDmxPersonality, {4}), nack(OUT_OF_RANGE)},
        {set(ids::kDmxPersonality, {}), nack(FORMAT_ERROR)}}},
      {"curve",
       {{get(ids::kCurve), ack({1, 2})},
        {set(ids::kCurve, {2}), ack()},
        {get(ids::kCurve), ack({2, 2})},
        {set(ids::kCurve, {3}), nack(OUT_OF_RANGE)}}},
      {"modulation frequency",
       {{set(ids::kModulationFrequency, {2}), ack()},
        {get(ids::kModulationFrequency), ack({2, 2})}}},
      {"lock state", {{get(ids::kLockState), ack({0, 2})}}},
      {"absent",
       {{get(ids::kDmxPersonality), nack(UNKNOWN_PID)},
        {get(ids::kCurve), nack(UNKNOWN_PID)},
        {set(ids::kCurve, {1}), nack(UNKNOWN_PID)},
        {get(ids::kLockState), nack(UNKNOWN_PID)}},
       true},
  });
}

// A message tied to a personality is raised on entering it and raised again in cleared form on
// leaving. The test then goes on with the same unit, so the reset checks below start from the two
// messages collected here.
TEST(Families, PersonalityStatusFollowsTheCurrentPersonality) {
  SimDevice unit = rich_unit();
  const pid::status::StatusMessage feedback{0, 0x03, 0x0004, 0x0102, 0};
  unit.personality_status.insert_or_assign(3, feedback);
  // The fixture's own messages are removed so that the whole list can be compared.
  unit.status_messages.clear();
  ASSERT_EQ(ask(unit, set(ids::kDmxPersonality, {3})), ack());
  ASSERT_EQ(ask(unit, set(ids::kDmxPersonality, {3})), ack());  // no change, nothing raised
  ASSERT_EQ(ask(unit, set(ids::kDmxPersonality, {1})), ack());
  pid::status::StatusMessage cleared = feedback;
  // The cleared form keeps the other fields and sets 0x10 on top of the type, turning 0x03 into
  // 0x13.
  cleared.status_type = 0x13;
  EXPECT_EQ(unit.status_messages, (std::vector<pid::status::StatusMessage>{feedback, cleared}));
  // The unit is back on personality 1, with its footprint of 4. Once stuck_footprint is set it
  // overrides that, whatever the personality.
  EXPECT_EQ(unit.device_info().dmx_footprint, 4);
  unit.stuck_footprint = 30;
  EXPECT_EQ(unit.device_info().dmx_footprint, 30);

  // A cold reset forgets status and queue, a warm one only unmutes.
  unit.queued = {{ids::kDmxStartAddress, {0, 1}}};
  // Muted and queued are set directly, so the warm reset has one thing to change and one to leave
  // alone.
  unit.muted = true;
  ASSERT_EQ(ask(unit, set(ids::kResetDevice, {0x01})), ack());
  EXPECT_FALSE(unit.muted);
  EXPECT_EQ(unit.queued.size(), 1u);
  // The status list still holds the raised and the cleared message at this point, so finding it
  // empty shows that the cold reset removed them.
  ASSERT_EQ(ask(unit, set(ids::kResetDevice, {0xFF})), ack());
  EXPECT_TRUE(unit.queued.empty());
  EXPECT_TRUE(unit.status_messages.empty());
  // Both resets are logged in order, 0 for the warm one (0x01) and 1 for the cold one (0xFF).
  EXPECT_EQ(unit.resets, (std::vector<std::uint8_t>{0, 1}));
}

// Numbers start at 1 and end at the count, so 0 and the one after the last are OUT_OF_RANGE.
// Leaving the number out altogether is a FORMAT_ERROR.
TEST(Families, DescriptionsByNumber) {
  // Two replies carry a value between number and text: the personality its footprint as two bytes,
  // and the modulation frequency its rate as four, where 00 00 03 E8 is 1000, matching "1 kHz".
  run({
      {"personality",
       {{get(ids::kDmxPersonalityDescription, {2}), ack(cat({2, 0, 2}, text("2 channel")))},
        {get(ids::kDmxPersonalityDescription, {0}), nack(OUT_OF_RANGE)},
        {get(ids::kDmxPersonalityDescription, {4}), nack(OUT_OF_RANGE)},
        {get(ids::kDmxPersonalityDescription), nack(FORMAT_ERROR)}}},
      {"self-test", {{get(ids::kSelfTestDescription, {2}), ack(label_of(2, "Load measurement"))}}},
      {"curve", {{get(ids::kCurveDescription, {2}), ack(label_of(2, "Square law"))}}},
      {"response time",
       {{get(ids::kOutputResponseTimeDescription, {1}), ack(label_of(1, "Fast"))}}},
      {"modulation frequency",
       {{get(ids::kModulationFrequencyDescription, {2}),
         ack(cat({2, 0, 0, 0x03, 0xE8}, text("1 kHz")))}}},
      {"lock state",
       {{get(ids::kLockStateDescription, {2}), ack(label_of(2, "Front panel and RDM"))},
        {get(ids::kLockStateDescription, {3}), nack(OUT_OF_RANGE)}}},
      {"absent",
       {{get(ids::kCurveDescription, {1}), nack(UNKNOWN_PID)},
        {get(ids::kSelfTestDescription, {1}), nack(UNKNOWN_PID)}},
       true},
  });
}

// Start addresses run from 1 to 512. The GET at the end of that row still gives 512, showing that
// none of the refused SETs after it changed the address.
TEST(Families, DeviceAndAddressing) {
  // Slot info uses five bytes per slot and default values three, both led by a two-byte slot
  // number, so two slots give 10 and 6 bytes. Personality 3 has no ids and reports zeros, which is
  // not an error; personality 4 does not exist and is. A warm reset keeps identify on and a cold
  // one turns it off. Fail mode needs all seven bytes and is stored as sent.
  run({
      {"start address",
       {{set(ids::kDmxStartAddress, be16(1)), ack()},
        {set(ids::kDmxStartAddress, be16(512)), ack()},
        {set(ids::kDmxStartAddress, be16(0)), nack(OUT_OF_RANGE)},
        {set(ids::kDmxStartAddress, be16(513)), nack(OUT_OF_RANGE)},
        {set(ids::kDmxStartAddress, {1}), nack(FORMAT_ERROR)},
        {set(ids::kDmxStartAddress, {0x00, 0x01, 0x00}), nack(FORMAT_ERROR)},
        {get(ids::kDmxStartAddress), ack(be16(512))}}},
      {"device info with data", {{get(ids::kDeviceInfo, {0}), nack(FORMAT_ERROR)}}},
      {"identify",
       {{set(ids::kIdentifyDevice, {1}), ack()},
        {get(ids::kIdentifyDevice), ack({1})},
        {set(ids::kIdentifyDevice, {2}), nack(OUT_OF_RANGE)},
        {get(ids::kIdentifyDevice), ack({1})}}},
      {"reset",
       {{set(ids::kIdentifyDevice, {1}), ack()},
        {set(ids::kResetDevice, {0x01}), ack()},
        {get(ids::kIdentifyDevice), ack({1})},
        {set(ids::kResetDevice, {0xFF}), ack()},
        {get(ids::kIdentifyDevice), ack({0})},
        {get(ids::kDevicePowerCycles), ack(be32(65))},
        {set(ids::kResetDevice, {0x02}), nack(OUT_OF_RANGE)}}},
      {"slots",
       {{get(ids::kSlotInfo), ack({0, 0, 0, 0x00, 0x01, 0, 1, 1, 0x00, 0x00})},
        {get(ids::kSlotDescription, be16(1)), ack(cat(be16(1), text("Channel 1 fine")))},
        {get(ids::kSlotDescription, be16(2)), nack(OUT_OF_RANGE)},
        {get(ids::kDefaultSlotValue), ack({0, 0, 0, 0, 1, 7})}}},
      {"slots absent", {{get(ids::kSlotInfo), nack(UNKNOWN_PID)}}, true},
      {"product details", {{get(ids::kProductDetailIdList), ack({0x04, 0x00, 0x0A, 0x00})}}},
      {"personality ids",
       {{get(ids::kDmxPersonalityId, {2}), ack({2, 0, 2, 0, 7})},
        {get(ids::kDmxPersonalityId, {3}), ack({3, 0, 0, 0, 0})},
        {get(ids::kDmxPersonalityId, {4}), nack(OUT_OF_RANGE)}}},
      {"proxied devices clear the change flag",
       {{get(ids::kProxiedDeviceCount), ack({0, 1, 0})},
        {get(ids::kProxiedDevices), ack({0x12, 0x34, 0, 0, 0, 5})}}},
      {"fail mode",
       {{get(ids::kDmxFailMode), ack({0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0})},
        {set(ids::kDmxFailMode, {0, 3, 0, 10, 0, 20, 128}), ack()},
        {get(ids::kDmxFailMode), ack({0, 3, 0, 10, 0, 20, 128})},
        {set(ids::kDmxFailMode, {0, 3}), nack(FORMAT_ERROR)}}},
  });
  // A unit with no footprint reports the address 0xFFFF and refuses to take
  // one; a request of the wrong length is malformed before it is refused.
  run({{"no footprint",
        {{set(ids::kDmxStartAddress, be16(1)), nack(OUT_OF_RANGE)},
         {set(ids::kDmxStartAddress, be16(0xFFFF)), nack(OUT_OF_RANGE)},
         {set(ids::kDmxStartAddress, {0x00, 0x01, 0x00}), nack(FORMAT_ERROR)},
         {set(ids::kDmxStartAddress, {0x01}), nack(FORMAT_ERROR)},
         {set(ids::kDmxStartAddress, {}), nack(FORMAT_ERROR)},
         {get(ids::kDmxStartAddress), ack(be16(0xFFFF))}}},
       {"no footprint, bare", {{set(ids::kDmxStartAddress, be16(1)), nack(OUT_OF_RANGE)}}, true}},
      [](SimDevice& u) { u.dmx_start_address = 0xFFFF; });
}

// Sensors are numbered from 0, so with two of them 1 is the last valid number and 2 is
// OUT_OF_RANGE. For recording, 0xFF addresses all sensors and copies the present value, 40, into
// the recorded word, which was 0 before. Lowest and highest, 30 and 50, are untouched.
TEST(Families, SensorsAndStatus) {
  // Limits are signed words, so FF F6 is -10. A subscription SET begins with 1 to add or 0 to
  // remove, then lists sensors; repeats and order do not matter, as 1, 0 reads back as 0, 1. An
  // unknown sensor in the list is ERROR_IN_PACKED_LIST, an unknown action FORMAT_ERROR. Clearing
  // takes no data, and a stray byte refuses it. Clearing the comms status NSC counters must leave
  // the leading 0x37 alone, since that byte tells which fields are supported.
  run({
      {"definition",
       {{get(ids::kSensorDefinition, {1}),
         ack(cat({1, 0x02, 0x01, 0, 0xFF, 0xF6, 0, 100, 0, 0, 0, 90, 1}, text("Load")))},
        {get(ids::kSensorDefinition, {2}), nack(OUT_OF_RANGE)}}},
      {"value and record",
       {{get(ids::kSensorValue, {0}), ack({0, 0, 40, 0, 30, 0, 50, 0, 0})},
        {set(ids::kRecordSensors, {0xFF}), ack()},
        {get(ids::kSensorValue, {0}), ack({0, 0, 40, 0, 30, 0, 50, 0, 40})},
        {set(ids::kRecordSensors, {2}), nack(OUT_OF_RANGE)}}},
      {"custom type",
       {{get(ids::kSensorTypeCustom, {0x80}), ack(cat({0x80}, text("Smoke")))},
        {get(ids::kSensorUnitCustom, {0x80}), nack(UNKNOWN_PID)}}},
      {"subscriptions",
       {{set(ids::kQueuedMessageSensorSubscribe, {1, 1, 0}), ack()},
        {get(ids::kQueuedMessageSensorSubscribe), ack({0, 1})},
        {set(ids::kQueuedMessageSensorSubscribe, {0, 1}), ack()},
        {get(ids::kQueuedMessageSensorSubscribe), ack({0})},
        {set(ids::kQueuedMessageSensorSubscribe, {2}), nack(FORMAT_ERROR)},
        {set(ids::kQueuedMessageSensorSubscribe, {1, 5}), nack(ERROR_IN_PACKED_LIST)},
        {set(ids::kQueuedMessageSensorSubscribe, {1, 0xFF}), ack()},
        {get(ids::kQueuedMessageSensorSubscribe), ack({0, 1})}}},
      {"status descriptions",
       {{get(ids::kStatusIdDescription, be16(0x8001)), ack(text("Fan override on, speed %d"))},
        {get(ids::kStatusIdDescription, be16(0x8002)), nack(OUT_OF_RANGE)}}},
      {"nack descriptions",
       {{get(ids::kNackDescription, be16(0x8001)),
         ack(cat(be16(0x8001), text("Not while burn-in is running")))},
        {get(ids::kNackDescription, be16(0x0001)), nack(OUT_OF_RANGE)}}},
      {"clear status ids",
       {{set(ids::kClearStatusId, {1}), nack(FORMAT_ERROR)},
        {set(ids::kClearStatusId), ack()},
        {get(ids::kStatusMessages, {1}), ack()}}},
      {"comms status",
       {{get(ids::kCommsStatus), ack({0, 3, 0, 2, 0, 1})},
        {set(ids::kCommsStatus, {0}), nack(FORMAT_ERROR)},
        {set(ids::kCommsStatus), ack()},
        {get(ids::kCommsStatus), ack(Bytes(6, 0))}}},
      {"comms status nsc keeps its supported set",
       {{set(ids::kCommsStatusNsc), ack()},
        {get(ids::kCommsStatusNsc),
         ack({0x37, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0})}}},
      {"sensors absent", {{get(ids::kSensorValue, {0}), nack(UNKNOWN_PID)}}, true},
  });
}

// The limits in the dimmer info bound the SETs. The minimum level may reach 0x4000, so 0x4001 is
// refused; the maximum level starts at 0x8000, so 0x7FFF is refused. An engaged lock blocks the
// label with WRITE_PROTECT but must let the lock state itself through, or the unit could never be
// unlocked.
TEST(Families, DimmerLockAndTags) {
  // A new PIN comes before the current one. 10000 is no possible PIN and gives FORMAT_ERROR, while
  // a wrong current PIN gives OUT_OF_RANGE. In a lock SET the PIN comes first and then the state.
  // Each listed tag ends in a zero byte. Adding a tag twice keeps one copy, a tag is cut at its
  // first NUL, so "rig", NUL, "x" is stored as "rig", and clearing ignores any data sent with it.
  run({
      {"dimmer info",
       {{get(ids::kDimmerInfo), ack({0, 0, 0x40, 0, 0x80, 0, 0xFF, 0xFF, 2, 16, 1})}}},
      {"minimum level",
       {{set(ids::kMinimumLevel, {0x20, 0, 0x10, 0, 1}), ack()},
        {get(ids::kMinimumLevel), ack({0x20, 0, 0x10, 0, 1})},
        {set(ids::kMinimumLevel, {0x40, 1, 0, 0, 0}), nack(OUT_OF_RANGE)}}},
      {"maximum level",
       {{set(ids::kMaximumLevel, be16(0x7FFF)), nack(OUT_OF_RANGE)},
        {set(ids::kMaximumLevel, be16(0x9000)), ack()},
        {get(ids::kMaximumLevel), ack(be16(0x9000))}}},
      {"lock pin",
       {{get(ids::kLockPin), ack(be16(kSimPin))},
        {set(ids::kLockPin, cat(be16(10000), be16(kSimPin))), nack(FORMAT_ERROR)},
        {set(ids::kLockPin, cat(be16(9999), be16(kSimPin + 1))), nack(OUT_OF_RANGE)},
        {set(ids::kLockPin, cat(be16(9999), be16(kSimPin))), ack()},
        {get(ids::kLockPin), ack(be16(9999))}}},
      {"lock engaged",
       {{set(ids::kLockState, cat(be16(kSimPin), {3})), nack(OUT_OF_RANGE)},
        {set(ids::kLockState, cat(be16(kSimPin + 1), {1})), nack(OUT_OF_RANGE)},
        {set(ids::kLockState, cat(be16(kSimPin), {1})), ack()},
        {set(ids::kDeviceLabel, text("x")), nack(WRITE_PROTECT)},
        {set(ids::kTestData, {1, 2, 3}), ack({1, 2, 3})},
        {set(ids::kLockState, cat(be16(kSimPin), {0})), ack()},
        {set(ids::kDeviceLabel, text("x")), ack()}}},
      {"tags",
       {{get(ids::kListTags), ack(cat(cat(text("house left"), {0}), cat(text("annual PAT"), {0})))},
        {get(ids::kCheckTag, text("annual PAT")), ack({1})},
        {set(ids::kAddTag, text("annual PAT")), ack()},
        {set(ids::kRemoveTag, text("house left")), ack()},
        {set(ids::kAddTag, cat(text("rig"), {0, 'x'})), ack()},
        {get(ids::kListTags), ack(cat(cat(text("annual PAT"), {0}), cat(text("rig"), {0})))},
        {set(ids::kAddTag, Bytes(33, 'a')), nack(FORMAT_ERROR)},
        {set(ids::kClearTags, {9}), ack()},
        {get(ids::kListTags), ack()},
        {get(ids::kCheckTag, text("rig")), ack({0})}}},
      {"absent",
       {{get(ids::kDimmerInfo), nack(UNKNOWN_PID)},
        {get(ids::kLockPin), nack(UNKNOWN_PID)},
        {get(ids::kListTags), nack(UNKNOWN_PID)},
        {set(ids::kAddTag, text("x")), nack(UNKNOWN_PID)}},
       true},
  });
}

// Scene 1 is the factory preset and scene 2 starts unprogrammed. Times can be changed on a scene
// that holds something, so the same SET that works after the capture is OUT_OF_RANGE once the
// scene has been cleared. The factory scene accepts new times but cannot be cleared.
TEST(Families, PresetsAndSelfTests) {
  // A status reply is the scene, three times and a state byte, which goes from 0 to 1 on capture.
  // In a SET the last byte asks for clearing: 1 empties the scene and resets its times to 0, while
  // 0 stores the times given. For self-tests 0xFF stands for all of them and is also what a GET
  // then reports; with two tests, number 3 is refused.
  run({
      {"preset status",
       {{get(ids::kPresetStatus, be16(2)), ack({0, 2, 0, 0, 0, 0, 0, 0, 0})},
        {get(ids::kPresetStatus, be16(9)), nack(OUT_OF_RANGE)},
        {get(ids::kPresetStatus, be16(0)), nack(OUT_OF_RANGE)}}},
      {"capture then change times, then clear",
       {{set(ids::kCapturePreset, cat(be16(2), cat(be16(5), cat(be16(6), be16(7))))), ack()},
        {get(ids::kPresetStatus, be16(2)), ack({0, 2, 0, 5, 0, 6, 0, 7, 1})},
        {set(ids::kPresetStatus, cat(be16(2), {0, 1, 0, 2, 0, 3, 0})), ack()},
        {get(ids::kPresetStatus, be16(2)), ack({0, 2, 0, 1, 0, 2, 0, 3, 1})},
        {set(ids::kPresetStatus, cat(be16(2), {0, 0, 0, 0, 0, 0, 1})), ack()},
        {get(ids::kPresetStatus, be16(2)), ack({0, 2, 0, 0, 0, 0, 0, 0, 0})},
        {set(ids::kPresetStatus, cat(be16(2), {0, 1, 0, 2, 0, 3, 0})), nack(OUT_OF_RANGE)}}},
      {"factory scene cannot be cleared",
       {{set(ids::kPresetStatus, cat(be16(1), {0, 0, 0, 0, 0, 0, 1})), nack(WRITE_PROTECT)},
        {set(ids::kPresetStatus, cat(be16(1), {0, 1, 0, 1, 0, 1, 0})), ack()}}},
      {"capture out of range",
       {{set(ids::kCapturePreset, be16(9)), nack(OUT_OF_RANGE)},
        {set(ids::kCapturePreset, {0}), nack(FORMAT_ERROR)}}},
      {"playback",
       {{set(ids::kPresetPlayback, {0xFF, 0xFF, 200}), ack()},
        {get(ids::kPresetPlayback), ack({0xFF, 0xFF, 200})}}},
      {"perform self-test",
       {{set(ids::kPerformSelftest, {0xFF}), ack()},
        {get(ids::kPerformSelftest), ack({0xFF})},
        {set(ids::kPerformSelftest, {3}), nack(OUT_OF_RANGE)},
        {set(ids::kPerformSelftest, {2}), ack()},
        {get(ids::kSelftestEnhanced),
         ack({0x8F, 0x04, 1, 4, 0, 1, 0, 0, 2, 3, 0, 0x13, 0, 0, 0xFF, 0, 0, 0, 0, 0})}}},
      {"absent",
       {{get(ids::kPresetInfo), nack(UNKNOWN_PID)},
        {get(ids::kPresetStatus, be16(1)), nack(UNKNOWN_PID)},
        {get(ids::kSelftestEnhanced), nack(UNKNOWN_PID)}},
       true},
  });
  // Descriptions alone are enough to make self-tests available. With a single one, 0xFF still
  // works and 2 is already past the end.
  SimDevice one_test(1, 1);
  one_test.self_test_descriptions = {"Only"};
  EXPECT_EQ(ask(one_test, set(ids::kPerformSelftest, {0xFF})), ack());
  EXPECT_EQ(ask(one_test, set(ids::kPerformSelftest, {2})), nack(OUT_OF_RANGE));
}

// A custom parameter may exist without a description: 0x8F02 can be read and set, but asking for
// its description or enumeration labels is OUT_OF_RANGE. Metadata is likewise held per parameter,
// so 0x8F04 has none.
TEST(Families, ManufacturerParameters) {
  // Burn-in blocks 0x8F03 with the custom reason 0x8001, and setting it to 0 must lift the block
  // again. An enumeration label reply repeats the PID and the value, then gives 2, the highest
  // value this parameter accepts. The JSON names the PID in decimal: 0x8F03 is 36611.
  run({
      {"get and set",
       {{get(0x8F02), ack({1})},
        {set(0x8F02, {2}), ack()},
        {get(0x8F02), ack({2})},
        {set(0x8F02, {2, 0}), nack(FORMAT_ERROR)}}},
      {"enumeration range", {{set(0x8F03, {2}), ack()}, {set(0x8F03, {3}), nack(OUT_OF_RANGE)}}},
      {"read-only", {{set(0x8F04, {1}), nack(UNSUPPORTED_CC)}}},
      {"burn-in blocks the load type",
       {{set(ids::kBurnIn, {5}), ack()},
        {set(0x8F03, {0}), nack(0x8001)},
        {set(ids::kBurnIn, {0}), ack()},
        {set(0x8F03, {0}), ack()}}},
      {"unknown", {{get(0x8F99), nack(UNKNOWN_PID)}, {set(0x8F99, {1}), nack(UNKNOWN_PID)}}},
      {"description of a described parameter",
       {{get(ids::kParameterDescription, be16(0x8F03)),
         ack(cat({0x8F, 0x03, 1, 0x12, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0},
                 text("SIM_LOAD_TYPE")))},
        {get(ids::kParameterDescription, be16(0x8F02)), nack(OUT_OF_RANGE)}}},
      {"enumeration labels",
       {{get(ids::kEnumLabel, cat(be16(0x8F03), be32(1))),
         ack(cat(cat(be16(0x8F03), cat(be32(1), be32(2))), text("LED driver")))},
        {get(ids::kEnumLabel, cat(be16(0x8F03), be32(3))), nack(OUT_OF_RANGE)},
        {get(ids::kEnumLabel, cat(be16(0x8F02), be32(0))), nack(OUT_OF_RANGE)}}},
      {"metadata",
       {{get(ids::kMetadataParameterVersion, be16(0x8F03)), ack({0x8F, 0x03, 0, 1})},
        {get(ids::kMetadataJson, be16(0x8F03)), ack(cat(be16(0x8F03), text("{\"pid\": 36611}")))},
        {get(ids::kMetadataJson, be16(0x8F04)), nack(OUT_OF_RANGE)},
        {get(ids::kMetadataJson, be16(0x0060)), nack(OUT_OF_RANGE)}}},
  });
  run({{"forced", {{get(0x8F02), nack(0x0002)}, {set(0x8F02, {1}), nack(0x0002)}}},
       {"forced get of a standard pid", {{get(ids::kDeviceLabel), nack(0x0007)}}}},
      [](SimDevice& u) {
        // Entry 0 is parameter 0x8F02. A reason stored on the parameter itself answers both GET
        // and SET.
        u.params[0].forced_nack = NackReason(0x0002);
        // This table is keyed by PID and also reaches standard parameters, here for a GET.
        u.get_nacks.insert_or_assign(ids::kDeviceLabel, NackReason(0x0007));
      });
}

// Compares the plain list, its wire form and the enhanced list with one another and with what the
// unit really answers, so a parameter added to one place but not the others fails here.
TEST(Families, SupportedParameters) {
  SimDevice unit = rich_unit();
  const auto listed = unit.supported_parameters();
  // Never listed: answered by every unit.
  for (std::uint16_t pid : {ids::kDeviceInfo, ids::kSupportedParameters, ids::kParameterDescription,
                            ids::kSoftwareVersionLabel, ids::kIdentifyDevice}) {
    EXPECT_EQ(std::count(listed.begin(), listed.end(), pid), 0) << pid;
  }
  // Custom parameters come last, in list order.
  EXPECT_EQ(std::vector<std::uint16_t>(listed.end() - 3, listed.end()),
            (std::vector<std::uint16_t>{0x8F02, 0x8F03, 0x8F04}));
  // The reply is the list itself, two bytes per PID with no count in front, so its order must
  // match too.
  Bytes wire;
  for (std::uint16_t pid : listed) wire = cat(wire, be16(pid));
  EXPECT_EQ(*unit.get(ids::kSupportedParameters, {}), wire);

  // Every PID the unit implements answers something other than NR_UNKNOWN_PID
  // to a GET and to a SET; a class its enhanced entry does not offer is
  // NR_UNSUPPORTED_COMMAND_CLASS.
  for (const SimDevice& kind : {rich_unit(), SimDevice(kDevice, kManufacturer)}) {
    for (const auto& entry : kind.supported_parameters_enhanced()) {
      SCOPED_TRACE(entry.pid);
      // Listed by every unit, read only from one that offers packed requests.
      if (entry.pid == ids::kSupportedParametersEnhanced && !kind.packed_pids) continue;
      // A copy for each entry keeps one parameter's SET, a reset or a lock for instance, from
      // altering the answers for the next.
      SimDevice fresh = kind;
      // One data byte is the wrong length for many parameters, so success is not expected. Any
      // other nack will do, as long as it is not UNKNOWN_PID.
      const Said g = ask(fresh, get(entry.pid, {1}));
      const Said s = ask(fresh, set(entry.pid, {1}));
      EXPECT_NE(g, nack(UNKNOWN_PID));
      EXPECT_NE(s, nack(UNKNOWN_PID));
      // Checked in one direction only: an offered class may still be refused for its data, but a
      // class that is not offered must give exactly this reason.
      if (!entry.support.get) {
        EXPECT_EQ(g, nack(UNSUPPORTED_CC));
      }
      if (!entry.support.set) {
        EXPECT_EQ(s, nack(UNSUPPORTED_CC));
      }
    }
  }

  const auto enhanced = unit.supported_parameters_enhanced();
  ASSERT_TRUE(std::is_sorted(enhanced.begin(), enhanced.end(),
                             [](const auto& a, const auto& b) { return a.pid < b.pid; }));
  // The result of the search is used without a check, so call this only with a PID that is in the
  // list.
  const auto find = [&](std::uint16_t pid) {
    return std::find_if(enhanced.begin(), enhanced.end(),
                        [&](const auto& e) { return e.pid == pid; })
        ->support;
  };
  // GET only is 0x15 and SET only is 0x2A; a parameter with both has the two combined, 0x3F.
  // Metadata adds 0x80, which gives 0xBF, and a GET that cannot be packed keeps just 0x01.
  EXPECT_EQ(find(ids::kDeviceLabel).bits(), 0x3F);
  EXPECT_EQ(find(ids::kAddTag).bits(), 0x2A);          // SET only
  EXPECT_EQ(find(ids::kStatusMessages).bits(), 0x01);  // not packable
  EXPECT_EQ(find(0x8F03).bits(), 0xBF);                // metadata
  EXPECT_EQ(find(0x8F04).bits(), 0x15);                // GET only
  // Each entry takes four bytes on the wire.
  EXPECT_EQ(unit.get(ids::kSupportedParametersEnhanced, {})->size(), enhanced.size() * 4);
}

}  // namespace families_test
}  // namespace veltrix::rdm::sim
