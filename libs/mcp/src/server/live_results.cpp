// The live tools' answers built from the line's reports, and the questions
// put to the technician before a unit is driven.

#include <cmath>

#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/mcp/captures/address.hpp"
#include "veltrix/mcp/captures/kind.hpp"
#include "veltrix/mcp/server/issues.hpp"
#include "veltrix/mcp/server/live_tools.hpp"

namespace veltrix::mcp::server {

namespace {

// For the questions a technician reads: 255 becomes "full", 128 becomes "level 128 of 255", and 0
// is spelled out as a level too.
std::string level_words(std::uint8_t level) {
  if (level == 255) return "full";
  return "level " + std::to_string(level) + " of 255";
}

// The hold a load runs for `seconds`: 1 to 600 s.
std::uint64_t held_seconds(std::uint32_t seconds) {
  // The number goes through the load's own duration() so that the question states the time the
  // output will really be held, not the time asked for. A request for 900 s is put to the
  // technician as 600 s.
  tasks::load::LoadRequest request;
  request.seconds = seconds;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(request.duration()).count());
}

std::vector<std::string> texts(std::vector<text::Sentence>& sentences) {
  std::vector<std::string> out;
  out.reserve(sentences.size());
  for (const auto& s : sentences) out.push_back(s.text());
  return out;
}

Issue issue_of(const findings::assess::Finding& finding) {
  return Issue{finding.severity, finding.id, finding.text};
}

// Keeps the order of the pairs, so the answer lists the channels as the request or plan did.
std::vector<SlotLevel> slot_levels(const std::vector<tasks::load::LevelPair>& pairs) {
  std::vector<SlotLevel> out;
  out.reserve(pairs.size());
  for (const auto& [channel, level] : pairs) out.push_back({channel, level});
  return out;
}

}  // namespace

// Words the consent for a load from the same request that describes the run: unit, line, level,
// exceptions and hold. A request without a UID says so openly instead of leaving the unit out.
std::string drive_question(const tasks::load::LoadRequest& request, std::string_view line) {
  const std::string unit =
      request.uid ? "fixture " + request.uid->to_string() : "a fixture it has not named";
  std::string except;
  if (!request.slots.empty()) {
    // Long lists of exceptions are cut so the question stays readable, but the rest is still
    // counted. With 11 slots the first 8 are spelled out, followed by "and 3 more"; with exactly 8
    // nothing is added.
    constexpr std::size_t kNamed = 8;
    std::string listed;
    for (std::size_t i = 0; i < request.slots.size() && i < kNamed; ++i) {
      if (i) listed += ", ";
      listed += "channel " + std::to_string(request.slots[i].first) + " at " +
                std::to_string(request.slots[i].second);
    }
    except = ", except " + listed;
    if (request.slots.size() > kNamed)
      except += " and " + std::to_string(request.slots.size() - kNamed) + " more";
  }
  return "An assistant wants to drive " + unit + " on " + std::string(line) + " at " +
         level_words(request.level) + except + " for " +
         std::to_string(held_seconds(request.seconds)) +
         " s to read its sensors. It will go bright and hot; output ends when the measurement "
         "does. Drive it?";
}

std::string sweep_question(const tasks::sweep::SweepRequest& request, std::string_view line) {
  // An empty list of personalities means the whole range of modes, so this wording is the default.
  // A request for 1 and 3 reads "DMX modes 1, 3".
  std::string modes = "every DMX mode it has";
  if (!request.personalities.empty()) {
    modes = "DMX modes ";
    for (std::size_t i = 0; i < request.personalities.size(); ++i) {
      if (i) modes += ", ";
      modes += std::to_string(request.personalities[i]);
    }
  }
  std::string drive;
  // The warning about light and heat is added just for the check that drives the fixture; for
  // another check the question speaks of switching modes alone.
  if (request.check == tasks::sweep::SweepCheck::Load) {
    drive = ", driving it at " + level_words(request.level) + " for " +
            std::to_string(held_seconds(request.seconds)) +
            " s in each to read its sensors \u2014 it will go bright and hot";
  }
  return "An assistant wants to switch fixture " + request.uid.to_string() + " on " +
         std::string(line) + " through " + modes + drive +
         ", then put its own mode and address back. A console patched to it sees the wrong mode "
         "until then. Go ahead?";
}

