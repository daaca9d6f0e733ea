/*
 * Holds what the reading tools take and give back, built from saved captures without the line. A
 * handler receives a decoded parameter record, looks up the captures its text refers to and fills
 * a list or report. `history` gathers the most: it nests visits, sessions, loads, notes and walks
 * of one unit, and reuses the session rows of `list_sessions`. Issue comes from the scan records,
 * so findings have one shape across the tools.
 */
#pragma once
// The records of the reading tools `list_snapshots`, `list_sessions`,
// `read_snapshot`, `session_summary`, `compare` and `history`.
//
// Each record is declared once with the JSON toolkit (descriptions are the
// texts assistants read in the tool schemas).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/compare/comparison.hpp"
#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/tasks/load/load_outcome.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/mcp/server/scan_records.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::server {

struct CompareParams {
  std::string a;
  std::optional<std::string> b;
};

struct HistoryParams {
  // Read by parse_uid, which trims white space and takes either letter case, so " 7ff0:00000010 "
  // names the same unit as "7FF0:00000010".
  std::string uid;
};

struct ListSessionsParams {
  std::optional<std::string> uid;
};

struct ListSnapshotsParams {
  // Text that is no UID makes the whole call an error; it does not give an empty list, which would
  // read as a unit without snapshots.
  std::optional<std::string> uid;
};

struct ReadSnapshotParams {
  std::string snapshot;
};

struct SessionSummaryParams {
  std::string session;
};

struct SnapshotListing {
  std::string path;
  std::string uri;
  std::string uid;
  std::optional<std::string> manufacturer;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  std::optional<std::string> software_version;
  // Milliseconds need 64 bits: a 32-bit count would wrap after about 49.7 days.
  std::uint64_t taken_at_unix_ms = 0;
  std::string taken_at;
  findings::assess::Severity rollup{};
  // Only the number of issues, whereas Visit::issues carries the issues themselves.
  std::size_t issues = 0;
};

// The tool's answer is also written row by row by list_snapshots_result, which has to give the
// same text as this record. A field added here must be added there too.
struct SnapshotList {
  std::vector<SnapshotListing> snapshots;
};

struct SessionListing {
  std::string path;
  std::string uri;
  std::string uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  std::uint64_t started_at_unix_ms = 0;
  std::string started_at;
  double duration_s = 0;
  std::size_t polls = 0;
  std::size_t events = 0;
  // None is not the same as an ok severity, so the two must not be merged when the row is shown.
  std::optional<findings::assess::Severity> worst;
};

struct SessionList {
  std::vector<SessionListing> sessions;
};

struct SessionReport {
  std::string path;
  std::string uid;
  findings::assess::Severity baseline_rollup{};
  bool complete = false;
  tasks::monitor::SessionSummary summary{};
};

struct NoteEntry {
  std::uint64_t written_at_unix_ms = 0;
  std::string written_at;
  std::string text;
  // The optional keeps a note without a complaint apart from one whose list of symptoms is empty.
  std::optional<std::vector<findings::symptom::Symptom>> complaint;
};

struct WalkEntry {
  std::uint64_t finished_at_unix_ms = 0;
  std::string finished_at;
  std::string summary;
  std::vector<tasks::walk::WalkedChannel> channels;
};

struct LoadEntry {
  std::string path;
  std::string uri;
  std::uint64_t ended_at_unix_ms = 0;
  std::string ended_at;
  std::uint8_t level = 0;
  double held_s = 0;
  tasks::load::LoadOutcome outcome{};
  std::string summary;
};

struct Recurring {
  std::string id;
  findings::assess::Severity severity{};
  std::size_t visits = 0;
  std::string text;
};

struct Visit {
  std::string path;
  std::string uri;
  std::uint64_t taken_at_unix_ms = 0;
  std::string taken_at;
  findings::assess::Severity rollup{};
  std::optional<std::string> software_version;
  std::optional<std::uint32_t> device_hours;
  // None means no figure, while 0 is a real reading, such as that of a counter reset with a new
  // lamp.
  std::optional<std::uint32_t> lamp_hours;
  std::optional<knowledge::lifetime::Lifetime> lifetime;
  std::vector<Issue> issues;
  std::vector<Issue> active_status;
  // Optional because the earliest visit has nothing before it: three visits allow at most two
  // comparisons.
  std::optional<findings::compare::Comparison> since_previous;
  std::vector<NoteEntry> notes;
  std::vector<WalkEntry> walks;
};

struct History {
  std::string uid;
  std::optional<std::string> model;
  std::vector<Visit> visits;
  // Made by the same session_listing as the rows of `list_sessions`, so a change to that row shows
  // in both tools.
  std::vector<SessionListing> sessions;
  std::vector<NoteEntry> notes;
  std::vector<WalkEntry> walks;
  std::vector<LoadEntry> loads;
  std::vector<Recurring> recurring;
};

const json::Codec& json_codec(const CompareParams*);
const json::Codec& json_codec(const HistoryParams*);
const json::Codec& json_codec(const ListSessionsParams*);
const json::Codec& json_codec(const ListSnapshotsParams*);
const json::Codec& json_codec(const ReadSnapshotParams*);
const json::Codec& json_codec(const SessionSummaryParams*);
const json::Codec& json_codec(const SnapshotListing*);
const json::Codec& json_codec(const SnapshotList*);
const json::Codec& json_codec(const SessionListing*);
const json::Codec& json_codec(const SessionList*);
const json::Codec& json_codec(const SessionReport*);
const json::Codec& json_codec(const NoteEntry*);
const json::Codec& json_codec(const WalkEntry*);
const json::Codec& json_codec(const LoadEntry*);
const json::Codec& json_codec(const Recurring*);
const json::Codec& json_codec(const Visit*);
const json::Codec& json_codec(const History*);

}  // namespace veltrix::mcp::server
