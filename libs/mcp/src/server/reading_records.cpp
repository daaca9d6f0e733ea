/*
 * Maps the records behind the bench's reading tools to JSON: each function pairs JSON keys with
 * struct members and attaches the wording a client reads about them. The pointer argument is never
 * read; its type alone picks the overload. A codec is a function-local static, so it is built
 * once, on the first call, with thread-safe initialization, and the returned reference stays valid
 * afterwards. Parameter records are decoded from a call's arguments, and listing and report
 * records carry the answers back. Nothing here sorts, counts or checks values, so the orders and
 * totals the descriptions promise rest on the code that fills the structs.
 */
#include "veltrix/mcp/server/reading_records.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::mcp::server {

// `a` has no defaulted() and must be given, while `b` may be missing. One record thus serves two
// call shapes: `a` alone for two captures of one unit, or `a` and `b` as the two sides. Nothing in
// this mapping ties the two fields together, so telling a path from a UID is left to the handler.
const json::Codec& json_codec(const CompareParams*) {
  static const auto codec =
      json::Record<CompareParams>("CompareParams")
          .field("a", &CompareParams::a,
                 "A snapshot path / URI, or a UID. With `b` omitted, a UID here\ncompares the "
                 "unit's two most recent snapshots.")
          .field("b", &CompareParams::b, "The other snapshot: path, URI, or a UID for its latest.")
          .defaulted();
  return codec;
}

// The UID is required here, unlike the `uid` filters of the list tools below: without a unit there
// is no history to tell.
const json::Codec& json_codec(const HistoryParams*) {
  static const auto codec =
      json::Record<HistoryParams>("HistoryParams")
          .field("uid", &HistoryParams::uid, "The fixture's RDM UID (`MMMM:DDDDDDDD`).");
  return codec;
}

// defaulted() acts on the field just before it, so an empty argument object is accepted. A missing
// `uid` means no filter, not an unknown fixture.
const json::Codec& json_codec(const ListSessionsParams*) {
  static const auto codec =
      json::Record<ListSessionsParams>("ListSessionsParams")
          .field("uid", &ListSessionsParams::uid, "Only sessions of this fixture, by RDM UID.")
          .defaulted();
  return codec;
}

// Has the same shape as ListSessionsParams but is a separate type, so one tool can gain a field
// without the other's arguments changing. In the sample UID, 4D50 is the manufacturer half and
// 0A1B2C3D the device half, both hexadecimal.
const json::Codec& json_codec(const ListSnapshotsParams*) {
  static const auto codec =
      json::Record<ListSnapshotsParams>("ListSnapshotsParams")
          .field("uid", &ListSnapshotsParams::uid,
                 "Only snapshots of this fixture, by RDM UID (`4D50:0A1B2C3D`).")
          .defaulted();
  return codec;
}

// One required field takes three spellings, and the codec does not record which was sent. A path
// or URI pins one file, while a UID can lead to a different file once a newer snapshot is saved.
const json::Codec& json_codec(const ReadSnapshotParams*) {
  static const auto codec =
      json::Record<ReadSnapshotParams>("ReadSnapshotParams")
          .field("snapshot", &ReadSnapshotParams::snapshot,
                 "A snapshot file: its `path` or `uri` as `list_snapshots`\ngives it — or a "
                 "fixture's RDM UID, for its most recent snapshot.");
  return codec;
}

// Follows the pattern of ReadSnapshotParams, for session files. Two calls with the same UID can
// therefore report on different sessions if one was recorded in between.
const json::Codec& json_codec(const SessionSummaryParams*) {
  static const auto codec = json::Record<SessionSummaryParams>("SessionSummaryParams")
                                .field("session", &SessionSummaryParams::session,
                                       "A session file (`.jsonl`): its `path` or `uri` — or "
                                       "a\nfixture's RDM UID, for its most recent session.");
  return codec;
}

// `taken_at_unix_ms` and `taken_at` must be filled from one value, since both are written as
// given: 1700000000000 belongs with 2023-11-14 22:13:20 UTC. `issues` is a bare count here,
// whereas a Visit's `issues` holds the findings themselves; the count names its codec explicitly
// instead of leaving the choice to the member's type.
const json::Codec& json_codec(const SnapshotListing*) {
  static const auto codec =
      json::Record<SnapshotListing>("SnapshotListing", "One row of `list_snapshots`.")
          .field("path", &SnapshotListing::path,
                 "The file, by its place in the captures folder; pass it to\n`read_snapshot` or "
                 "`compare`.")
          .field("uri", &SnapshotListing::uri, "The same file as a resource URI.")
          .field("uid", &SnapshotListing::uid,
                 "RDM UID `MMMM:DDDDDDDD` — the unit's permanent identity.")
          .field("manufacturer", &SnapshotListing::manufacturer)
          .field("model", &SnapshotListing::model)
          .field("device_label", &SnapshotListing::device_label,
                 "The tech's own label for the unit, if one is stored in it.")
          .field("software_version", &SnapshotListing::software_version)
          .field("taken_at_unix_ms", &SnapshotListing::taken_at_unix_ms)
          .field("taken_at", &SnapshotListing::taken_at, "The same instant as ISO 8601 UTC.")
          .field("rollup", &SnapshotListing::rollup, "Overall verdict: `ok`, `warning` or `error`.")
          .field("issues", &SnapshotListing::issues, json::usize_codec(),
                 "How many findings, status entries and problems were not `ok`.");
  return codec;
}

