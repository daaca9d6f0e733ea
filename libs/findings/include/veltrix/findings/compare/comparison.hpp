#pragma once
// Comparison: what changed between two snapshots, normally two visits of one
// unit. `compare` puts them in time order, lists every difference in report
// order, rates each one and renders its sentence in the caller's locale.
// Pure: it reads its two inputs and keeps nothing; it never fails.
//
//   const Comparison c = compare(last_visit, today, locale);
//   c.worst;              // the worst rating among the changes, ok for none
//   c.changes[0].text;    // "overall OK → WARNING"

#include <cstdint>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/compare/difference.hpp"
#include "veltrix/findings/compare/snapshot_ref.hpp"
#include "veltrix/text/args.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::compare {

// One difference with its rating and the sentence it rendered to.
struct Change {
  assess::Severity severity = assess::Severity::Ok;
  Difference difference;
  std::string id;  // the sentence's message id
  text::Args args;
  std::string text;  // rendered in the comparison's locale

  friend bool operator==(const Change&, const Change&) = default;
};

struct Comparison {
  SnapshotRef before;  // the earlier snapshot by its time
  SnapshotRef after;
  bool same_unit = true;
  std::uint64_t elapsed_ms = 0;  // from `before` to `after`
  assess::Severity worst = assess::Severity::Ok;
  std::vector<Change> changes;  // in report order

  friend bool operator==(const Comparison&, const Comparison&) = default;
};

// The comparison of two snapshots given in either order: the earlier one (by
// `taken_at_unix_ms`; the first on a tie) is `before`. Each change's
// sentence is rendered in `locale`; its `args` keep the message's own values
// (degrees Celsius whatever the locale).
Comparison compare(const snapshot::DiagnosticSnapshot& first,
                   const snapshot::DiagnosticSnapshot& second, const text::Locale& locale);

// JSON forms, written only, every key always written in declaration order;
// `args` keys ascending.
const json::Codec& json_codec(const Change*);
const json::Codec& json_codec(const Comparison*);

}  // namespace veltrix::findings::compare
