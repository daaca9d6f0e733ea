// The tools that put a unit's saved captures side by side: history (its
// visits, sessions, notes, walks, load runs and recurring faults) and
// compare (two reports).

#include <algorithm>

#include "veltrix/state/files/stamp.hpp"
#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/issues.hpp"

namespace veltrix::mcp::server {

namespace captures_ = stores::captures;
using findings::assess::Severity;

namespace {

NoteEntry note_entry(const captures_::RepairNote& note) {
  return {.written_at_unix_ms = note.written_at_unix_ms,
          .written_at = veltrix::state::files::iso8601(note.written_at_unix_ms),
          .text = note.text,
          .complaint = note.symptoms};
}

// The summary is worded for the given locale here, while load_entry uses a sentence its report
// already carries.
WalkEntry walk_entry(const tasks::walk::WalkRecord& walk,
                     const text::Locale& locale) {
  return {.finished_at_unix_ms = walk.finished_at_unix_ms,
          .finished_at = veltrix::state::files::iso8601(walk.finished_at_unix_ms),
          .summary = walk.summary(locale).text(),
          .channels = walk.channels};
}

LoadEntry load_entry(const std::string& name, const tasks::load::LoadReport& report) {
  return {.path = name,
          .uri = captures::uri_of(name),
          .ended_at_unix_ms = report.ended_ms,
          .ended_at = veltrix::state::files::iso8601(report.ended_ms),
          .level = report.level,
          .held_s = report.held_s,
          .outcome = report.outcome,
          .summary = report.summary.text()};
}

// The hours a visit reports: the lifetime figure of the counter when the
// lifetime has one, else what the counter reported; the snapshot's own
// counter without a lifetime counter of that name.
std::optional<std::uint32_t> hours(const std::optional<knowledge::lifetime::Lifetime>& lifetime,
                                   std::string_view counter, std::optional<std::uint32_t> own) {
  // A counter that the lifetime knows decides the answer even when it holds no figure; `own` is
  // then not consulted. With a lifetime of 70000 and a reported 4464 the visit shows 70000, with
  // the reported figure alone 4464, and without such a counter the snapshot's own value.
  if (lifetime)
    if (const auto* c = lifetime->get(counter)) return c->lifetime ? c->lifetime : c->reported;
  return own;
}

// How often each issue id came up, counted once per visit.
std::vector<Recurring> recurring_of(const std::vector<Visit>& visits) {
  // Expects the visits oldest first, as history builds them: the text is overwritten by each later
  // visit, so it ends as the latest wording, while the severity kept is the highest one met.
  std::vector<Recurring> out;
  for (const Visit& visit : visits) {
    std::vector<std::string_view> seen;
    for (const auto* list : {&visit.issues, &visit.active_status})
      for (const Issue& issue : *list) {
        // `seen` starts empty for each visit. An id found in both the issues and the active status
        // of one visit counts once, with the first occurrence supplying text and severity; found
        // again in a second visit, it stands at 2.
        if (std::find(seen.begin(), seen.end(), issue.id) != seen.end()) continue;
        seen.push_back(issue.id);
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Recurring& r) { return r.id == issue.id; });
        if (it == out.end()) {
          out.push_back({issue.id, issue.severity, 1, issue.text});
          continue;
        }
        ++it->visits;
        it->text = issue.text;
        it->severity = std::max(it->severity, issue.severity);
      }
  }
  // Most frequent first, then most severe. Issues equal in both keep the order in which they first
  // came up.
  std::stable_sort(out.begin(), out.end(), [](const Recurring& a, const Recurring& b) {
    if (a.visits != b.visits) return a.visits > b.visits;
    return a.severity > b.severity;
  });
  return out;
}

}  // namespace

