/*
 * Folds a session's baseline, polls, events and load reports into one summary, and defines how the
 * summary and its sensor figures are stored as JSON. The shorter summarise passes an empty
 * FoldedPolls to the longer one, which starts from the folded totals and adds the polls it is
 * given. A poll must therefore be in the folded totals or in the span, not in both, or it is
 * counted twice. Event severities from severity_of go into the session's worst.
 */
#include "veltrix/tasks/monitor/session_summary.hpp"

#include <algorithm>
#include <type_traits>

#include "veltrix/json/codec.hpp"
#include "veltrix/json/float_or_null.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/tasks/monitor/folded_polls.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::AnsweredLate;
using tasks::poll::CommsErrors;
using tasks::poll::ConfigChanged;
using tasks::poll::Delta;
using tasks::poll::DeltaKinds;
using tasks::poll::DeviceSilent;
using tasks::poll::DmxErrors;
using tasks::poll::Event;
using tasks::poll::LeanSample;
using tasks::poll::MissedRequest;
using tasks::poll::SensorSeverityChanged;
using tasks::poll::round_trip_of;

namespace {

using findings::assess::Severity;
namespace stored = rdm::pid::text::stored;

}  // namespace

// Picks the severity by the delta's type at compile time; two kinds carry their own and the others
// have a fixed one. A kind added later falls through to Ok unless it gets a branch. The cast gives
// std::visit the underlying variant.
Severity severity_of(const Delta& delta) {
  return std::visit(
      [](const auto& kind) {
        using K = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<K, SensorSeverityChanged>) {
          return kind.to;
        } else if constexpr (std::is_same_v<K, poll::StatusAppeared>) {
          return kind.entry.severity;
        } else if constexpr (std::is_same_v<K, DeviceSilent>) {
          return Severity::Error;
        } else if constexpr (std::is_same_v<K, ConfigChanged> || std::is_same_v<K, CommsErrors> ||
                             std::is_same_v<K, DmxErrors> || std::is_same_v<K, AnsweredLate> ||
                             std::is_same_v<K, MissedRequest>) {
          return Severity::Warning;
        } else {
          return Severity::Ok;  // status cleared, queued message, device back
        }
      },
      static_cast<const DeltaKinds&>(delta));
}

// For callers that still hold all their polls, as rebuilt_summary does.
SessionSummary summarise(const findings::snapshot::DiagnosticSnapshot& baseline, bool watch_sensors,
                         std::span<const LeanSample> polls, std::span<const Event> events,
                         std::span<const findings::snapshot::StatusEntry> active_status,
                         std::span<const load::LoadReport> loads) {
  return summarise(baseline, watch_sensors, FoldedPolls{}, polls, events, active_status, loads);
}

SessionSummary summarise(const findings::snapshot::DiagnosticSnapshot& baseline, bool watch_sensors,
                         const FoldedPolls& folded, std::span<const LeanSample> polls,
                         std::span<const Event> events,
                         std::span<const findings::snapshot::StatusEntry> active_status,
                         std::span<const load::LoadReport> loads) {
  SessionSummary summary;
  summary.uid = baseline.uid;
  summary.started_ms = baseline.taken_at_unix_ms;
  // The last poll in hand gives the end, failing that the last folded one. A session with no polls
  // at all ends when it started, with duration 0.
  summary.ended_ms = !polls.empty()     ? polls.back().at_ms
                     : folded.polls > 0 ? folded.last_at_ms
                                        : summary.started_ms;
  // The times are unsigned, so a clock set back during the session would turn the difference into
  // a huge number. Started at 5000 and ended at 4000 gives 0.
  summary.duration_ms =
      summary.ended_ms > summary.started_ms ? summary.ended_ms - summary.started_ms : 0;

  if (watch_sensors) {
    // Each sensor over the baseline reading and every answered poll that
    // carries a sample for it (the first such sample of a poll).
    std::vector<FoldedSensor> figures =
        folded.polls > 0 ? folded.sensors : baseline_sensor_figures(baseline);
    // The starting figures are either the folded ones or the baseline's, never the two added
    // together, so folded.sensors has to account for the baseline reading already.
    for (const LeanSample& poll : polls) add_sensor_samples(figures, poll);
    std::size_t at = 0;
    const auto add = [&](const findings::snapshot::SensorReading& reading) {
      // Figures and readings are matched by position, not by number. The figures must be in
      // baseline order, root sensors first and then each sub-device's, or a name would be paired
      // with another sensor's values or the index would run past the end.
      const FoldedSensor& f = figures[at++];
      summary.sensors.push_back(SensorStats{f.sub_device, f.number, reading.name, reading.unit, f.min, f.max,
                                            f.sum / static_cast<double>(f.samples), f.last, f.worst,
                                            f.samples});
    };
    for (const findings::snapshot::SensorReading& reading : baseline.sensors) add(reading);
    for (const findings::snapshot::SubDeviceReport& sub : baseline.sub_devices)
      for (const findings::snapshot::SensorReading& reading : sub.sensors) add(reading);
  }

  // Starts from the baseline's own rating and can only rise, so a condition that has since cleared
  // still counts. A baseline at Ok with one DeviceSilent event ends at Error, even if the unit
  // came back.
  summary.worst = baseline.rollup;
  for (const SensorStats& stats : summary.sensors) summary.worst = std::max(summary.worst, stats.worst);
  for (const Event& event : events) summary.worst = std::max(summary.worst, severity_of(event.delta));

  summary.polls = folded.polls;
  summary.silent_polls = folded.silent_polls;
  summary.late_polls = folded.late_polls;
  summary.missed_polls = folded.missed_polls;
  std::vector<std::uint64_t> all;
  std::vector<std::uint64_t> dark;
  // `all` takes the round trips of the whole session and `dark` those outside a load hold. Folded
  // round trips go in first, and the dark ones are gathered only when there are loads to compare
  // with.
  folded.round_trips.append_to(all);
  if (!loads.empty()) folded.dark_round_trips.append_to(dark);
  for (const LeanSample& poll : polls) {
    summary.polls++;
    if (!poll.responded) summary.silent_polls++;
    if (poll.late) summary.late_polls++;
    if (poll.missed) summary.missed_polls++;
    // Has to follow the counters: a poll without a round trip still counts as a poll, and perhaps
    // as silent, but adds nothing to the timing.
    if (!poll.round_trip_us) continue;
    all.push_back(*poll.round_trip_us);
    // With 10 timed polls, 3 of them during a hold, `all` gets 10 entries and `dark` gets 7.
    if (!loads.empty() && !lit(poll.at_ms, loads)) dark.push_back(*poll.round_trip_us);
  }
  summary.round_trip = round_trip_of(all);
  // Without a load the dark figure would only repeat round_trip, so it is left unset.
  if (!loads.empty() && summary.polls > 0) summary.round_trip_dark = round_trip_of(dark);

  summary.events.assign(events.begin(), events.end());
  summary.active_status.assign(active_status.begin(), active_status.end());
  summary.loads.assign(loads.begin(), loads.end());
  return summary;
}

