/*
 * Checks the signed microsecond offsets given to heard messages and the merging of the three note
 * lists into one timeline.
 */
#include "veltrix/enttec/widget/receive_notes.hpp"

#include <gtest/gtest.h>

namespace veltrix::enttec::widget {
namespace receive_notes_test {

using namespace std::chrono_literals;

TEST(ReceiveNotes, MicrosFrom) {
  const rdm::Instant start{10s};
  EXPECT_EQ(micros_from(start, start + 1500us), 1500);
  EXPECT_EQ(micros_from(start, start - 1500us), -1500);
  EXPECT_EQ(micros_from(start, start), 0);
  // Whole microseconds toward zero on both sides.
  EXPECT_EQ(micros_from(start, start + 1999ns), 1);
  // Truncation gives -1 where rounding down would give -2.
  EXPECT_EQ(micros_from(start, start - 1999ns), -1);
  EXPECT_EQ(micros_from(start, start + 3s), 3'000'000);
}

TEST(ReceiveNotes, HeardInTimeOrderKeepingTies) {
  ReceiveNotes notes;
  notes.before = {{5, {1}, -40}, {5, {2}, -1}};
  notes.during = {{5, {3}, 0}, {5, {4}, 900}};
  notes.others = {{9, {5}, -100}, {9, {6}, 0}, {9, {7}, 50}};
  std::vector<std::vector<std::uint8_t>> order;
  for (const auto& h : notes.heard()) order.push_back(h.data);
  // The data bytes serve as labels. Entries 3 and 6 both stand at time 0, and the one from during
  // comes before the one from others.
  EXPECT_EQ(order, (std::vector<std::vector<std::uint8_t>>{{5}, {1}, {2}, {3}, {6}, {7}, {4}}));
}

}  // namespace receive_notes_test
}  // namespace veltrix::enttec::widget
