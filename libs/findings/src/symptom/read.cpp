/*
 * Answers a complaint from one snapshot or from several taken over time. Each path gathers
 * candidates and an Answered, which says what the device replied to, and hands both to readings.
 * Across reports, candidates that are the same line are merged into one, with a note of when and
 * how often it was seen. read_across builds the candidates on each call, while AcrossReports keeps
 * them from add and merges the chosen ones in read; the two merges have to stay in step.
 */
#include "veltrix/findings/symptom/read.hpp"

#include "veltrix/findings/symptom/across_reports.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "veltrix/findings/symptom/candidates.hpp"

namespace veltrix::findings::symptom {
namespace {

using text::Message;

// True if there is a sensor of one of these kinds at all, in range or not: it tells whether there
// was something to measure with, not whether it was bad.
bool electrical(const std::vector<snapshot::SensorReading>& sensors) {
  static constexpr std::array<std::string_view, 4> kKinds = {"voltage", "current", "temperature",
                                                             "power"};
  return std::any_of(sensors.begin(), sensors.end(), [](const snapshot::SensorReading& s) {
    return std::find(kKinds.begin(), kKinds.end(), s.kind) != kKinds.end();
  });
}

// One piece of evidence while the reports are merged.
struct Merged {
  // The worst form of the line so far, the later one among equals.
  Candidate candidate;
  std::uint64_t first_unix_ms = 0;
  std::uint64_t last_unix_ms = 0;
  // Reports that hold the line, each counted once, so never more than the number of reports
  // merged.
  std::size_t reports = 0;
  bool in_last = false;
  std::size_t counted_in = 0;  // the last report (1-based) that counted it
};

// Null when the sentence has no "name" argument. The pointer leads into the candidate's own
// sentence and lasts no longer than it.
const text::Arg* sensor_name(const Candidate& c) {
  const auto& args = c.evidence.sentence.args();
  const auto it = args.find("name");
  return it == args.end() ? nullptr : &it->second;
}

// Whether `a` and `b` are the same line of a report: a sensor by its name,
// whatever it read; anything else by its sentence. Severity plays no part.
bool same_line(const Candidate& a, const Candidate& b) {
  const Evidence& x = a.evidence;
  const Evidence& y = b.evidence;
  if (x.section != y.section || x.sub_device != y.sub_device || a.cleared != b.cleared ||
      x.sentence.id() != y.sentence.id()) {
    return false;
  }
  if (a.match == Candidate::Match::Sensor) {
    const text::Arg* m = sensor_name(a);
    const text::Arg* n = sensor_name(b);
    // Two lines that both lack a name are the same; one with and one without are not. The value is
    // left out on purpose: a sensor at 70 in one report and 80 in the next is one line.
    return (m == nullptr) == (n == nullptr) && (m == nullptr || *m == *n);
  }
  return x.sentence.args() == y.sentence.args() && x.sentence.text() == y.sentence.text();
}

// Stricter than same_line: a sensor that reads a new value is still the same line but no longer
// alike, so its stored candidate cannot be shared.
bool alike(const Candidate& a, const Candidate& b) {
  return a.evidence == b.evidence && a.match == b.match && a.key == b.key && a.cleared == b.cleared;
}

}  // namespace

// Records which questions got an answer, not what the answer was. Status is the odd one: it counts
// as answered when no reason for its being unread is set.
Answered Answered::of(const snapshot::DiagnosticSnapshot& snapshot) {
  Answered a;
  a.locked = snapshot.extras.lock_state.has_value();
  a.playback = snapshot.extras.preset_playback.has_value();
  a.power = snapshot.extras.power_state.has_value();
  a.status = !snapshot.status_unread.has_value();
  // Sensors on a sub-device count as much as the fixture's own.
  a.sensors = electrical(snapshot.sensors) ||
              std::any_of(snapshot.sub_devices.begin(), snapshot.sub_devices.end(),
                          [](const snapshot::SubDeviceReport& s) { return electrical(s.sensors); });
  return a;
}

std::vector<SymptomReading> read(const snapshot::DiagnosticSnapshot& snapshot,
                                 std::span<const line::LineFinding> line_findings,
                                 std::span<const Symptom> complaint, const text::Locale& locale) {
  return readings(candidates(snapshot, line_findings, locale), Answered::of(snapshot), complaint,
                  locale);
}

// Reports are taken in the order given and their times are never compared, so they have to come
// oldest first for the first and last times and the cleared note to be right.
std::vector<SymptomReading> read_across(std::span<const snapshot::DiagnosticSnapshot> reports,
                                        std::span<const Symptom> complaint,
                                        const text::Locale& locale) {
  const std::size_t n = reports.size();
  Answered answered;
  if (n > 0) {
    // Starts all true so that each report can only take away: a question counts as answered only
    // if every report answered it. Without reports the default Answered stands.
    answered = {true, true, true, true, true};
    for (const auto& report : reports) {
      const Answered a = Answered::of(report);
      answered.locked = answered.locked && a.locked;
      answered.playback = answered.playback && a.playback;
      answered.power = answered.power && a.power;
      answered.status = answered.status && a.status;
      answered.sensors = answered.sensors && a.sensors;
    }
  }

  std::vector<Merged> merged;
  // Counted from 1 so that 0 in counted_in can mean no report yet.
  for (std::size_t i = 1; i <= n; ++i) {
    const auto& report = reports[i - 1];
    for (Candidate& c : candidates(report, {}, locale)) {
      const auto m = std::find_if(merged.begin(), merged.end(),
                                  [&](const Merged& e) { return same_line(e.candidate, c); });
      if (m == merged.end()) {
        merged.push_back(
            {std::move(c), report.taken_at_unix_ms, report.taken_at_unix_ms, 1, i == n, i});
        continue;
      }
      // Equal severity takes the newer form, so the latest reading is shown. A milder later one
      // leaves the worse form in place but still moves the last time on.
      if (c.evidence.severity >= m->candidate.evidence.severity) m->candidate = std::move(c);
      m->last_unix_ms = report.taken_at_unix_ms;
      // A report may hold the same line twice; only the first raises the count.
      if (m->counted_in != i) {
        m->counted_in = i;
        ++m->reports;
      }
      m->in_last = i == n;
    }
  }

  std::vector<Candidate> list;
  list.reserve(merged.size());
  for (Merged& m : merged) {
    // A line in every report needs no note, so a single report never gives one. Seen in reports 1
    // and 2 of 3, a line gets reports 2, of 3 and cleared true, as the last report lacks it.
    if (m.reports < n) {
      m.candidate.evidence.seen = Seen{
          m.first_unix_ms,
          m.last_unix_ms,
          m.reports,
          n,
          !m.in_last,
          text::Sentence(Message("symptom-seen")
                             .arg("reports", m.reports)
                             .arg("of", n)
                             .arg("cleared", !m.in_last),
                         locale),
      };
    }
    list.push_back(std::move(m.candidate));
  }
  return readings(list, answered, complaint, locale);
}

// Returns the report's index, which is what read takes in its order. The candidates' sentences are
// built here with this locale; the locale given to read reaches only those made there.
std::size_t AcrossReports::add(const snapshot::DiagnosticSnapshot& report, const text::Locale& locale) {
  Kept kept{report.taken_at_unix_ms, Answered::of(report), {}};
  for (Candidate& c : candidates(report, {}, locale)) {
    const auto line = std::find_if(last_.begin(), last_.end(),
                                   [&](const std::shared_ptr<const Candidate>& e) { return same_line(*e, c); });
    // An unchanged line shares the candidate already held, so a long run of equal reports stores
    // it once.
    if (line != last_.end() && alike(**line, c)) {
      kept.candidates.push_back(*line);
      continue;
    }
    auto copy = std::make_shared<const Candidate>(std::move(c));
    // last_ holds the newest form of each line. Replacing the pointer does not touch earlier
    // reports, which hold their own share of the old candidate.
    if (line == last_.end())
      last_.push_back(copy);
    else
      *line = copy;
    kept.candidates.push_back(std::move(copy));
  }
  kept_.push_back(std::move(kept));
  return kept_.size() - 1;
}

// Order lists indices from add, oldest first; at throws on an index that was never given out.
std::vector<SymptomReading> AcrossReports::read(std::span<const std::size_t> order,
                                                std::span<const Symptom> complaint,
                                                const text::Locale& locale) const {
  // read_across's own merge, over the kept candidates.
  const std::size_t n = order.size();
  Answered answered;
  if (n > 0) {
    answered = {true, true, true, true, true};
    for (const std::size_t at : order) {
      const Answered& a = kept_.at(at).answered;
      answered.locked = answered.locked && a.locked;
      answered.playback = answered.playback && a.playback;
      answered.power = answered.power && a.power;
      answered.status = answered.status && a.status;
      answered.sensors = answered.sensors && a.sensors;
    }
  }
  struct Line {
    // Borrowed from the kept reports, which outlive this call, so merging copies no candidate.
    const Candidate* candidate;
    std::uint64_t first_unix_ms, last_unix_ms;
    std::size_t reports;
    bool in_last;
    std::size_t counted_in;
  };
  std::vector<Line> merged;
  for (std::size_t i = 1; i <= n; ++i) {
    const Kept& report = kept_.at(order[i - 1]);
    for (const auto& c : report.candidates) {
      const auto m =
          std::find_if(merged.begin(), merged.end(), [&](const Line& e) { return same_line(*e.candidate, *c); });
      if (m == merged.end()) {
        merged.push_back({c.get(), report.taken_at_unix_ms, report.taken_at_unix_ms, 1, i == n, i});
        continue;
      }
      if (c->evidence.severity >= m->candidate->evidence.severity) m->candidate = c.get();
      m->last_unix_ms = report.taken_at_unix_ms;
      if (m->counted_in != i) {
        m->counted_in = i;
        ++m->reports;
      }
      m->in_last = i == n;
    }
  }
  std::vector<Candidate> list;
  list.reserve(merged.size());
  for (const Line& m : merged) {
    // Copied before the note is set, because the kept candidate is const and may be shared by
    // several reports.
    Candidate c = *m.candidate;
    if (m.reports < n)
      c.evidence.seen = Seen{
          m.first_unix_ms,
          m.last_unix_ms,
          m.reports,
          n,
          !m.in_last,
          text::Sentence(Message("symptom-seen").arg("reports", m.reports).arg("of", n).arg("cleared", !m.in_last),
                         locale),
      };
    list.push_back(std::move(c));
  }
  return readings(list, answered, complaint, locale);
}

}  // namespace veltrix::findings::symptom
