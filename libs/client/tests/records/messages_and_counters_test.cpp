// What the report's status, queued and counters sections show of a
// snapshot's messages and counters.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/records/counters.hpp"
#include "veltrix/client/records/queued_entry.hpp"
#include "veltrix/client/records/status_entry.hpp"

namespace veltrix::client {
namespace messages_and_counters_test {

using findings::snapshot::Counters;
using findings::snapshot::QueuedEntry;
using findings::snapshot::StatusEntry;
using findings::assess::UnlistedCounter;
using text::Sentence;

// These tests cover the text shown for status messages, queued messages and unlisted counters.
// Names and values use the friendlier form when it is present and fall back to hex or raw data
// when it is absent. Presence alone decides, so an empty name is shown as empty. The counters test
// holds to the same difference between an absent list and an empty one.
TEST(StatusDisplayName, NameWhenPresentElseHexId) {
  const std::optional<std::string> none;
  const struct {
    std::uint16_t id;
    std::optional<std::string> name;
    std::string want;
  } cases[] = {
      {0x0050, "STS_OVERTEMP", "STS_OVERTEMP"},
      {0x0050, none, "0x0050"},
      {0x0050, "", ""},  // presence decides, not emptiness
      {1, none, "0x0001"},
      {171, none, "0x00AB"},
      {0xFFFF, none, "0xFFFF"},
  };
  for (const auto& c : cases) {
    StatusEntry e;
    e.id = c.id;
    e.name = c.name;
    EXPECT_EQ(display_name(e), c.want) << c.id;
  }
}

TEST(QueuedEntryShown, IdHexNameAndValue) {
  // Without a name or a sentence, the name falls back to the hex PID and the value to the raw
  // bytes as text.
  QueuedEntry plain{0x00F0, std::nullopt, std::nullopt, "00 2A"};
  EXPECT_EQ(id(plain), 0x00F0);
  EXPECT_EQ(pid_hex(plain), "0x00F0");
  EXPECT_EQ(display_name(plain), "0x00F0");
  EXPECT_EQ(display_value(plain), "00 2A");

  // The same PID and raw bytes as above, now with a name and a sentence. The sentence's text
  // replaces the bytes, and 00 2A is 42 in decimal.
  QueuedEntry worded{0x00F0, "DMX_START_ADDRESS", Sentence("queued-address", {}, "address 42"),
                     "00 2A"};
  EXPECT_EQ(display_name(worded), "DMX_START_ADDRESS");
  EXPECT_EQ(display_value(worded), "address 42");
  EXPECT_EQ(id(worded), id(plain));  // one PID, one id

  // The empty name is present, so it is shown as it is and the hex PID does not stand in for it.
  QueuedEntry unnamed{0x8123, "", std::nullopt, ""};
  EXPECT_EQ(display_name(unnamed), "");
  EXPECT_EQ(pid_hex(unnamed), "0x8123");
}

TEST(CountersUnlisted, ExactNameInAPresentList) {
  Counters absent;
  Counters empty;
  // Creates a list with nothing in it, which differs from having no list even though both answer
  // false below.
  empty.unlisted.emplace();
  Counters lamp;
  lamp.unlisted =
      std::vector{UnlistedCounter{"lamp_state", 0x0403, std::nullopt, Sentence("s", {}, "on")}};
  EXPECT_NE(absent, empty);  // absent and empty stay apart

  // The rows point at the three locals above, which must outlive the loop. The near misses, a
  // capital letter and a name one letter short, show that the whole name is compared with case.
  const struct {
    const Counters* counters;
    const char* name;
    bool want;
  } cases[] = {
      {&absent, "lamp_state", false}, {&empty, "lamp_state", false},  {&lamp, "lamp_state", true},
      {&lamp, "Lamp_state", false},   {&lamp, "device_hours", false}, {&lamp, "lamp_stat", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_unlisted(*c.counters, c.name), c.want) << c.name;
}

}  // namespace messages_and_counters_test
}  // namespace veltrix::client
