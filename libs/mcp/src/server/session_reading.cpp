// The tools that read saved monitor sessions: list_sessions and
// session_summary, and the session row the history shares.

#include <cmath>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/tasks/monitor/rebuilt_summary.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/issues.hpp"

namespace veltrix::mcp::server {

namespace monitor = tasks::monitor;

// Builds one row from a saved session, whether it ended with a summary or not. The name passed in
// becomes the path and also yields the URI. The longest poll time gives the duration, so times of
// 1, 3 and 2 raise it to 3, whatever the order of the lines.
SessionListing session_listing(const std::string& name, const captures::Session& session) {
  const auto& baseline = session.baseline;
  SessionListing row;
  row.path = name;
  row.uri = captures::uri_of(name);
  row.uid = baseline.uid.to_string();
  row.model = shown(baseline.identity.model_description);
  row.device_label = shown(baseline.identity.device_label);
  row.started_at_unix_ms = baseline.taken_at_unix_ms;
  row.started_at = state::files::iso8601(baseline.taken_at_unix_ms);
  for (const monitor::Poll& poll : session.lines) {
    // A `t` that is no number is passed over (NaN compares false).
    if (poll.t > row.duration_s) row.duration_s = poll.t;
    // Counted poll by poll only when no summary exists; a summary brings its own list, which sets
    // the count below.
    if (!session.summary) row.events += poll.events.size();
  }
  row.polls = session.lines.size();
  if (session.summary) {
    row.events = session.summary->events.size();
    row.worst = session.summary->worst;
  }
  return row;
}

// An unreadable UID is an error even on a bench without a store, because the filter is parsed
// first. Rows keep the order in which the store hands them over; nothing here sorts them.
Result<SessionList, std::string> BenchServer::list_sessions(
    const ListSessionsParams& params) const {
  std::optional<rdm::Uid> filter;
  if (params.uid) {
    auto uid = parse_uid(*params.uid);
    if (!uid) return err(uid.error());
    filter = *uid;
  }
  SessionList list;
  if (!setup_.store) return list;
  for (const captures::Listed& capture : setup_.store->all()) {
    const auto* session = capture.kept->get_if<captures::Session>();
    if (!session || (filter && session->baseline.uid != *filter)) continue;
    list.sessions.push_back(session_listing(capture.name, *session));
  }
  return list;
}

// Text that parses as a UID is looked up as one and never tried as a capture name. The first
// session of that UID in store order is taken.
Result<SessionReport, std::string> BenchServer::session_summary(
    const SessionSummaryParams& params) const {
  std::optional<captures::Capture> chosen;
  if (auto uid = rdm::Uid::parse(core::utf8::trim_white_space(params.session))) {
    if (setup_.store)
      for (captures::Listed& capture : setup_.store->all()) {
        const auto* session = capture.kept->get_if<captures::Session>();
        if (session && session->baseline.uid == *uid) {
          chosen = captures::Capture{std::filesystem::path(std::move(capture.path)), std::move(capture.name),
                                     capture.kept->whole};
          break;
        }
      }
    if (!chosen) return err(uid->to_string() + ": no monitor session on disk");
  } else {
    // The name goes to the store untrimmed; trimming served only the UID attempt.
    if (setup_.store) chosen = setup_.store->open(params.session);
    if (!chosen) return err(not_a_capture(params.session));
    if (!chosen->kind->is_session())
      return err(chosen->name + ": not a monitor session (`monitor --json` writes .jsonl)");
  }
  // This refers into the local chosen, which has to stay alive until the report is filled.
  const captures::Session& session = *chosen->kind->get_if<captures::Session>();
  SessionReport report;
  report.path = chosen->name;
  report.uid = session.baseline.uid.to_string();
  report.baseline_rollup = session.baseline.rollup;
  report.complete = session.summary.has_value();
  if (session.summary) {
    report.summary = *session.summary;
    return report;
  }
  std::vector<veltrix::tasks::poll::LeanSample> samples;
  std::vector<veltrix::tasks::poll::Event> events;
  for (const monitor::Poll& poll : session.lines) {
    // A poll may carry no sample, so five polls can give two samples, while events are gathered
    // from each poll.
    if (poll.sample) samples.push_back(*poll.sample);
    events.insert(events.end(), poll.events.begin(), poll.events.end());
  }
  std::vector<tasks::load::LoadReport> loads;
  // No null test is needed here: chosen can only have been set through a store.
  for (const captures::Listed& capture : setup_.store->all())
    if (const auto* load = capture.kept->get_if<tasks::load::LoadReport>();
        load && load->uid == session.baseline.uid)
      loads.push_back(*load);
  report.summary = monitor::rebuilt_summary(session.baseline, samples, events, std::move(loads));
  return report;
}

}  // namespace veltrix::mcp::server
