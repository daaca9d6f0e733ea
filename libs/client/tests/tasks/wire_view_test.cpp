// Paging, labels and bytes of the wire log viewer.
#include <gtest/gtest.h>

#include "veltrix/client/tasks/wire_view.hpp"

namespace veltrix::client {
namespace wire_view_test {

using state::wire::WireRow;
using state::wire::WireView;

// Checks the paging flags, hex spacing, PID labels, start time and row identity of the wire log
// viewer. Each case fills the few fields its function reads and compares the result with a
// literal.
TEST(WireViewPaging, OlderAndNewerOnEachPage) {
  struct Case {
    const char* name;
    std::uint64_t matched, offset;
    std::size_t rows;
    bool older, newer;
  };
  // Offsets count from the oldest row. Older rows exist when the offset is above 0, newer ones
  // when offset plus rows is below the matches: 30 + 50 = 80 of 120 has both, 100 + 20 = 120 has
  // no newer.
  const Case cases[] = {
      {"empty log", 0, 0, 0, false, false},
      {"first page", 120, 0, 50, false, true},
      {"middle page", 120, 50, 50, true, true},
      {"last (newest) page", 120, 100, 20, true, false},
      {"a page off the boundary", 120, 30, 50, true, true},
      {"one page holds all", 20, 0, 20, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WireView page;
    page.matched = c.matched;
    page.offset = c.offset;
    page.rows.resize(c.rows);
    EXPECT_EQ(has_older(page), c.older);
    EXPECT_EQ(has_newer(page), c.newer);
  }
}

TEST(WireViewText, SpacedHexPidLabelAndStart) {
  // Pairs are cut from the left, so an odd length leaves a single character at the end.
  const std::pair<std::string_view, std::string_view> spaced[] = {
      {"abcd", "ab cd"}, {"abc", "ab c"}, {"a", "a"}, {"", ""}, {"cc0118", "cc 01 18"},
      // Characters, not bytes: a multi-byte character counts once.
      {"\u00E9a\u00E9", "\u00E9a \u00E9"},
  };
  for (const auto& [text, shown] : spaced) EXPECT_EQ(spaced_hex(text), shown) << text;
  const std::uint8_t bytes[] = {0xCC, 0x01, 0x18};
  // Bytes are written as two lower-case digits, so 0x01 keeps its leading zero.
  EXPECT_EQ(spaced_hex(std::span<const std::uint8_t>(bytes)), "cc 01 18");

  state::wire::WireRequest request;
  // Decimal 96 is 0x60, padded to four digits; letters in a label are upper case.
  request.pid = 96;
  EXPECT_EQ(pid_label(request), "0x0060");
  request.pid = 0x8001;
  EXPECT_EQ(pid_label(request), "0x8001");
  request.pid = 0xABCD;
  EXPECT_EQ(pid_label(request), "0xABCD");
  // A name that is set wins over the number even when it is empty; the PID is still 0xABCD here.
  request.pid_name = "";
  EXPECT_EQ(pid_label(request), "");
  request.pid_name = "DEVICE_INFO";
  EXPECT_EQ(pid_label(request), "DEVICE_INFO");

  state::wire::WireHeader header;
  header.started_at_unix_ms = 1'500;
  EXPECT_DOUBLE_EQ(started_at(header).time_since_epoch().count(), 1.5);
  WireRow row;
  row.number = 42;
  EXPECT_EQ(id(row), 42u);
}

}  // namespace wire_view_test
}  // namespace veltrix::client
