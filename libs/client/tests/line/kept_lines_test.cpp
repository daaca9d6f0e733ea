#include "veltrix/client/line/kept_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix::client {
namespace kept_lines_test {

using Uids = std::vector<std::string>;

TEST(KeptLines, ARigsUniversesAreKeptSideBySideAndALineChosenAnewReplacesItsOld) {
  KeptLines kept;
  const Uids first{"7FF1:00000001", "7FF1:00000002"}, second{"7FF1:00000003", "7FF1:00000004"};
  KeptLines::Line* of_first = &kept.of(first);
  KeptLines::Line* of_second = &kept.of(second);
  EXPECT_EQ(&kept.of(first), of_first) << "asked again, the same kept findings";
  EXPECT_EQ(&kept.of(second), of_second);
  EXPECT_EQ(kept.size(), 2u);

  // The first line with a unit left alone: a line of its own, in place of the first.
  (void)kept.of(Uids{"7FF1:00000002"});
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_EQ(&kept.of(second), of_second);

  // Past the most kept, they start afresh.
  for (std::size_t n = 0; n < KeptLines::kLines; ++n) (void)kept.of(Uids{"7FF1:0000100" + std::to_string(n)});
  EXPECT_LE(kept.size(), KeptLines::kLines);
}

}  // namespace kept_lines_test
}  // namespace veltrix::client
