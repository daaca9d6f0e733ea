#pragma once
// What of a unit's history could not be read. The store's listings leave a
// document that does not read out and never touch it (it may be the only
// copy of a visit); each such file is said once per process in the
// application log, naming it and why, and `unreadable_history` lists them
// for the surfaces that must say some history is missing (the repair sheet,
// the compare).
//
//   for (const auto& file : unreadable_history(store, uid)) show(file.path);

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/stores/captures/names.hpp"

namespace veltrix::stores::captures {

class Captures;

struct UnreadableFile {
  std::filesystem::path path;
  std::string why;  // the reader's or the system's message

  friend bool operator==(const UnreadableFile&, const UnreadableFile&) = default;
};

// Says in the log, once per path in this process, that the stored document
// at `path` could not be read and is left as it is:
// "could not read {path}: {why}; it is left as it is".
void note_unreadable(const std::filesystem::path& path, std::string_view why);
void note_unreadable(const std::filesystem::path& path, const IoError& error);

// The unit's snapshots ("-snapshot.json"), notes ("-note.json") and finish
// records ("-finish.json") that do not read as their records, in that order,
// each in listing order; each is noted as above.
std::vector<UnreadableFile> unreadable_history(const Captures& store, const rdm::Uid& uid);
// The same of its notes and finish records alone.
std::vector<UnreadableFile> unreadable_notes_and_finishes(const Captures& store, const rdm::Uid& uid);

// One of a unit's stored snapshots as a single pass over them reads it: the
// snapshot, its file's order key and its place in the listing.
struct ListedSnapshot {
  findings::snapshot::DiagnosticSnapshot snapshot;
  std::optional<OrderKey> key;
  std::size_t listed = 0;
};
// Reads each of the unit's stored snapshots once, in listing order, handing
// each that reads to `take` (which keeps what it needs of it), and returns
// those that do not, in listing order, each noted as above. `take` runs on
// the calling thread; a long history (16 snapshots or more) is read and
// decoded ahead by up to three threads of its own (one fewer than the
// cores), at most four documents each read and not yet taken, so a reader
// of a long history holds a dozen documents at the most.
std::vector<UnreadableFile> each_snapshot(const Captures& store, const rdm::Uid& uid,
                                          const std::function<void(ListedSnapshot)>& take);

}  // namespace veltrix::stores::captures