// The pointer argument serves only to select the overload and is never read. The record is static
// because a reference to it is returned; it is built on the first call and shared afterwards.
const json::Codec& json_codec(const SensorStats*) {
  using T = SensorStats;
  static const auto record =
      json::Record<T>("SensorStats")
          .field("sub_device", &T::sub_device,
                 "0 for a root sensor, else the sub-device it belongs to.")
          .defaulted()
          .field("number", &T::number)
          .field("name", &T::name, stored::one())
          .field("unit", &T::unit, stored::prose())
          .field("min", &T::min, json::f64_or_null_codec())
          .field("max", &T::max, json::f64_or_null_codec())
          .field("avg", &T::avg, json::f64_or_null_codec())
          .field("last", &T::last, json::f64_or_null_codec())
          .field("worst", &T::worst)
          .field("samples", &T::samples, json::usize_codec());
  return record;
}

const json::Codec& json_codec(const SessionSummary*) {
  using T = SessionSummary;
  // The quoted names are the stored format, so renaming one would part the code from sessions
  // already on disk. summarise does not set ended_by_crash; it stays at its default there.
  static const auto record =
      json::Record<T>("SessionSummary")
          .field("uid", &T::uid)
          .field("started_ms", &T::started_ms)
          .field("ended_ms", &T::ended_ms)
          .field("duration_ms", &T::duration_ms)
          .field("polls", &T::polls, json::usize_codec())
          .field("silent_polls", &T::silent_polls, json::usize_codec())
          .field("late_polls", &T::late_polls, json::usize_codec(),
                 "Polls whose probe was answered late — heard, so not silent, and\n"
                 "raised as an event only the first time.")
          .defaulted()
          .field("missed_polls", &T::missed_polls, json::usize_codec(),
                 "Polls whose probe had to be asked twice — likewise not silent.")
          .defaulted()
          .field("round_trip", &T::round_trip,
                 "The probe's round trip over the whole session. Absent when no probe\n"
                 "was answered, and on every summary written before the field.")
          .omit_when_none()
          .field("round_trip_dark", &T::round_trip_dark,
                 "The same over the polls outside every load hold — the dark half of\n"
                 "the comparison each hold's own [`LoadReport::round_trip`] is the lit\n"
                 "half of. Only for a session with a hold in it.")
          .omit_when_none()
          .field("sensors", &T::sensors)
          .field("events", &T::events)
          .field("active_status", &T::active_status,
                 "Conditions reported and not yet cleared when the session ended.")
          .field("worst", &T::worst)
          .field("loads", &T::loads,
                 "Every time the fixture was put under load during the session, the\n"
                 "before and after of each — what [`drive_and_measure`] answers on\n"
                 "its own, here as a stretch of a longer watch.\n"
                 "\n"
                 "[`drive_and_measure`]: veltrix_diagnostics::load::drive_and_measure")
          .defaulted()
          .omit_when_empty()
          .field("ended_by_crash", &T::ended_by_crash,
                 "The process running the session died before it could write this,\n"
                 "and the summary was rebuilt from the polls on file afterwards\n"
                 "([`rebuild_summary`]). Read as such — never as a normal stop.")
          .defaulted()
          .omit_when_false();
  return record;
}

}  // namespace veltrix::tasks::monitor
