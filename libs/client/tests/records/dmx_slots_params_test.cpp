// The footprints of a DMX configuration, a slot's label and a parameter's
// identity, hexadecimal PID and description labels.
#include <gtest/gtest.h>

#include "veltrix/client/records/dmx_config.hpp"
#include "veltrix/client/records/param_info.hpp"
#include "veltrix/client/records/slot_reading.hpp"

namespace veltrix::client {
namespace dmx_slots_params_test {

using findings::snapshot::DmxConfig;
using findings::snapshot::SlotReading;

// Each test fills a record field by field and compares the text or number that the helpers derive
// from it. The DMX configuration test covers two helpers that must agree with each other, one
// choosing the footprint to place by and one reporting the value that was passed over. The slot
// and parameter tests follow chains of fallbacks, where an absent optional moves on to the next
// source and a present one is used even when it is empty.
TEST(DmxConfigFootprints, PlacingAndWhatDeviceInfoSaid) {
  struct Case {
    std::uint16_t footprint;
    std::optional<std::uint16_t> personality;
    bool stuck;
    std::uint16_t placing;
    std::optional<std::uint16_t> disagrees;
  };
  // With no personality footprint the plain footprint stands, whatever the flag. With both, the
  // smaller one places the unit unless the flag is set, and then the personality's wins: 12
  // against 16 places 12, but 16 when stuck. The second helper returns the plain footprint just
  // when the placing one differs from it, so 16 against 12 gives 12 and reports 16.
  const Case cases[] = {
      {16, std::nullopt, false, 16, std::nullopt},
      {16, std::nullopt, true, 16, std::nullopt},
      {16, 12, false, 12, 16},
      {12, 16, false, 12, std::nullopt},
      {12, 16, true, 16, 12},
      {16, 12, true, 12, 16},
      {12, 12, false, 12, std::nullopt},
      {12, 12, true, 12, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.footprint << " / " << c.personality.value_or(0) << " stuck " << c.stuck);
    DmxConfig config;
    config.footprint = c.footprint;
    config.personality_footprint = c.personality;
    config.footprint_stuck = c.stuck;
    EXPECT_EQ(config.placing_footprint(), c.placing);
    EXPECT_EQ(device_info_disagrees(config), c.disagrees);
  }
}

TEST(SlotReadingLabel, LabelThenSlotIdThenUnlabeled) {
  struct Case {
    std::string kind;
    std::optional<std::string> label;
    std::optional<std::uint16_t> slot_id;
    std::string shown;
    bool primary;
  };
  // An empty label counts as present and hides the slot id. Ids are padded to four uppercase hex
  // digits, so 4660 shows as 0x1234. The kind is compared exactly: a capital letter or a trailing
  // space makes the slot not primary.
  const Case cases[] = {
      {"primary", "Dimmer", 1, "Dimmer", true},
      {"primary", "", 1, "", true},
      {"primary", std::nullopt, 1, "slot id 0x0001", true},
      {"primary", std::nullopt, 4660, "slot id 0x1234", true},
      {"primary", std::nullopt, 0xFFFF, "slot id 0xFFFF", true},
      {"fine", std::nullopt, std::nullopt, "unlabeled", false},
      {"Primary", std::nullopt, std::nullopt, "unlabeled", false},
      {"primary ", std::nullopt, std::nullopt, "unlabeled", false},
  };
  for (const auto& c : cases) {
    SlotReading slot;
    slot.kind = c.kind;
    slot.label = c.label;
    slot.slot_id = c.slot_id;
    EXPECT_EQ(display_label(slot), c.shown);
    EXPECT_EQ(is_primary(slot), c.primary) << c.kind;
  }
}

TEST(ParamInfoDisplay, IdHexAndFieldLabels) {
  const std::pair<std::uint16_t, const char*> pids[] = {{36611, "0x8F03"}, {96, "0x0060"}, {0, "0x0000"}};
  for (const auto& [pid, hex] : pids) {
    findings::snapshot::ParamInfo param;
    param.pid = pid;
    EXPECT_EQ(id(param), pid);
    EXPECT_EQ(pid_hex(param), hex);
  }

  rdm::pid::metadata::DecodedField field;
  // The same field is filled step by step, so the order matters: no name gives no label, then the
  // name serves, then the display name wins although the name is still set.
  EXPECT_EQ(label(field), std::nullopt);
  field.name = "fan_mode";
  EXPECT_EQ(label(field), "fan_mode");
  field.display_name = "Fan mode";
  EXPECT_EQ(label(field), "Fan mode");

  // A label's value as wide as the engine keeps it, past the 64-bit range too.
  using rdm::pid::metadata::Int128;
  // The number is printed, not the label that belongs to it.
  EXPECT_EQ(value_text({.value = 3, .label = "three"}), "3");
  EXPECT_EQ(value_text({.value = -1, .label = "off"}), "-1");
  // The 1 is widened before the shift, because shifting a 64-bit value by 64 is undefined. The
  // result is one more than the largest unsigned 64-bit number.
  EXPECT_EQ(value_text({.value = Int128{1} << 64, .label = "wide"}), "18446744073709551616");
}

}  // namespace dmx_slots_params_test
}  // namespace veltrix::client