// Halves round away from zero: 12.34 becomes 12.3 and 12.36 becomes 12.4.
double tenths(double seconds) {
  return std::round(seconds * 10.0) / 10.0;
}

// Turns the path a report was saved under into the name and URI a client can pass back to the
// reading tools. Both stay empty when nothing was saved, when there are no capture names, or when
// capture_name gives none for the path; a URI is not given without a name.
Admitted admitted(const captures::CaptureNames* names, const std::optional<std::string>& saved) {
  Admitted out;
  if (!names || !saved) return out;
  out.path = names->capture_name(std::filesystem::path(*saved));
  if (out.path) out.uri = captures::uri_of(*out.path);
  return out;
}

// Takes the report by value and moves its larger parts into the answer, so reads of a part have to
// come before its move. The lists keep the report's order.
ScanResult scan_result(std::string line, const captures::CaptureNames* names,
                       tasks::scan::ScanReport report,
                       const knowledge::gdtf::GdtfLibrary& gdtf,
                       const text::Locale& locale) {
  ScanResult out;
  out.line = std::move(line);
  // Asked while the report is still whole, before its roster and complaints are moved out below.
  out.worst = report.worst();
  for (const rdm::Uid& uid : report.discovered) out.discovered.push_back(uid.to_string());
  for (const auto& u : report.unresolved) out.unresolved.push_back(issue_of(u.finding));
  for (const auto& f : report.line_findings) {
    LineIssue issue;
    for (const rdm::Uid& uid : f.uids) issue.uids.push_back(uid.to_string());
    issue.severity = f.finding.severity;
    issue.id = f.finding.id;
    issue.text = f.finding.text;
    out.line_findings.push_back(std::move(issue));
  }
  out.roster = std::move(report.roster);
  for (auto& unit : report.scanned) {
    Admitted saved = admitted(names, unit.saved);
    ScanListing listing;
    listing.uid = unit.uid.to_string();
    listing.model = shown(unit.snapshot.identity.model_description);
    listing.device_label = shown(unit.snapshot.identity.device_label);
    listing.new_to_bench = unit.new_to_bench;
    listing.rollup = unit.snapshot.rollup;
    // The issues, status, desk mode and rollup are drawn from the full snapshot; the copy with
    // capped URLs made further down is for the answer alone.
    listing.issues = issues(unit.snapshot);
    listing.active_status = active_status(unit.snapshot.status);
    // The mode is all the scan keeps of the match. desk_mode gives the findings and candidates
    // behind it, from the saved report.
    listing.desk_mode = knowledge::gdtf::match_fixture(gdtf, unit.snapshot, locale).mode;
    listing.path = std::move(saved.path);
    listing.uri = std::move(saved.uri);
    listing.complaint = std::move(unit.complaint);
    listing.snapshot = unit.snapshot.with_urls_capped(captures::kUrlLimit, locale);
    out.scanned.push_back(std::move(listing));
  }
  for (const auto& s : report.skipped) out.skipped.push_back({s.uid.to_string(), s.reason.text()});
  for (const auto& f : report.failed) out.failed.push_back({f.uid.to_string(), f.problem.text()});
  out.problems = texts(report.problems);
  return out;
}

MonitorResult monitor_result(std::string line, const captures::CaptureNames* names,
                             tasks::watch::WatchReport report) {
  MonitorResult out;
  Admitted saved = admitted(names, report.saved);
  out.line = std::move(line);
  out.uid = report.uid.to_string();
  out.model = std::move(report.model);
  out.device_label = std::move(report.device_label);
  out.baseline_rollup = report.baseline_rollup;
  out.new_to_bench = report.new_to_bench;
  // Has to be read before report.summary is moved into the answer a few lines down.
  out.worst = report.summary.worst;
  out.path = std::move(saved.path);
  out.uri = std::move(saved.uri);
  out.summary = std::move(report.summary);
  out.notes = texts(report.notes);
  out.problems = texts(report.problems);
  return out;
}