// With an object at the top, further keys can join `snapshots` without moving what clients already
// read. The rows go out in the order they were filled in, and a client that takes the first as the
// latest depends on that.
const json::Codec& json_codec(const SnapshotList*) {
  static const auto codec =
      json::Record<SnapshotList>(
          "SnapshotList",
          "`list_snapshots`' answer. An object, not the bare list: a tool's\noutput schema must be "
          "one (MCP; Claude Code refuses the tool\notherwise).")
          .field("snapshots", &SnapshotList::snapshots, "Newest first.");
  return codec;
}

// An empty `worst` means no verdict is known, so it must not be shown as `ok`. `duration_s` stops
// at the last poll: a session whose last poll came at 120 s and which was stopped at 120.8 s
// counts as 120.
const json::Codec& json_codec(const SessionListing*) {
  static const auto codec =
      json::Record<SessionListing>("SessionListing", "One row of `list_sessions`.")
          .field("path", &SessionListing::path)
          .field("uri", &SessionListing::uri)
          .field("uid", &SessionListing::uid)
          .field("model", &SessionListing::model)
          .field("device_label", &SessionListing::device_label)
          .field("started_at_unix_ms", &SessionListing::started_at_unix_ms)
          .field("started_at", &SessionListing::started_at)
          .field("duration_s", &SessionListing::duration_s,
                 "Length of the session in seconds, from the last poll's `t`.")
          .field("polls", &SessionListing::polls, json::usize_codec())
          .field("events", &SessionListing::events, json::usize_codec(),
                 "Timestamped things that changed during the session.")
          .field("worst", &SessionListing::worst,
                 "Worst severity the session saw; `None` when the stream has no\nsummary line (the "
                 "process was killed rather than stopped).");
  return codec;
}

// This order is the reverse of the `sessions` list inside History, so code feeding both from one
// sorted list has to turn it round for one of them.
const json::Codec& json_codec(const SessionList*) {
  static const auto codec =
      json::Record<SessionList>("SessionList", "`list_sessions`' answer, likewise.")
          .field("sessions", &SessionList::sessions, "Newest first.");
  return codec;
}

// Read `complete` before `summary`: when it is `false`, missing sensor statistics mean they were
// not rebuilt, not that the unit has no sensors. `baseline_rollup` is the verdict at the start of
// the session and says nothing of what happened later.
const json::Codec& json_codec(const SessionReport*) {
  static const auto codec =
      json::Record<SessionReport>("SessionReport",
                                  "`session_summary`'s answer: the summary as the CLI wrote it, or "
                                  "the\nbest reconstruction when the stream has none.")
          .field("path", &SessionReport::path)
          .field("uid", &SessionReport::uid)
          .field("baseline_rollup", &SessionReport::baseline_rollup)
          .field(
              "complete", &SessionReport::complete,
              "`true` when the CLI wrote a summary line; `false` when the stream\nended early and "
              "`summary` was rebuilt from the poll lines (events\nonly, no sensor statistics).")
          .field("summary", &SessionReport::summary);
  return codec;
}

// omit_when_none() acts on `complaint` and keeps three cases apart: no key, the note left the
// complaint alone; an empty list, it cleared it; a filled list, it set it. Writing an empty list
// for the first case would tell a reader that the complaint was withdrawn.
const json::Codec& json_codec(const NoteEntry*) {
  static const auto codec =
      json::Record<NoteEntry>("NoteEntry", "One repair note as `history` shows it.")
          .field("written_at_unix_ms", &NoteEntry::written_at_unix_ms)
          .field("written_at", &NoteEntry::written_at)
          .field("text", &NoteEntry::text)
          .field("complaint", &NoteEntry::complaint,
                 "The complaint this note set — what the unit came in for — when it\nset one; an "
                 "empty list cleared it.")
          .omit_when_none();
  return codec;
}

// Unlike LoadEntry, this row has no `path` or `uri` to follow, so the channels are carried in it
// directly. The sample summary shows how its figures relate: 15 passed, 1 failed and 1 skipped
// make up the 17.
const json::Codec& json_codec(const WalkEntry*) {
  static const auto codec =
      json::Record<WalkEntry>(
          "WalkEntry",
          "One channel walk as `history` shows it: a person checked the unit's\nchannels by eye, "
          "one at a time, and said what each did.")
          .field("finished_at_unix_ms", &WalkEntry::finished_at_unix_ms)
          .field("finished_at", &WalkEntry::finished_at)
          .field("summary", &WalkEntry::summary, "\"17 channels: 15 passed, 1 failed, 1 skipped.\"")
          .field("channels", &WalkEntry::channels,
                 "Each channel shown, with the tech's verdict and note (verbatim);\na channel with "
                 "no verdict was never marked.");
  return codec;
}

