// The counters, mute flags and preset time ranges in words.
#include <gtest/gtest.h>

#include "veltrix/client/records/comms_status.hpp"
#include "veltrix/client/records/mute_reply.hpp"
#include "veltrix/client/records/time_range.hpp"

namespace veltrix::client {
namespace comms_mute_time_test {

using rdm::pid::comms::CommsStatus;

TEST(CommsStatusText, TotalCleanAndWords) {
  struct Case {
    CommsStatus status;
    std::uint32_t total;
    std::string text;
  };
  // Once one counter is above zero all three are listed, zeros included, and the word "frames"
  // stays plural even for a total of 1.
  const Case cases[] = {
      {{0, 0, 0}, 0, "clean"},
      {{1, 2, 3}, 6, "6 corrupt frames (1 short, 2 length mismatch, 3 bad checksum)"},
      {{0, 0, 1}, 1, "1 corrupt frames (0 short, 0 length mismatch, 1 bad checksum)"},
      // Three sticking counters add up past 16 bits without wrapping or grouping.
      {{65535, 65535, 65535}, 196605,
       "196605 corrupt frames (65535 short, 65535 length mismatch, 65535 bad checksum)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(total(c.status), c.total);
    // Clean means a total of zero and nothing else, so the two functions must agree in every case.
    EXPECT_EQ(is_clean(c.status), c.total == 0);
    EXPECT_EQ(text(c.status), c.text);
  }
}

TEST(MuteReplyFlags, InTheReportsOrderNotTheBitOrder) {
  const auto port = rdm::Uid::parse("7FF1:00000100").value();
  struct Case {
    const char* name;
    rdm::MuteReply reply;
    // A reply with nothing set gives no list at all, not an empty one. A binding UID is enough for
    // a list by itself and is written as "port of" and the UID.
    std::optional<std::vector<std::string>> flags;
  };
  // The names follow a fixed order of their own: with all four set, "boot-loader" leads and
  // "sub-devices" closes the list, whatever the order of the members in the reply.
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"sub-devices and boot-loader", {false, true, true, false, std::nullopt}, {{"boot-loader", "sub-devices"}}},
      {"all four", {true, true, true, true, std::nullopt}, {{"boot-loader", "proxied", "managed proxy", "sub-devices"}}},
      {"binding UID alone", {.binding_uid = port}, {{"port of 7FF1:00000100"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(flags(c.reply), c.flags);
  }
}

TEST(TimeRangeText, TenthsAsSecondsWithAnEnDash) {
  struct Case {
    rdm::pid::e1_37_1::TimeRange range;
    std::string text;
  };
  // The values are tenths of a second with one decimal kept: 255 becomes 25.5 and 5 becomes 0.5.
  // Equal ends are still written as a range, and the unit appears once, after the second number.
  const Case cases[] = {
      {{0, 255}, "0.0\u201325.5 s"},
      {{5, 5}, "0.5\u20130.5 s"},
      {{600, 10}, "60.0\u20131.0 s"},  // written as they are, even the wrong way round
      {{65535, 65535}, "6553.5\u20136553.5 s"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.range), c.text);
}

}  // namespace comms_mute_time_test
}  // namespace veltrix::client
