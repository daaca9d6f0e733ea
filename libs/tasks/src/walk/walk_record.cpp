/*
 * Reads a verdict from plain text and counts the verdicts of a finished or partial walk into one
 * localised sentence.
 */
#include "veltrix/tasks/walk/walk_record.hpp"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"

namespace veltrix::tasks::walk {

Result<Verdict, json::Error> read_verdict(std::string_view text) {
  // The text is wrapped as a JSON string so that it goes through the same decoding as a verdict in
  // JSON; a failure comes back as the error.
  return json::from_value<Verdict>(nlohmann::json(std::string(text)));
}

text::Sentence WalkRecord::summary(const text::Locale& locale) const {
  std::uint64_t passed = 0;
  std::uint64_t failed = 0;
  std::uint64_t skipped = 0;
  for (const WalkedChannel& c : channels) {
    if (!c.verdict) continue;
    switch (*c.verdict) {
      case Verdict::Pass: ++passed; break;
      case Verdict::Fail: ++failed; break;
      case Verdict::Skip: ++skipped; break;
    }
  }
  const std::uint64_t count = channels.size();
  // Each channel adds to at most one counter, so the subtraction cannot go below zero: 10 channels
  // with 4 passed, 1 failed and 2 skipped leave 3 unmarked.
  return text::Sentence(text::Message("walk-summary")
                            .arg("count", count)
                            .arg("passed", passed)
                            .arg("failed", failed)
                            .arg("skipped", skipped)
                            .arg("unmarked", count - passed - failed - skipped),
                        locale);
}

}  // namespace veltrix::tasks::walk
