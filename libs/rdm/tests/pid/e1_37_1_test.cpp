#include <gtest/gtest.h>

#include <functional>

#include "veltrix/rdm/pid/e1_37_1/block_address.hpp"
#include "veltrix/rdm/pid/e1_37_1/dimmer_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/lock_state.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting_description.hpp"

namespace e1_37_1_test {

using namespace veltrix::rdm::pid::e1_37_1;
using Bytes = std::vector<std::uint8_t>;

// Every fixed-size record refuses a reply one byte short or one byte long.
TEST(E137_1FixedRecords, RefuseWrongLengths) {
  struct Case {
    const char* name;
    std::size_t size;
    std::function<std::optional<std::string>(const Bytes&)> decode;
  };
  auto err = [](auto r) -> std::optional<std::string> {
    if (r) return std::nullopt;
    return r.error().message();
  };
  const Case cases[] = {
      {"DimmerInfo", 11, [&](const Bytes& b) { return err(DimmerInfo::decode(b)); }},
      {"MinimumLevel", 5, [&](const Bytes& b) { return err(MinimumLevel::decode(b)); }},
      {"Setting", 2, [&](const Bytes& b) { return err(Setting::decode(b)); }},
      {"LockState", 2, [&](const Bytes& b) { return err(LockState::decode(b)); }},
      {"BlockAddress", 4, [&](const Bytes& b) { return err(BlockAddress::decode(b)); }},
      {"PresetInfo", 32, [&](const Bytes& b) { return err(PresetInfo::decode(b)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.decode(Bytes(c.size, 0)), std::nullopt);
    for (std::size_t n : {c.size - 1, c.size + 1})
      EXPECT_EQ(c.decode(Bytes(n, 0)), "expected " + std::to_string(c.size) +
                                           " bytes of parameter data, got " + std::to_string(n));
  }
}

TEST(E137_1FixedRecords, DimmerInfoFieldsAndBoolean) {
  const Bytes wire = {0x00, 0x0A, 0x00, 0x14, 0xFF, 0x00, 0xFF, 0xFF, 0x03, 0x08, 0x02};
  auto info = DimmerInfo::decode(wire);
  ASSERT_TRUE(info);
  EXPECT_EQ(*info, (DimmerInfo{10, 20, 65280, 65535, 3, 8, true}));
  Bytes expected = wire;
  expected[10] = 0x01;
  EXPECT_EQ(info->encode(), expected);
}

TEST(E137_1FixedRecords, RoundTrips) {
  const Bytes level_wire = {0x00, 0x64, 0x00, 0x32, 0x00};
  auto level = MinimumLevel::decode(level_wire);
  ASSERT_TRUE(level);
  EXPECT_EQ(*level, (MinimumLevel{100, 50, false}));
  EXPECT_EQ(level->encode(), level_wire);

  auto curve = Setting::decode(Bytes{0x02, 0x05});
  ASSERT_TRUE(curve);
  EXPECT_EQ(*curve, (Setting{2, 5}));
  EXPECT_EQ(curve->encode(), (Bytes{0x02, 0x05}));

  auto lock = LockState::decode(Bytes{0x07, 0x03});  // kept as it arrives
  ASSERT_TRUE(lock);
  EXPECT_EQ(*lock, (LockState{7, 3}));
  EXPECT_EQ(lock->encode(), (Bytes{0x07, 0x03}));
}

TEST(E137_1FixedRecords, BlockAddressAbsentBase) {
  auto none = BlockAddress::decode(Bytes{0x00, 0x18, 0xFF, 0xFF});
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, (BlockAddress{24, std::nullopt}));
  EXPECT_EQ(none->encode(), (Bytes{0x00, 0x18, 0xFF, 0xFF}));

  auto one = BlockAddress::decode(Bytes{0x00, 0x18, 0x00, 0x01});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->base_address, 1);

  // Only the base address has an absent marker.
  auto big = BlockAddress::decode(Bytes{0xFF, 0xFF, 0x00, 0x01});
  ASSERT_TRUE(big);
  EXPECT_EQ(big->footprint, 0xFFFF);

  EXPECT_EQ(encode_set_block_address(0x0201), (Bytes{0x02, 0x01}));
}

TEST(E137_1Presets, PresetInfoRanges) {
  const Bytes wire = {0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00,
                      0x64, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  auto info = PresetInfo::decode(wire);
  ASSERT_TRUE(info);
  const PresetInfo expected{.level_field = true,
                            .split_times = true,
                            .startup_infinite_hold = true,
                            .max_scene = 10,
                            .fade = TimeRange{0, 100},
                            .fail_delay = TimeRange{0, 65535}};
  EXPECT_EQ(*info, expected);
  EXPECT_EQ(info->encode(), wire);

  // Flags read true from any nonzero byte and are written back as 1.
  Bytes two = wire;
  two[1] = 0x02;
  auto flagged = PresetInfo::decode(two);
  ASSERT_TRUE(flagged);
  EXPECT_TRUE(flagged->sequence);
  EXPECT_EQ(flagged->encode()[1], 0x01);
}

TEST(E137_1Descriptions, LengthLimits) {
  struct Case {
    const char* name;
    bool modulation;
    std::size_t size;
    const char* error;  // null when the reply decodes
  };
  const Case cases[] = {
      {"setting empty", false, 0, "expected at least 1 bytes of parameter data, got 0"},
      {"setting bare", false, 1, nullptr},
      {"setting longest", false, 33, nullptr},
      {"setting 34", false, 34, "parameter data longer than the 32-byte maximum (33)"},
      {"frequency 4", true, 4, "expected at least 5 bytes of parameter data, got 4"},
      {"frequency bare", true, 5, nullptr},
      {"frequency longest", true, 37, nullptr},
      {"frequency 38", true, 38, "parameter data longer than the 32-byte maximum (33)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes data(c.size, 'd');
    std::optional<std::string> error;
    std::size_t shown = 0;
    if (c.modulation) {
      auto r = ModulationFrequencyDescription::decode(data);
      if (r)
        shown = r->description.shown.size();
      else
        error = r.error().message();
    } else {
      auto r = SettingDescription::decode(data);
      if (r)
        shown = r->description.shown.size();
      else
        error = r.error().message();
    }
    if (c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_EQ(error, std::nullopt);
      EXPECT_EQ(shown, c.size - (c.modulation ? 5 : 1));
    }
  }
}

TEST(E137_1Descriptions, RoundTrips) {
  const Bytes curve = {0x02, 'S', 'q', 'u', 'a', 'r', 'e'};
  auto setting = SettingDescription::decode(curve);
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->setting, 2);
  EXPECT_EQ(setting->description.shown, "Square");
  EXPECT_EQ(setting->encode(), curve);

  // Frequency absent as all-ones; a description that kept odd bytes goes back verbatim.
  const Bytes pwm = {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 'P', 'W', 'M', 0xB0};
  auto freq = ModulationFrequencyDescription::decode(pwm);
  ASSERT_TRUE(freq);
  EXPECT_EQ(freq->frequency, std::nullopt);
  EXPECT_EQ(freq->description.shown, "PWM");
  EXPECT_EQ(freq->encode(), pwm);

  const ModulationFrequencyDescription made{3, 1200, {"Fast", std::nullopt}};
  EXPECT_EQ(made.encode(), (Bytes{0x03, 0x00, 0x00, 0x04, 0xB0, 'F', 'a', 's', 't'}));
  auto back = ModulationFrequencyDescription::decode(made.encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, made);
}

}  // namespace e1_37_1_test
