/*
 * Flattens a snapshot into one list of candidates, each pairing a line of evidence with the key by
 * which a symptom can claim it: a message id, a sensor kind, or no key for free fixture text.
 * Findings, statuses, sensors, sub-devices and line findings are appended in that fixed order,
 * which later stable sorting keeps among equals. report_lines builds on the same list and keeps
 * only what still stands.
 */
#include "veltrix/findings/symptom/candidates.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace veltrix::findings::symptom {
namespace {

using assess::Severity;
using text::Message;
using text::Sentence;

// Findings go in whatever their severity, Ok included; callers that want only trouble filter
// afterwards, as report_lines does.
void add_findings(std::vector<Candidate>& out, const std::vector<assess::Finding>& findings,
                  Section section, std::optional<std::uint16_t> sub_device) {
  for (const assess::Finding& f : findings) {
    out.push_back({{f.severity, section, sub_device, f.sentence(), std::nullopt},
                   Candidate::Match::Id,
                   f.id,
                   false});
  }
}

void add_sensors(std::vector<Candidate>& out, const std::vector<snapshot::SensorReading>& sensors,
                 std::optional<std::uint16_t> sub_device, const text::Locale& locale) {
  for (const snapshot::SensorReading& s : sensors) {
    // A sensor in range is no evidence, so it never becomes a candidate.
    if (s.severity == Severity::Ok) continue;
    Sentence sentence(
        Message("symptom-sensor").arg("name", s.name).arg("value", s.value).arg("unit", s.unit),
        locale);
    out.push_back({{s.severity, Section::Sensors, sub_device, std::move(sentence), std::nullopt},
                   Candidate::Match::Sensor,
                   s.kind,
                   false});
  }
}

}  // namespace

std::vector<Candidate> candidates(const snapshot::DiagnosticSnapshot& snapshot,
                                  std::span<const line::LineFinding> line_findings,
                                  const text::Locale& locale) {
  std::vector<Candidate> out;
  add_findings(out, snapshot.extras.findings, Section::State, std::nullopt);
  add_findings(out, snapshot.config.findings, Section::Config, std::nullopt);
  add_findings(out, snapshot.self_test.findings, Section::SelfTest, std::nullopt);
  for (const snapshot::StatusEntry& e : snapshot.status) {
    Candidate c;
    c.evidence = status_evidence(e, locale);
    c.cleared = e.cleared;
    if (e.message) {
      c.match = Candidate::Match::Id;
      c.key = e.message->id();
    } else {
      // Without a message there is no id to match on, so key stays unset and only the text itself
      // can be shown.
      c.match = Candidate::Match::FixtureText;
    }
    out.push_back(std::move(c));
  }
  add_sensors(out, snapshot.sensors, std::nullopt, locale);
  for (const snapshot::SubDeviceReport& sub : snapshot.sub_devices) {
    add_findings(out, sub.config.findings, Section::Config, sub.number);
    add_findings(out, sub.findings, Section::State, sub.number);
    add_sensors(out, sub.sensors, sub.number, locale);
  }
  for (const line::LineFinding& lf : line_findings) {
    // A line finding concerns several fixtures; it counts here only if this snapshot's uid is
    // among them.
    if (std::find(lf.uids.begin(), lf.uids.end(), snapshot.uid) == lf.uids.end()) continue;
    add_findings(out, {lf.finding}, Section::Line, std::nullopt);
  }
  return out;
}

std::vector<Evidence> report_lines(const snapshot::DiagnosticSnapshot& snapshot,
                                   const text::Locale& locale) {
  std::vector<Evidence> out;
  // No line findings are passed, so the result never has a Line section. The candidates are a
  // temporary list, which is why their evidence can be moved out.
  for (Candidate& c : candidates(snapshot, {}, locale)) {
    if (c.evidence.severity != Severity::Ok && !c.cleared) out.push_back(std::move(c.evidence));
  }
  return out;
}

}  // namespace veltrix::findings::symptom
