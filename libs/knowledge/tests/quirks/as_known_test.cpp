/*
 * Checks how a stored snapshot is read when the unit is known to report identify the wrong way
 * round. Each case builds a snapshot and a quirk report, then hands both to identifying() and
 * as_known(). The first must return the state to believe, the second a snapshot whose findings
 * tell that same state. Both inputs have to be built from the same reported value, or they would
 * contradict each other.
 */
#include "veltrix/knowledge/quirks/as_known.hpp"

#include <gtest/gtest.h>

#include "veltrix/findings/assess/settings_findings.hpp"

namespace veltrix::knowledge::quirks {
namespace as_known_test {

using findings::assess::Finding;
using findings::assess::Severity;
const text::Locale kEn;

Finding finding(std::string id) { return Finding(Severity::Ok, text::Message(std::move(id)), kEn); }

std::vector<std::string> ids(const std::vector<Finding>& found) {
  std::vector<std::string> out;
  for (const auto& f : found) out.push_back(f.id);
  return out;
}

// The extras' findings and identify flag as the engine writes them for a
// unit that reported `reported`, with or without an identify timeout.
findings::snapshot::DiagnosticSnapshot reporting(std::optional<bool> reported, bool timeout) {
  findings::snapshot::DiagnosticSnapshot s;
  s.extras.identifying = reported;
  s.extras.findings.push_back(finding("orientation-swapped"));
  // No answer and a reported false both leave this finding out. It goes in ahead of the timeout,
  // an order the expected lists rely on.
  if (reported && *reported) s.extras.findings.push_back(finding("identifying-now"));
  if (timeout) s.extras.findings.push_back(finding("identify-timeout"));
  return s;
}

QuirkReport inverting(std::optional<bool> reported) {
  QuirkReport report;
  report.quirks.push_back({.kind = "identify-inverted"});
  // Without an answer there is nothing to turn round, so the quirk is listed but identify stays
  // unset. A reported true gives an actual false.
  if (reported) report.identify = IdentifyQuirk{.reported = *reported, .actual = !*reported};
  return report;
}

TEST(AsKnown, IdentifyReadsWhatTheUnitDoes) {
  const struct {
    const char* what;
    std::optional<bool> reported;
    bool inverted;
    bool timeout;
    std::optional<bool> identifying;
    std::vector<std::string> findings;
  } cases[] = {
      {"plain, lit", true, false, true, true,
       {"orientation-swapped", "identifying-now", "identify-timeout"}},
      {"plain, dark", false, false, false, false, {"orientation-swapped"}},
      {"plain, no answer", std::nullopt, false, false, std::nullopt, {"orientation-swapped"}},
      {"inverted, reporting on: dark", true, true, true, false,
       {"orientation-swapped", "identify-timeout"}},
      {"inverted, reporting off: lit", false, true, true, true,
       {"orientation-swapped", "identifying-now", "identify-timeout"}},
      {"inverted, reporting off, no timeout: lit", false, true, false, true,
       {"orientation-swapped", "identifying-now"}},
      {"inverted, no answer", std::nullopt, true, false, std::nullopt, {"orientation-swapped"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stored = reporting(c.reported, c.timeout);
    const QuirkReport quirks = c.inverted ? inverting(c.reported) : QuirkReport{};
    EXPECT_EQ(identifying(stored, quirks), c.identifying);
    const auto read = as_known(stored, quirks, kEn);
    EXPECT_EQ(ids(read.extras.findings), c.findings);
    EXPECT_EQ(read.extras.identifying, c.reported) << "the flag stays as reported";
    // With the stored findings put back into a copy, a change to any other compared field shows up
    // as a difference.
    auto rest = read;
    rest.extras.findings = stored.extras.findings;
    EXPECT_EQ(rest, stored) << "nothing else changes";
  }
  // Reported off and inverted means lit. Without a timeout the snapshot holds just
  // orientation-swapped, so the last finding is the one as_known() added.
  const auto lit = as_known(reporting(false, false), inverting(false), kEn);
  EXPECT_EQ(lit.extras.findings.back(), *findings::assess::identifying_finding(true, kEn))
      << "worded as the engine words it";
}

}  // namespace as_known_test
}  // namespace veltrix::knowledge::quirks
