// The tools that read saved snapshots: list_snapshots and read_snapshot, and
// the two steps the other reading tools share (snapshots_of,
// resolve_snapshot).

#include <functional>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/mcp/captures/reading_stop.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/issues.hpp"

namespace veltrix::mcp::server {

namespace snapshot = findings::snapshot;

namespace {

// Why a capture of another kind is not a snapshot.
std::string not_a_snapshot(const captures::Capture& c) {
  // The caller has already ruled out a DiagnosticSnapshot, so none of these tests looks for one.
  // The last return is a fall-through: a kind not tested above it is described as a manufacturer
  // PID table, so a newly added kind of capture needs its own branch before that line.
  const captures::Kind& k = *c.kind;
  if (k.is_session()) return c.name + ": a monitor session, not a snapshot \u2014 use session_summary";
  if (k.get_if<stores::captures::RepairNote>())
    return c.name + ": a repair note, not a snapshot \u2014 `history` shows it under its visit";
  if (k.get_if<tasks::walk::WalkRecord>())
    return c.name + ": a channel walk, not a snapshot \u2014 `history` shows it under its visit";
  if (k.get_if<tasks::load::LoadReport>())
    return c.name + ": a load run, not a snapshot \u2014 `history` lists it";
  if (k.get_if<tasks::template_::SettingsTemplate>())
    return c.name + ": a settings template, not a snapshot \u2014 `templates` lists those";
  return c.name + ": a manufacturer PID table, not a snapshot";
}

}  // namespace

std::vector<captures::Loaded<snapshot::DiagnosticSnapshot>> BenchServer::snapshots_of(
    const rdm::Uid& uid) const {
  // A bench without a store gives an empty list, not an error; callers turn emptiness into their
  // own message.
  if (!setup_.store) return {};
  return snapshots_of(uid, setup_.store->snapshots());
}

// Keeps the order of `all`, which callers rely on: the front element is taken as the unit's newest
// snapshot, and compare reads the first two as newest and next newest. `all` may hold captures of
// other kinds, as when history passes its whole listing.
std::vector<captures::Loaded<snapshot::DiagnosticSnapshot>> BenchServer::snapshots_of(
    const rdm::Uid& uid, const std::vector<captures::Listed>& all) const {
  std::vector<captures::Loaded<snapshot::DiagnosticSnapshot>> out;
  if (!setup_.store) return out;
  // Each read whole as it is now: one that is no longer this unit's
  // snapshot is passed over.
  for (const captures::Listed& listed : all) {
    // The digest is tested first so that files of other units are not read. A capture of another
    // kind has no digest here and is skipped before its uid is looked at.
    if (!listed.kept->snapshot || listed.kept->snapshot->uid != uid) continue;
    captures::ReadingStop::check();
    auto whole = setup_.store->whole_snapshot(listed);
    if (whole && whole->record->uid == uid) out.push_back(std::move(*whole));
  }
  return out;
}

// Takes either a UID or the name of a capture. The UID reading is tried first, with surrounding
// white space trimmed for that test, so text that parses as a UID is not looked up as a name even
// when the unit has no snapshot.
Result<captures::Loaded<snapshot::DiagnosticSnapshot>, std::string> BenchServer::resolve_snapshot(
    std::string_view reference) const {
  if (auto uid = rdm::Uid::parse(core::utf8::trim_white_space(reference))) {
    auto found = snapshots_of(*uid);
    if (found.empty()) return err(uid->to_string() + ": no snapshot on disk");
    // The listing is newest first, so a UID stands for the unit's latest snapshot that could still
    // be read.
    return std::move(found.front());
  }
  std::optional<captures::Capture> capture;
  if (setup_.store) capture = setup_.store->open(reference);
  if (!capture)
    return err(not_a_capture(reference));
  // A capture that opens but is of another kind gets a message naming that kind and the tool that
  // serves it, unlike a reference that opens nothing.
  const auto* s = capture->kind->get_if<snapshot::DiagnosticSnapshot>();
  if (!s) return err(not_a_snapshot(*capture));
  // This shared_ptr shares ownership with capture->kind but points at the snapshot inside it, so
  // the record stays alive as long as the result does, without a copy. It has to be built before
  // the next line moves the capture away.
  auto record = std::shared_ptr<const snapshot::DiagnosticSnapshot>(capture->kind, s);
  return captures::Loaded<snapshot::DiagnosticSnapshot>{std::move(*capture), std::move(record)};
}

std::string not_a_capture(std::string_view reference) {
  return std::string(reference) +
         ": not a capture in the captures folder \u2014 name one as `list_snapshots` or "
         "`list_sessions` gives it, or pass a UID";
}

// Returns the refusal text, or nullopt when the listing ran through. The UID is parsed before the
// store is looked at, so a malformed one is refused even on a bench without a store, and a refusal
// comes before the first row is handed out.
std::optional<std::string> BenchServer::each_snapshot_listing(
    const ListSnapshotsParams& params, const std::function<void(SnapshotListing&&)>& row) const {
  std::optional<rdm::Uid> filter;
  if (params.uid) {
    auto uid = parse_uid(*params.uid);
    if (!uid) return uid.error();
    filter = *uid;
  }
  if (!setup_.store) return std::nullopt;
  // Each row is made from the digest the store keeps of the snapshot; no
  // record is read.
  for (const captures::Listed& listed : setup_.store->snapshots()) {
    // The digest is dereferenced untested, which holds as long as the store's snapshots() lists
    // nothing but snapshots; the mixed listing from all() could not be used here.
    const captures::SnapshotDigest& s = *listed.kept->snapshot;
    if (filter && s.uid != *filter) continue;
    captures::ReadingStop::check();
    SnapshotListing listing;
    listing.path = listed.name;
    listing.uri = captures::uri_of(listed.name);
    listing.uid = s.uid.to_string();
    listing.manufacturer = s.manufacturer;
    listing.model = s.model;
    listing.device_label = s.device_label;
    listing.software_version = s.software_version;
    listing.taken_at_unix_ms = s.taken_at_unix_ms;
    listing.taken_at = state::files::iso8601(s.taken_at_unix_ms);
    listing.rollup = s.rollup;
    listing.issues = s.issues;
    row(std::move(listing));
  }
  return std::nullopt;
}

// Collects the rows as values. list_snapshots_result answers the same question from the same rows,
// but as finished text.
Result<SnapshotList, std::string> BenchServer::list_snapshots(const ListSnapshotsParams& params) const {
  SnapshotList list;
  if (auto refused = each_snapshot_listing(
          params, [&](SnapshotListing&& row) { list.snapshots.push_back(std::move(row)); }))
    return err(std::move(*refused));
  return list;
}

Result<std::string, protocol::RpcError> BenchServer::list_snapshots_result(
    const ListSnapshotsParams& params) const {
  // Each row as a value of its own (keys in byte order, as they are in the
  // value of the whole list) and at once as text; only the text grows.
  std::string text = R"({"snapshots":[)";
  // The row callback has no way to end the listing, so the first row that cannot be serialized is
  // remembered here and the rows after it return at once.
  std::optional<json::Error> unwritable;
  auto refused = each_snapshot_listing(params, [&](SnapshotListing&& row) {
    if (unwritable) return;
    auto value = json::to_value_checked(row);
    if (!value) {
      unwritable = value.error();
      return;
    }
    // The last character tells whether a row came before: it is '[' just after the opening text
    // and the row's closing brace later. Two rows give {"snapshots":[{...},{...}]}, no rows give
    // {"snapshots":[]}.
    if (text.back() != '[') text += ',';
    text += json::write(*value);
  });
  // The two failures leave by different ways: a refused UID is answered through tool_error, a row
  // that would not serialize becomes the RpcError. In both cases the partly built text is dropped.
  if (refused) return tool_error(*refused);
  if (unwritable) return err(serializing_error(*unwritable));
  text += "]}";
  return tool_result_text(text);
}

Result<snapshot::DiagnosticSnapshot, std::string> BenchServer::read_snapshot(
    const ReadSnapshotParams& params) const {
  auto found = resolve_snapshot(params.snapshot);
  if (!found) return err(found.error());
  // The record is shared and const, so the capping yields a separate snapshot and leaves the
  // loaded one as it was read.
  return found->record->with_urls_capped(captures::kUrlLimit, setup_.locale);
}

}  // namespace veltrix::mcp::server
