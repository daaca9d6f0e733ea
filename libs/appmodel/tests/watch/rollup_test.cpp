// A line's worst severity, a unit's problem mark and a universe line's count.

#include "veltrix/appmodel/watch/rollup.hpp"

#include <gtest/gtest.h>

namespace veltrix::appmodel {
namespace rollup_test {

using findings::assess::Finding;
using findings::assess::Severity;
using findings::assess::UnresolvedUid;
using findings::line::LineFinding;
using tasks::roster::Roster;

// Checks how separate signs of trouble combine into one severity for a line, a yes or no for a
// unit, and a count for a universe line. Findings built by the helpers go into rollup, has_problem
// and problem_count as plain values, without a model. An absent severity stands for nothing known
// and ranks below Ok. Ok findings never mark a unit or add to a count, though they do give a line
// the severity Ok.
Finding finding(Severity severity) {
  return Finding(severity, "x", {}, "x");
}

// Without UIDs the finding concerns the line and names no unit. Each UID given has to parse,
// because the result is dereferenced unchecked.
LineFinding line_finding(Severity severity, std::vector<std::string> uids = {}) {
  LineFinding f;
  for (const auto& uid : uids) f.uids.push_back(*rdm::Uid::parse(uid));
  f.finding = finding(severity);
  return f;
}

TEST(Rollup, WorstOfWhatContributes) {
  struct Case {
    const char* name;
    std::vector<UnitMark> units;
    std::vector<LineFinding> findings;
    std::vector<Severity> unresolved;
    // The optional keeps a missing roster apart from one without findings. Neither contributes a
    // severity.
    std::optional<std::vector<Severity>> roster;
    bool twins;
    bool monitor_silent;
    OptionalSeverity expected;
  };
  // A unit's problem flag contributes Warning: it lifts Ok or an unread unit to Warning but leaves
  // Error alone. Twins and a silent monitored unit each contribute Error, even when everything
  // else is Ok or absent.
  const std::vector<Case> cases = {
      {"nothing", {}, {}, {}, std::nullopt, false, false, std::nullopt},
      {"unread units only", {{}, {}}, {}, {}, std::nullopt, false, false, std::nullopt},
      {"empty roster", {}, {}, {}, std::vector<Severity>{}, false, false, std::nullopt},
      {"one ok reading", {{Severity::Ok, false}}, {}, {}, std::nullopt, false, false, Severity::Ok},
      {"a problem raises ok to warning",
       {{Severity::Ok, false}, {Severity::Ok, true}},
       {},
       {},
       std::nullopt,
       false,
       false,
       Severity::Warning},
      {"an unread unit with a problem",
       {{std::nullopt, true}},
       {},
       {},
       std::nullopt,
       false,
       false,
       Severity::Warning},
      {"an error reading stays error",
       {{Severity::Error, true}},
       {},
       {},
       std::nullopt,
       false,
       false,
       Severity::Error},
      {"a line finding",
       {},
       {line_finding(Severity::Warning)},
       {},
       std::nullopt,
       false,
       false,
       Severity::Warning},
      {"an unresolved UID",
       {{Severity::Ok, false}},
       {},
       {Severity::Error},
       std::nullopt,
       false,
       false,
       Severity::Error},
      {"roster findings",
       {},
       {},
       {},
       std::vector<Severity>{Severity::Ok},
       false,
       false,
       Severity::Ok},
      {"twins on an otherwise empty line", {}, {}, {}, std::nullopt, true, false, Severity::Error},
      {"twins beat everything",
       {{Severity::Ok, false}},
       {line_finding(Severity::Ok)},
       {},
       std::nullopt,
       true,
       false,
       Severity::Error},
      {"a silent monitored unit",
       {{Severity::Ok, false}},
       {},
       {},
       std::nullopt,
       false,
       true,
       Severity::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases list bare severities, which are wrapped here in the types rollup takes.
    std::vector<UnresolvedUid> unresolved;
    for (auto s : c.unresolved) {
      UnresolvedUid u;
      u.finding = finding(s);
      unresolved.push_back(u);
    }
    std::optional<Roster> roster;
    if (c.roster) {
      roster.emplace();
      for (auto s : *c.roster) roster->findings.push_back(finding(s));
    }
    // Kept in a named variable so that it outlives the rollup call below.
    const findings::line::LineFindingRows findings(c.findings);
    EXPECT_EQ(rollup({c.units, findings, unresolved, roster, c.twins, c.monitor_silent}),
              c.expected);
  }
}

TEST(Rollup, AbsentRanksBelowOk) {
  // Both argument orders are tried, since the absent side must lose wherever it stands.
  EXPECT_EQ(worse(std::nullopt, Severity::Ok), Severity::Ok);
  EXPECT_EQ(worse(Severity::Ok, std::nullopt), Severity::Ok);
  EXPECT_EQ(worse(Severity::Error, Severity::Warning), Severity::Error);
  EXPECT_EQ(worse(std::nullopt, std::nullopt), std::nullopt);
}

TEST(Rollup, ProblemMark) {
  const std::string uid = "7FF0:00000002";
  const std::vector<LineFinding> naming = {line_finding(Severity::Warning, {uid})};
  const std::vector<LineFinding> ok_naming = {line_finding(Severity::Ok, {uid})};
  // This finding is an Error but names a different unit, so it shows that severity alone does not
  // mark a unit.
  const std::vector<LineFinding> other = {line_finding(Severity::Error, {"7FF0:00000003"})};
  // The inputs below hold pointers to these rows, so the rows have to outlive the cases.
  const findings::line::LineFindingRows naming_rows(naming), ok_naming_rows(ok_naming), other_rows(other);
  struct Case {
    const char* name;
    ProblemInputs in;
    bool expected;
  };
  // A unit is marked by its own reading above Ok, by silence under the monitor, or by a finding
  // above Ok that names it, whether from the line or from across lines. A null pointer stands for
  // no line findings.
  const std::vector<Case> cases = {
      {"nothing known", {}, false},
      {"ok reading", {Severity::Ok, false, nullptr, {}}, false},
      {"warning reading", {Severity::Warning, false, nullptr, {}}, true},
      {"silent under the line monitor", {Severity::Ok, true, nullptr, {}}, true},
      {"named by a line finding", {Severity::Ok, false, &naming_rows, {}}, true},
      {"named by an across finding", {std::nullopt, false, nullptr, naming}, true},
      {"named only by ok findings", {Severity::Ok, false, &ok_naming_rows, ok_naming}, false},
      {"another unit's finding", {Severity::Ok, false, &other_rows, other}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(has_problem(uid, c.in), c.expected);
  }
  // A unit is named as findings write its UID, nothing else that parses alike.
  const ProblemInputs named{Severity::Ok, false, &naming_rows, naming};
  // The comparison is on exact text: lower case, a leading space or a missing colon is enough to
  // miss.
  for (const char* written : {"7ff0:00000002", " 7FF0:00000002", "7FF000000002", "not a UID", ""})
    EXPECT_FALSE(has_problem(written, named)) << written;
}

TEST(Rollup, ProblemCount) {
  std::vector<UnresolvedUid> unresolved(3);
  unresolved[0].finding = finding(Severity::Error);
  unresolved[1].finding = finding(Severity::Ok);
  unresolved[2].finding = finding(Severity::Warning);
  std::optional<Roster> roster(Roster{});
  roster->findings = {finding(Severity::Ok), finding(Severity::Warning)};
  EXPECT_EQ(problem_count(0, {}, std::nullopt, 0, false), 0u);
  EXPECT_EQ(problem_count(0, {}, std::nullopt, 0, true), 1u);
  EXPECT_EQ(problem_count(0, {}, std::nullopt, 2, false), 2u);
  // The first argument counts as given (2), two of the three unresolved UIDs are above Ok (2), as
  // is one of the two roster findings (1). The fourth argument adds its own value (1) and the flag
  // adds one, which makes 7.
  EXPECT_EQ(problem_count(2, unresolved, roster, 1, true), 2u + 2u + 1u + 1u + 1u);
}

}  // namespace rollup_test
}  // namespace veltrix::appmodel
