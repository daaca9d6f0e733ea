#include "veltrix/findings/line/line_finding_rows.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace veltrix::findings::line {
namespace line_finding_rows_test {

using Splice = LineFindingsEdit::Splice;

// Seeded lists edited by generated edits, each applied to the rows and to a
// vector by the vector's own apply: after every edit both hold the same list
// and said the same about it. The edits mix splices at either end, several
// apart, rows put back as they were, splices reaching past the end (held
// within the list), no splices at all and whole lists, equal or not; a copy
// taken before an edit stays as it was.
TEST(LineFindingRows, EditedAsTheVectorIs) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t below) {
      return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
    };
    const auto any_finding = [&] {
      LineFinding made;
      made.finding.id = "line-" + std::to_string(pick(4));
      made.finding.text = "Finding " + std::to_string(pick(12));  // findings repeat
      made.finding.severity = static_cast<assess::Severity>(pick(3));
      if (pick(2) == 0) made.uids.push_back(rdm::Uid{0x7FF0, static_cast<std::uint32_t>(pick(5))});
      return made;
    };
    const auto any_list = [&](std::size_t most) {
      std::vector<LineFinding> list;
      for (std::size_t n = pick(most + 1); n > 0; --n) list.push_back(any_finding());
      return list;
    };
    std::vector<LineFinding> oracle = any_list(40);
    LineFindingRows rows(oracle);
    ASSERT_EQ(rows, oracle);
    for (int turn = 0; turn < 400; ++turn) {
      SCOPED_TRACE(turn);
      LineFindingsEdit edit;
      const std::size_t what = pick(20);
      if (what == 0) {
        edit.whole = any_list(40);
      } else if (what == 1) {
        edit.whole = oracle;
      } else {
        std::size_t at = pick(3) == 0 ? 0 : pick(oracle.size() / 2 + 1);
        for (std::size_t n = pick(5); n > 0; --n) {
          Splice splice;
          splice.at = at;
          // Now and then past the list's end, or taking more than it holds.
          splice.removed = pick(8) == 0 ? 1 + pick(50) : pick(5);
          for (std::size_t k = pick(5); k > 0; --k) splice.inserted.push_back(any_finding());
          if (splice.at < oracle.size() && pick(4) == 0) {
            splice.removed = std::max<std::size_t>(splice.removed, 1);
            splice.inserted.insert(splice.inserted.begin(), oracle[splice.at]);  // put back
          }
          at = splice.at + splice.removed + pick(6);
          edit.splices.push_back(std::move(splice));
        }
      }
      const LineFindingRows before = rows;
      const std::vector<LineFinding> was = oracle;
      const bool oracle_changed = apply(oracle, edit);
      ASSERT_EQ(apply(rows, edit), oracle_changed);
      ASSERT_EQ(rows.size(), oracle.size());
      ASSERT_EQ(rows, oracle);
      ASSERT_EQ(rows, LineFindingRows(oracle));  // row by row, not by whose rows they are
      ASSERT_EQ(before, was);
      ASSERT_EQ(rows == before, !oracle_changed);
    }
  }
}

// Read as the vector it holds: by index, in order, from either end.
TEST(LineFindingRows, ReadsAsItsVector) {
  std::vector<LineFinding> list(3);
  for (std::size_t at = 0; at < list.size(); ++at) list[at].finding.text = std::string(1, static_cast<char>('a' + at));
  const LineFindingRows rows(list);
  EXPECT_EQ(rows.to_vector(), list);
  EXPECT_EQ(rows.front().finding.text, "a");
  EXPECT_EQ(rows.back().finding.text, "c");
  EXPECT_EQ(rows[1].finding.text, "b");
  EXPECT_EQ(rows.end() - rows.begin(), 3);
  EXPECT_EQ((rows.begin() + 2)->finding.text, "c");
  EXPECT_EQ(std::vector<LineFinding>(rows.begin(), rows.end()), list);
  EXPECT_TRUE(LineFindingRows().empty());
  EXPECT_FALSE(rows == LineFindingRows(std::vector<LineFinding>(list.begin(), list.begin() + 2)));
  static_assert(std::random_access_iterator<LineFindingRows::const_iterator>);
}

}  // namespace line_finding_rows_test
}  // namespace veltrix::findings::line
