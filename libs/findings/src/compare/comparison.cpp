/*
 * Puts two snapshots in time order, collects their differences and turns each into a rated,
 * rendered line. Everything after the ordering step works on before and after, never on the order
 * of the arguments. The codecs below describe the result for JSON.
 */
#include "veltrix/findings/compare/comparison.hpp"

#include <algorithm>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::findings::compare {

Comparison compare(const snapshot::DiagnosticSnapshot& first,
                   const snapshot::DiagnosticSnapshot& second, const text::Locale& locale) {
  // Equal timestamps keep the order given. Example: with first at 5000 and second at 2000 they are
  // swapped, and elapsed_ms becomes 3000 rather than negative.
  const bool swapped = second.taken_at_unix_ms < first.taken_at_unix_ms;
  const auto& before = swapped ? second : first;
  const auto& after = swapped ? first : second;

  Comparison out;
  out.before = SnapshotRef::of(before);
  out.after = SnapshotRef::of(after);
  out.same_unit = before.uid == after.uid;
  out.elapsed_ms = after.taken_at_unix_ms - before.taken_at_unix_ms;
  for (Difference& d : differences(before, after)) {
    // The sentence and the rating must be made before the difference is moved into the change
    // below, since both read from it.
    const text::Sentence sentence(d.message(), locale);
    const assess::Severity severity = rating(d);
    // Relies on Severity being ordered so that a worse one compares greater.
    out.worst = std::max(out.worst, severity);
    out.changes.push_back(
        Change{severity, std::move(d), sentence.id(), sentence.args(), sentence.text()});
  }
  return out;
}

// The id and args go out beside the text, so a reader can match a change without parsing its
// wording.
const json::Codec& json_codec(const Change*) {
  using T = Change;
  static const auto record =
      json::Record<T>("Change",
                      "A [`Difference`] with its rating and the line it rendered to — the\n"
                      "`{ id, args, text }` shape every core sentence takes.")
          .field("severity", &T::severity)
          .field("difference", &T::difference)
          .field("id", &T::id)
          .field("args", &T::args)
          .field("text", &T::text);
  return record;
}

// Nothing is computed here: worst and the order of changes are written just as compare left them.
const json::Codec& json_codec(const Comparison*) {
  using T = Comparison;
  static const auto record =
      json::Record<T>("Comparison",
                      "What [`compare`] found. `before` is the earlier snapshot by its\n"
                      "timestamp whichever order they were given in, so \"appeared\" always\n"
                      "means \"since the earlier one\".")
          .field("before", &T::before)
          .field("after", &T::after)
          .field("same_unit", &T::same_unit)
          .field("elapsed_ms", &T::elapsed_ms)
          .field("worst", &T::worst,
                 "Worst severity across `changes` — `Ok` when nothing changed for the\n"
                 "worse.")
          .field("changes", &T::changes,
                 "In report order: unit, rollup, findings, status, sensors, config,\n"
                 "identity, counters, queued, readings, problems, sub-devices.");
  return record;
}

}  // namespace veltrix::findings::compare