// Builds the visits oldest first so that each can be set against the one before it, then hangs the
// unit's other captures on the visits or lists them beside them. A known UID with nothing saved
// gives an empty history, not an error.
Result<History, std::string> BenchServer::history(const HistoryParams& params) const {
  auto uid = parse_uid(params.uid);
  if (!uid) return err(uid.error());
  History out;
  out.uid = uid->to_string();
  // One walk of the store for everything about the unit, its snapshots
  // first.
  std::vector<captures::Listed> all;
  // `notes` and `walks` below point into what this list keeps, so it must live until the end of
  // the method.
  if (setup_.store) all = setup_.store->all();
  auto snapshots = snapshots_of(*uid, all);
  std::reverse(snapshots.begin(), snapshots.end());

  std::vector<const captures_::RepairNote*> notes;
  std::vector<const tasks::walk::WalkRecord*> walks;
  for (const captures::Listed& capture : all) {
    const captures::Kept& kind = *capture.kept;
    if (const auto* note = kind.get_if<captures_::RepairNote>(); note && note->uid == *uid)
      notes.push_back(note);
    else if (const auto* walk = kind.get_if<tasks::walk::WalkRecord>();
             walk && walk->uid == *uid)
      walks.push_back(walk);
    else if (const auto* session = kind.get_if<captures::Session>();
             session && session->baseline.uid == *uid)
      out.sessions.push_back(session_listing(capture.name, *session));
    else if (const auto* load = kind.get_if<tasks::load::LoadReport>();
             load && load->uid == *uid)
      out.loads.push_back(load_entry(capture.name, *load));
  }
  // The store lists newest first: sessions are its order reversed, the rest
  // sorted oldest first with equal times kept in its order.
  std::reverse(out.sessions.begin(), out.sessions.end());
  // Sorted before the visits are built, since the loop below adds notes and walks to a visit in
  // the order they stand in here.
  std::stable_sort(notes.begin(), notes.end(), [](const auto* a, const auto* b) {
    return a->written_at_unix_ms < b->written_at_unix_ms;
  });
  std::stable_sort(walks.begin(), walks.end(), [](const auto* a, const auto* b) {
    return a->finished_at_unix_ms < b->finished_at_unix_ms;
  });
  std::stable_sort(out.loads.begin(), out.loads.end(), [](const LoadEntry& a, const LoadEntry& b) {
    return a.ended_at_unix_ms < b.ended_at_unix_ms;
  });

  // The result of the load is dropped on purpose of the call's form: a missing folder does not
  // stop the history, and the lifetimes are then worked out with whatever models.get returns from
  // an unfilled library.
  knowledge::quirks::ProfileLibrary models;
  if (setup_.models_dir) (void)models.load_dir(*setup_.models_dir, false);

  const knowledge::lifetime::Lifetime* earlier_lifetime = nullptr;
  const findings::snapshot::DiagnosticSnapshot* previous = nullptr;
  // earlier_lifetime points at a lifetime inside an element of out.visits. Reserving room for the
  // full count keeps emplace_back from moving the elements and leaving that pointer dangling.
  out.visits.reserve(snapshots.size());
  for (const auto& [capture, s] : snapshots) {
    Visit& visit = out.visits.emplace_back();
    visit.path = capture.name;
    visit.uri = captures::uri_of(capture.name);
    visit.taken_at_unix_ms = s->taken_at_unix_ms;
    visit.taken_at = veltrix::state::files::iso8601(s->taken_at_unix_ms);
    visit.rollup = s->rollup;
    if (s->identity.software_version_label)
      visit.software_version = s->identity.software_version_label->shown;
    visit.lifetime = knowledge::lifetime::lifetime(
        *s, models.get(s->uid.manufacturer_id, s->identity.info.model_id), setup_.locale);
    if (visit.lifetime) {
      // A visit without a lifetime does not reset earlier_lifetime. If the first and third visits
      // have one and the second has none, the third is checked for wrapped counters against the
      // first.
      if (earlier_lifetime)
        for (auto& f : knowledge::lifetime::wrapped_between(*earlier_lifetime, *visit.lifetime,
                                                              setup_.locale))
          visit.lifetime->notes.push_back(std::move(f));
      earlier_lifetime = &*visit.lifetime;
    }
    // Comes after the lifetime has been worked out, since that figure takes precedence over the
    // snapshot's raw counter.
    visit.device_hours = hours(visit.lifetime, "device_hours", s->counters.device_hours);
    visit.lamp_hours = hours(visit.lifetime, "lamp_hours", s->counters.lamp_hours);
    visit.issues = issues(*s);
    visit.active_status = active_status(s->status);
    // The older snapshot is passed first, so the comparison reads forward in time. The first visit
    // has no predecessor and gets none.
    if (previous)
      visit.since_previous = findings::compare::compare(*previous, *s, setup_.locale);
    previous = s.get();
    // Notes and walks are tied to a visit by the exact time its snapshot was taken. One without
    // such a time compares unequal to every visit and is left for the lists below.
    for (const auto* note : notes)
      if (note->about_unix_ms == s->taken_at_unix_ms) visit.notes.push_back(note_entry(*note));
    for (const auto* walk : walks)
      if (walk->about_unix_ms == s->taken_at_unix_ms)
        visit.walks.push_back(walk_entry(*walk, setup_.locale));
  }
  out.recurring = recurring_of(out.visits);

  // Tells whether a snapshot that was loaded carries this time. It matters for walks whose
  // snapshot is gone: a walk made about time 5000, with snapshots of 4000 and 6000 left, is listed
  // under the unit instead of a visit.
  auto reported = [&](std::uint64_t at) {
    return std::any_of(snapshots.begin(), snapshots.end(),
                       [&](const auto& s) { return s.record->taken_at_unix_ms == at; });
  };
  for (const auto* note : notes)
    if (!note->about_unix_ms) out.notes.push_back(note_entry(*note));
  for (const auto* walk : walks)
    if (!walk->about_unix_ms || !reported(*walk->about_unix_ms))
      out.walks.push_back(walk_entry(*walk, setup_.locale));
  // After the reversal the last snapshot is the newest. If it has no model description the model
  // stays unset, even when an older snapshot had one.
  if (!snapshots.empty() && snapshots.back().record->identity.model_description)
    out.model = snapshots.back().record->identity.model_description->shown;
  return out;
}

Result<findings::compare::Comparison, std::string> BenchServer::compare(
    const CompareParams& params) const {
  // With one argument the unit's two newest snapshots are compared, which makes sense for a UID
  // but not for the name of a single capture, so a name is refused here.
  if (!params.b) {
    auto uid = parse_uid(params.a);
    if (!uid)
      return err("with `b` omitted, `a` must be a UID (two most recent snapshots of that unit)");
    auto snapshots = snapshots_of(*uid);
    if (snapshots.size() < 2)
      return err(uid->to_string() + ": only " + std::to_string(snapshots.size()) +
                 " snapshot(s) on disk; need two to compare");
    // The list is newest first, so element 1 is the older report and goes in as the earlier side.
    // Swapping the two would turn each change around.
    return findings::compare::compare(*snapshots[1].record, *snapshots[0].record, setup_.locale);
  }
  // With two references the caller's order is kept and not sorted by time: `a` is the earlier side
  // whatever its date. Either may be a UID, which stands for that unit's newest snapshot.
  auto a = resolve_snapshot(params.a);
  if (!a) return err(a.error());
  auto b = resolve_snapshot(*params.b);
  if (!b) return err(b.error());
  return findings::compare::compare(*a->record, *b->record, setup_.locale);
}

}  // namespace veltrix::mcp::server
