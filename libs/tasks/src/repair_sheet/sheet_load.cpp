// The load runs of a repair, read for the customer.

#include "veltrix/tasks/repair_sheet/sheet_load.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "veltrix/json/record.hpp"

namespace veltrix::tasks::repair_sheet {

namespace {

using text::Message;
using text::Sentence;

// To one decimal, halves away from zero.
double tenths(double value) { return std::round(value * 10.0) / 10.0; }

// True when at least one event of the run holds a `DeviceSilent` delta. When in the run it came,
// or whether the unit answered again later, makes no difference. An empty event list gives false.
bool went_silent(const std::vector<poll::Event>& events) {
  return std::any_of(events.begin(), events.end(), [](const poll::Event& e) {
    return std::holds_alternative<poll::DeviceSilent>(e.delta);
  });
}

}  // namespace

// Only `faults` is marked `defaulted`; the end time, the summary and the lines are plain fields
// that `load_run` fills for each run it keeps.
const json::Codec& json_codec(const SheetLoad*) {
  using T = SheetLoad;
  static const auto record =
      json::Record<T>("SheetLoad",
                      "One load run of the repair, read for the customer: the unit run with\n"
                      "its output up while its sensors were read.")
          .field("ended_at_unix_ms", &T::ended_at_unix_ms, "When output came down, Unix ms.")
          .field("summary", &T::summary,
                 "How hard and how long: \"Run with its output at full for 5 minutes.\"")
          .field("lines", &T::lines,
                 "Each reading that changed, then whether a fault appeared while it\n"
                 "ran.")
          .field("faults", &T::faults,
                 "Each fault that appeared while it ran, as the report words it, with\n"
                 "the module it is on.")
          .defaulted();
  return record;
}

// Gives one sentence per sensor that moved, in the order of `movements`. The result is empty both
// when there were no sensors and when none moved, and `load_run` has to tell the two apart itself.
std::vector<Sentence> load_reading_lines(const std::vector<load::SensorMovement>& movements,
                                         const std::vector<SensorKey>& unrated,
                                         const text::Locale& locale) {
  std::vector<Sentence> out;
  for (const auto& m : movements) {
    if (!m.moved) continue;
    // A sensor is matched on sub-device and number together, since a number alone can recur on
    // another sub-device.
    const bool doubtful =
        std::find(unrated.begin(), unrated.end(), SensorKey{m.sub_device, m.number}) != unrated.end();
    auto message = Message(doubtful ? "repair-sheet-load-reading-unrated" : "repair-sheet-load-reading")
                       .arg("sub_device", m.sub_device)
                       .arg("name", m.name);
    // An unrated sensor's sentence gets only its name and sub-device. Its figures are held back
    // because the sheet doesn't vouch for them. For the rest, 41.26 is passed as 41.3, and a
    // change of exactly zero counts as "rose".
    if (!doubtful) {
      message = std::move(message)
                    .arg("unit", m.unit)
                    .arg("united", !m.unit.empty())
                    .arg("from", tenths(m.before))
                    .arg("to", tenths(m.after))
                    .arg("direction", m.change < 0 ? "fell" : "rose");
    }
    out.emplace_back(std::move(message), locale);
  }
  return out;
}

// Turns one load report into its sheet entry, or gives nothing when the run lies outside the
// repair. Only the end time is tested, so a run that began before the repair opened and ended
// within it is kept.
std::optional<SheetLoad> load_run(const load::LoadReport& report, const RepairBounds& bounds,
                                  const std::vector<SensorKey>& unrated,
                                  const text::Locale& locale) {
  const std::uint64_t ended = report.ended_ms;
  // The start is exclusive and the close inclusive. With a start of 1000 and a finished repair
  // closed at 5000, runs ending at 1001 and 5000 are kept, while 1000 and 5001 are dropped.
  // Without a start there is no lower limit, and an unfinished repair has no upper one.
  if (bounds.started_ms && ended <= *bounds.started_ms) return std::nullopt;
  if (bounds.finished && ended > bounds.closed_ms) return std::nullopt;

  SheetLoad out{.ended_at_unix_ms = ended};
  const double held = report.held_s;
  // Level 128 gives 50 percent. Level 254 also rounds to 100, which is why `full` is passed
  // separately. Minutes stay 0 below 90 seconds: 89 gives 0 minutes and 89 seconds, 90 gives 2
  // minutes.
  out.summary = Sentence(Message("repair-sheet-load")
                             .arg("full", report.level == 255)
                             .arg("percent", std::round(report.level * 100.0 / 255.0))
                             .arg("minutes", held >= 90 ? std::round(held / 60.0) : 0.0)
                             .arg("seconds", std::round(held)),
                         locale);
  out.lines = load_reading_lines(report.movements, unrated, locale);
  // This must run before the silence and fault lines are added, because it takes an empty list to
  // mean that no reading moved. With no sensors at all, nothing is said about readings.
  if (out.lines.empty() && !report.movements.empty()) {
    out.lines.emplace_back(Message("repair-sheet-load-unchanged"), locale);
  }
  const bool silent = went_silent(report.events);
  if (silent) out.lines.emplace_back(Message("repair-sheet-load-silent"), locale);
  if (!report.status_appeared.empty()) {
    out.lines.emplace_back(
        Message("repair-sheet-load-faults").arg("count", report.status_appeared.size()), locale);
    for (const auto& entry : report.status_appeared) {
      out.faults.push_back(findings::symptom::status_evidence(entry, locale));
    }
  } else if (!silent) {
    // "No fault" is said only when the unit kept answering. After a silence the missing fault
    // proves nothing, so the silent line stands alone.
    out.lines.emplace_back(Message("repair-sheet-load-no-fault"), locale);
  }
  return out;
}

}  // namespace veltrix::tasks::repair_sheet
