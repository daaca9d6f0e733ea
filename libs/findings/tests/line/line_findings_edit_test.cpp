#include "veltrix/findings/line/line_findings_edit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix::findings::line {
namespace line_findings_edit_test {

using Splice = LineFindingsEdit::Splice;

LineFinding row(const std::string& id) {
  LineFinding f;
  f.finding.id = id;
  return f;
}

std::vector<LineFinding> rows(const std::string& ids) {
  std::vector<LineFinding> out;
  for (char c : ids) out.push_back(row(std::string(1, c)));
  return out;
}

// Splices of the list before, from the back: at either end, several apart,
// a row put back as it was (no change), rows removed and put in at once.
TEST(LineFindingsEdit, SplicesTurnTheListBeforeIntoTheOneAfter) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<Splice> splices;
    std::string after;
    bool changed;
  } cases[] = {
      {"put in first", "bc", {{0, 0, rows("a")}}, "abc", true},
      {"put in last", "ab", {{2, 0, rows("c")}}, "abc", true},
      {"one taken out", "abc", {{1, 1, {}}}, "ac", true},
      {"one worded anew", "abc", {{1, 1, rows("x")}}, "axc", true},
      {"put back as it was", "abc", {{1, 1, rows("b")}}, "abc", false},
      {"two apart", "abcde", {{0, 1, {}}, {3, 1, rows("xy")}}, "bcxye", true},
      {"more out than in", "abcde", {{1, 3, rows("x")}}, "axe", true},
      {"more in than out", "ae", {{1, 0, rows("bcd")}}, "abcde", true},
      {"into an empty list", "", {{0, 0, rows("ab")}}, "ab", true},
      {"rows moving forward, then back", "abcdefg", {{0, 2, {}}, {3, 0, rows("xyz")}, {5, 1, rows("w")}},
       "cxyzdewg", true},
      {"rows moving back, then forward", "abcdefg", {{1, 0, rows("xy")}, {3, 3, {}}, {7, 0, rows("z")}},
       "axybcgz", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LineFinding> list = rows(c.before);
    EXPECT_EQ(apply(list, LineFindingsEdit{2, 1, std::nullopt, c.splices}), c.changed);
    EXPECT_EQ(list, rows(c.after));
  }
}

// A whole list replaces the one held, whatever it was; an equal one is no
// change. Splices apply only to the list of their base.
TEST(LineFindingsEdit, AWholeListTakesThePlaceOfAnyHeld) {
  std::vector<LineFinding> list = rows("ab");
  EXPECT_FALSE(apply(list, LineFindingsEdit{3, 0, rows("ab"), {}}));
  EXPECT_TRUE(apply(list, LineFindingsEdit{4, 0, rows("c"), {}}));
  EXPECT_EQ(list, rows("c"));

  const LineFindingsEdit whole{5, 0, rows("c"), {}};
  const LineFindingsEdit splices{5, 4, std::nullopt, {{0, 1, {}}}};
  EXPECT_TRUE(whole.applies_to(0));
  EXPECT_TRUE(splices.applies_to(4));
  EXPECT_FALSE(splices.applies_to(3));
  EXPECT_FALSE((LineFindingsEdit{5, 0, std::nullopt, {}}.applies_to(0)));
}

}  // namespace line_findings_edit_test
}  // namespace veltrix::findings::line
