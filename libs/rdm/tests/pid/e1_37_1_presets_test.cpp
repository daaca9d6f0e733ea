#include <gtest/gtest.h>

#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"

namespace e1_37_1_presets_test {

using namespace veltrix::rdm::pid::e1_37_1;
using veltrix::rdm::pid::config::PresetPlaybackMode;
using veltrix::rdm::pid::config::PresetTiming;
using Bytes = std::vector<std::uint8_t>;

TEST(E137_1NoSignal, DecodeAndLengths) {
  const Bytes wire = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x32, 0xFF};
  auto mode = NoSignalMode::decode(wire);
  ASSERT_TRUE(mode);
  EXPECT_TRUE(mode->scene.is_off());
  EXPECT_EQ(mode->delay, kTimeInfinite);
  EXPECT_EQ(mode->hold, 50);
  EXPECT_EQ(mode->level, 255);
  EXPECT_EQ(mode->encode(), wire);

  for (std::size_t n : {6u, 8u}) {
    auto r = NoSignalMode::decode(Bytes(n, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "expected 7 bytes of parameter data, got " + std::to_string(n));
  }
}

TEST(E137_1PresetStatus, DecodeEncodeAndRequests) {
  const Bytes wire = {0x00, 0x03, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x1E, 0x02};
  auto status = PresetStatus::decode(wire);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, (PresetStatus{3, PresetTiming{10, 20, 30}, 2}));
  EXPECT_EQ(status->encode(), wire);

  for (std::size_t n : {8u, 10u}) {
    auto r = PresetStatus::decode(Bytes(n, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "expected 9 bytes of parameter data, got " + std::to_string(n));
  }

  EXPECT_EQ(encode_set_preset_status(3, PresetTiming{}, true),
            (Bytes{0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(encode_set_preset_status(0x0102, PresetTiming{1, 2, 0x0304}, false),
            (Bytes{0x01, 0x02, 0x00, 0x01, 0x00, 0x02, 0x03, 0x04, 0x00}));
  EXPECT_EQ(encode_preset_status_scene(258), (Bytes{0x01, 0x02}));
  EXPECT_EQ(encode_preset_timing(PresetTiming{0x0A0B, 0, 0xFFFF}),
            (Bytes{0x0A, 0x0B, 0x00, 0x00, 0xFF, 0xFF}));
}

}  // namespace e1_37_1_presets_test
