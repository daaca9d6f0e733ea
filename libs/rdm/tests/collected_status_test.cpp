// What a line's units reported and still hold: a status message stands
// until the unit reports it cleared, and a read is told only of what it was
// not given itself.
#include <gtest/gtest.h>

#include "veltrix/rdm/collected_status.hpp"

namespace veltrix::rdm {
namespace collected_status_test {

using pid::status::StatusMessage;

// kErrorCleared is kError with 0x10 added, 0x04 becoming 0x14, and that pairing lets a cleared
// message end the error held for the same sub-device and id.
constexpr std::uint8_t kAdvisory = 0x02, kWarning = 0x03, kError = 0x04, kErrorCleared = 0x14,
                       kGetLast = 0x01;
const Uid kRack{0x7FF1, 0x100};
const Uid kOther{0x7FF1, 0x101};

// The second data value is fixed at 0, so messages built here differ in at most the first one.
StatusMessage message(std::uint16_t sub_device, std::uint8_t type, std::uint16_t id,
                      std::int16_t data1 = 0) {
  return StatusMessage{sub_device, type, id, data1, 0};
}

TEST(CollectedStatus, WhatAnEarlierReadWasGivenStandsUntilCleared) {
  const StatusMessage breaker = message(3, kError, 0x0042);
  const StatusMessage hot = message(4, kWarning, 0x0021, 78);
  const StatusMessage hotter = message(4, kWarning, 0x0021, 91);
  const StatusMessage advisory = message(0, kAdvisory, 0x0050);
  const StatusMessage mark = message(0, kGetLast, 0x0060);
  // The rows are a sequence, not independent cases: each one's expected list depends on what the
  // rows above it gave, so reordering or removing a row changes the later ones.
  const struct {
    const char* what;
    std::vector<StatusMessage> given;
    std::vector<StatusMessage> earlier;  // what take returns
  } reads[] = {
      {"the first read is told of nothing", {breaker, hot, mark}, {}},
      {"the next read is told of both", {}, {breaker, hot}},
      {"one given again is not told, and takes the new values", {hotter}, {breaker}},
      {"they stand in the order first collected", {advisory}, {breaker, hotter}},
      {"a cleared one ends it, whatever data it carries", {message(3, kErrorCleared, 0x0042, 5)},
       {hotter, advisory}},
      {"ended for good", {}, {hotter, advisory}},
      {"a type that is no condition changes nothing", {mark}, {hotter, advisory}},
  };
  CollectedStatus collected;
  for (const auto& read : reads) {
    SCOPED_TRACE(read.what);
    // The result leaves out what this read was given itself. In row three hotter matches hot by
    // sub-device 4 and id 0x0021, so only breaker comes back; row four then returns the stored
    // value 91 instead of 78.
    EXPECT_EQ(collected.take(kRack, read.given), read.earlier);
  }
  // By now kRack still holds two messages, so an empty answer shows that nothing leaks between
  // units.
  EXPECT_EQ(collected.take(kOther, {}), std::vector<StatusMessage>{}) << "each unit its own";
  EXPECT_EQ(collected.take(kOther, std::vector<StatusMessage>{message(0, kErrorCleared, 0x0042)}),
            std::vector<StatusMessage>{})
      << "a clear of nothing held";
}

}  // namespace collected_status_test
}  // namespace veltrix::rdm