// Joins two parallel lists of the report, the watched units and their summaries, into one row per
// unit, then hands over the summaries themselves as well.
MonitorLineResult monitor_line_result(std::string line, const captures::CaptureNames* names,
                                      tasks::watch::LineWatchReport report) {
  MonitorLineResult out;
  out.line = std::move(line);
  out.worst = report.summary.worst;
  for (const rdm::Uid& uid : report.summary.silent_now) out.silent_now.push_back(uid.to_string());
  out.polls = static_cast<std::size_t>(report.summary.polls);
  out.duration_ms = report.summary.duration_ms;
  // A reference into the report, not a copy, so the summaries may be moved out only after the loop
  // that reads them.
  const auto& summaries = report.summary.fixtures;
  // The unit and its summary belong together by position. The loop ends with the shorter list: 3
  // fixtures with 2 summaries give 2 rows.
  for (std::size_t i = 0; i < report.fixtures.size() && i < summaries.size(); ++i) {
    auto& unit = report.fixtures[i];
    const auto& summary = summaries[i];
    Admitted saved = admitted(names, unit.saved);
    WatchedListing listing;
    listing.uid = unit.uid.to_string();
    listing.model = std::move(unit.model);
    listing.device_label = std::move(unit.device_label);
    listing.baseline_rollup = unit.baseline_rollup;
    listing.new_to_bench = unit.new_to_bench;
    listing.worst = summary.worst;
    listing.silent_polls = static_cast<std::size_t>(summary.silent_polls);
    listing.late_polls = static_cast<std::size_t>(summary.late_polls);
    listing.missed_polls = static_cast<std::size_t>(summary.missed_polls);
    listing.round_trip = summary.round_trip;
    listing.path = std::move(saved.path);
    listing.uri = std::move(saved.uri);
    out.fixtures.push_back(std::move(listing));
  }
  out.failed = texts(report.failed);
  out.events = std::move(report.summary.events);
  out.summaries = std::move(report.summary.fixtures);
  out.notes = texts(report.notes);
  out.problems = texts(report.problems);
  return out;
}

// The answer to a finished or broken-off load; the outcome and output_ended tell how it went, and
// the measurements are copied whatever they say.
LoadResult load_result(std::string line, tasks::load::LoadReport report) {
  LoadResult out;
  out.line = std::move(line);
  out.uid = report.uid.to_string();
  out.model = std::move(report.model);
  out.device_label = std::move(report.device_label);
  out.outcome = report.outcome;
  out.summary = report.summary.text();
  out.level = report.level;
  out.slots = slot_levels(report.slots);
  // Present just when the report carries a plan from a profile. The plan's levels are listed apart
  // from out.slots, which holds the report's own, so a reader can tell the two sources apart.
  if (report.profile_plan) {
    const auto& plan = *report.profile_plan;
    out.profile_plan =
        ProfilePlanResult{plan.file, plan.personality, slot_levels(plan.slots), plan.source};
  }
  for (const auto& r : report.rested) out.rested.push_back({r.channel, r.value});
  // Rounded for reading here, while history's load entries carry held_s as the report has it; the
  // two can differ in the later decimals.
  out.held_s = tenths(report.held_s);
  out.channels = report.hold.channels.size();
  for (const auto& m : report.movements) {
    // Filled by position, so this order has to follow the order of Movement's fields. Swapping
    // neighbours of the same type, such as before and after, would still compile.
    out.sensors.push_back(Movement{m.sub_device, m.name, m.unit, m.before, m.after, m.peak,
                                   m.change, m.moved, m.severity_before, m.severity_after});
  }
  for (const auto& s : report.status_appeared) out.appeared.push_back(s.text);
  out.output_ended = report.output_ended;
  out.notes = texts(report.notes);
  out.problems = texts(report.problems);
  return out;
}

}  // namespace veltrix::mcp::server