// A digest with a link: `path` and `uri` must name the same file, because the client fetches the
// details through them. `level` is on the DMX scale, where 255 is full and 128 about half.
const json::Codec& json_codec(const LoadEntry*) {
  static const auto codec =
      json::Record<LoadEntry>(
          "LoadEntry",
          "One load run as `history` shows it: the unit driven at a level while\nits sensors were "
          "read. The whole report is the resource at `uri`.")
          .field("path", &LoadEntry::path)
          .field("uri", &LoadEntry::uri)
          .field("ended_at_unix_ms", &LoadEntry::ended_at_unix_ms)
          .field("ended_at", &LoadEntry::ended_at)
          .field("level", &LoadEntry::level, "The level the footprint was held at, 0–255.")
          .field("held_s", &LoadEntry::held_s)
          .field("outcome", &LoadEntry::outcome)
          .field("summary", &LoadEntry::summary, "\"3 of 5 sensors moved under output.\"");
  return codec;
}

// `visits` is a number here, while in History the same key holds the visits themselves. Rows are
// keyed by `id` rather than by `text`, so one issue whose wording differs between two visits still
// makes one row.
const json::Codec& json_codec(const Recurring*) {
  static const auto codec = json::Record<Recurring>("Recurring")
                                .field("id", &Recurring::id)
                                .field("severity", &Recurring::severity)
                                .field("visits", &Recurring::visits, json::usize_codec())
                                .field("text", &Recurring::text,
                                       "The text as it read on the latest visit it appeared in.");
  return codec;
}

// The position of omit_when_none() matters: it acts on `lifetime`, the field just before it, and a
// field inserted between the two would take the rule over. `since_previous` only makes sense while
// the visits stay oldest first, as it refers to the neighbor before.
const json::Codec& json_codec(const Visit*) {
  static const auto codec =
      json::Record<Visit>("Visit", "One bench visit in a `history`.")
          .field("path", &Visit::path)
          .field("uri", &Visit::uri)
          .field("taken_at_unix_ms", &Visit::taken_at_unix_ms)
          .field("taken_at", &Visit::taken_at)
          .field("rollup", &Visit::rollup)
          .field("software_version", &Visit::software_version)
          .field("device_hours", &Visit::device_hours,
                 "The unit's hours: its lifetime figure where `lifetime` has one, and\nwhat its "
                 "counter said otherwise.")
          .field("lamp_hours", &Visit::lamp_hours)
          .field("lifetime", &Visit::lifetime,
                 "The counters beside their lifetime figures, for a unit whose\ncounters can be "
                 "reset — a total PID it lists, or a sensor its model\nfile names as one. `notes` "
                 "says a counter was reset, and that a\nlifetime that fell since the previous "
                 "visit wrapped. Absent for\nnearly every unit.")
          .omit_when_none()
          .field("issues", &Visit::issues,
                 "Every finding rated above `ok`, across the report's sections.")
          .field("active_status", &Visit::active_status,
                 "The fixture's own status messages that were live (not cleared).")
          .field("since_previous", &Visit::since_previous,
                 "What changed since the previous visit — absent for the first.")
          .field("notes", &Visit::notes,
                 "The bench's own repair notes written against this report, oldest\nfirst — "
                 "\"replaced fan, reseated ribbon\", in the tech's words.")
          .field("walks", &Visit::walks, "Channel walks taken against this report, oldest first.");
  return codec;
}

// Notes and walks are split by what they were written against: those tied to a report sit in its
// Visit, the others here. A unit with two notes on one visit and one general note has three in
// all, but only one in this `notes`. `loads` is not split this way, so no join is needed for it.
const json::Codec& json_codec(const History*) {
  static const auto codec =
      json::Record<History>("History")
          .field("uid", &History::uid)
          .field("model", &History::model)
          .field("visits", &History::visits, "Oldest first.")
          .field("sessions", &History::sessions, "Monitor sessions of this unit, oldest first.")
          .field("notes", &History::notes,
                 "Repair notes about the unit in general — written against no\nparticular report "
                 "— oldest first. Each visit carries its own.")
          .field("walks", &History::walks,
                 "Channel walks taken against no saved report, oldest first.")
          .field("loads", &History::loads,
                 "Every load run of the unit, oldest first — the repair sheet reads\nthe ones "
                 "inside a repair.")
          .field("recurring", &History::recurring,
                 "How often each issue id came up across the visits, most frequent\nfirst — the "
                 "\"three thermal warnings in two months\" view.");
  return codec;
}

}  // namespace veltrix::mcp::server
