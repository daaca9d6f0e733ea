// Reading stored snapshots and the line history back.

#include <algorithm>

#include "listing.hpp"
#include "veltrix/stores/captures/path_text.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/stores/captures/unreadable.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::stores::captures {

using state::files::kDocumentCap;
using state::files::read_capped;


namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSnapshotSuffix = "-snapshot.json";

}  // namespace

const json::Codec& json_codec(const SavedSnapshot*) {
  static const auto record =
      json::Record<SavedSnapshot>("SavedSnapshot", "One of a unit's stored snapshots.")
          .field("path", &SavedSnapshot::path, path_text(), "The snapshot's file.")
          .field("snapshot", &SavedSnapshot::snapshot, "Which snapshot it is.")
          .field("notes", &SavedSnapshot::notes, "The repair notes written against it, oldest first.");
  return record;
}

// Failing to read the file and failing to decode its JSON both come out as an IoError, so callers
// have one kind of failure to handle. A decoding error keeps only its message.
Result<findings::snapshot::DiagnosticSnapshot, IoError> read_document(const fs::path& path) {
  auto text = read_capped(path, kDocumentCap);
  if (!text) return std::move(text).error();
  auto snapshot = json::read<findings::snapshot::DiagnosticSnapshot>(*text);
  if (!snapshot) return IoError::other(snapshot.error().message());
  return std::move(*snapshot);
}

Result<findings::snapshot::DiagnosticSnapshot, IoError> Captures::read_snapshot(const fs::path& path) {
  return read_document(path);
}

// Opens and decodes each snapshot file of the unit. One that cannot be read is noted and left out,
// so a single bad file does not hide the rest.
std::vector<SavedSnapshot> Captures::snapshots(const rdm::Uid& uid) const {
  const std::vector<fs::path> files = entries_ending(unit_folder(uid), kSnapshotSuffix);
  // Without snapshots there is nothing to attach notes to, so the notes are not read at all.
  if (files.empty()) return {};
  const std::vector<SavedNote> unit_notes = notes(uid);
  struct Entry {
    SavedSnapshot saved;
    std::optional<OrderKey> key;
  };
  std::vector<Entry> entries;
  for (const fs::path& path : files) {
    auto snapshot = read_document(path);
    if (!snapshot) {
      note_unreadable(path, snapshot.error());
      continue;
    }
    Entry e{{path, findings::compare::SnapshotRef::of(*snapshot), {}}, order_key(path)};
    // The match is on the exact millisecond. Two snapshots with the same time both get the note,
    // and the notes keep the order in which notes() gave them.
    for (const SavedNote& n : unit_notes) {
      if (n.note.about_unix_ms == snapshot->taken_at_unix_ms) e.saved.notes.push_back(n.note);
    }
    entries.push_back(std::move(e));
  }
  // Newest first by the time recorded inside the document; the key from the file name only settles
  // ties, larger first. A name without a key compares below one with a key and so comes last among
  // equals, and the stable sort keeps listing order for what is still tied.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.saved.snapshot.taken_at_unix_ms != b.saved.snapshot.taken_at_unix_ms)
      return a.saved.snapshot.taken_at_unix_ms > b.saved.snapshot.taken_at_unix_ms;
    return a.key > b.key;
  });
  std::vector<SavedSnapshot> out;
  out.reserve(entries.size());
  for (Entry& e : entries) out.push_back(std::move(e.saved));
  return out;
}

// Goes by file names alone and opens nothing, so the file it picks need not be one that can be
// read.
std::optional<fs::path> Captures::latest_snapshot_file(const rdm::Uid& uid) const {
  const std::vector<fs::path> files = entries_ending(unit_folder(uid), kSnapshotSuffix);
  const fs::path* newest = nullptr;
  std::optional<OrderKey> newest_key;
  for (const fs::path& path : files) {
    auto key = order_key(path);
    // An empty key compares below any real one, so a file without a key can only replace another
    // without a key.
    if (newest == nullptr || key >= newest_key) {  // a tie goes to the one listed later
      newest = &path;
      newest_key = std::move(key);
    }
  }
  if (newest == nullptr) return std::nullopt;
  return *newest;
}

// Only the newest file is tried. If it cannot be read the answer is nullopt, the same as for a
// unit without snapshots.
std::optional<findings::snapshot::DiagnosticSnapshot> Captures::latest_snapshot(const rdm::Uid& uid) const {
  const std::optional<fs::path> newest = latest_snapshot_file(uid);
  if (!newest) return std::nullopt;
  auto snapshot = read_document(*newest);
  if (!snapshot) return std::nullopt;
  return std::move(*snapshot);
}

// Looks at names only and stops at the first match. A folder that is missing or cannot be listed
// counts as not seen.
bool Captures::seen(const rdm::Uid& uid) const {
  std::error_code ec;
  fs::directory_iterator it(unit_folder(uid), ec);
  if (ec) return false;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return false;
    // Only the ASCII ending counts, so a name need not be valid UTF-8.
    const std::string name = it->path().filename().string();
    if (name.ends_with(kSnapshotSuffix) || name.ends_with("-monitor.jsonl")) return true;
  }
  return false;
}

std::optional<LineRecord> Captures::last_line_before(std::optional<rdm::PortAddress> universe,
                                                     std::uint64_t before_unix_ms) const {
  // Picks the files by ending: universe 3 looks for "-discovery.u3.json", no universe for
  // "-discovery.json".
  const std::string ending =
      universe ? "-discovery.u" + std::to_string(universe->value()) + ".json" : "-discovery.json";
  struct Entry {
    fs::path path;
    std::optional<OrderKey> key;
  };
  std::vector<Entry> entries;
  for (fs::path& path : entries_ending(root_ / "line", ending)) {
    // The key has to be taken before the path is moved into the entry.
    auto key = order_key(path);
    entries.push_back({std::move(path), std::move(key)});
  }
  // Newest name first; names without a key last.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.key > b.key; });
  // The names only set the order of trying; the record's own universe and time decide. The time
  // must be strictly earlier, so a record made at before_unix_ms itself does not count. Unreadable
  // files are passed over.
  for (const Entry& e : entries) {
    auto text = read_capped(e.path, kDocumentCap);
    if (!text) continue;
    auto record = json::read<LineRecord>(*text);
    if (!record) continue;
    if (record->universe == universe && record->at_unix_ms < before_unix_ms) return std::move(*record);
  }
  return std::nullopt;
}

}  // namespace veltrix::stores::captures
