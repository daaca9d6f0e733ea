/*
 * Finds the files of a unit's history that cannot be read or decoded, and logs a warning for each
 * path. Snapshots are checked by one scan, notes and finish records by another, and the full
 * listing joins the two in that order. A bad file does not end a scan: it is added to the result
 * with its reason and the next one is read.
 */
#include "veltrix/stores/captures/unreadable.hpp"

#include <iterator>
#include <mutex>
#include <set>

#include "listing.hpp"
#include "read_ahead.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/stores/captures/captures.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTarget = "veltrix::stores::captures";

}  // namespace

// Warns once per path for the life of the process. A later call for the same path stays silent
// even when the reason differs.
void note_unreadable(const fs::path& path, std::string_view why) {
  static std::mutex lock;
  static std::set<fs::path> said;
  {
    // The insert both tests and marks the path, so two threads that meet the same file give one
    // warning. The lock is let go before logging.
    std::lock_guard held(lock);
    if (!said.insert(path).second) return;
  }
  core::log::warn(kTarget, "could not read " + core::utf8::to_valid(path.native()) + ": " + std::string(why) +
                               "; it is left as it is");
}

void note_unreadable(const fs::path& path, const IoError& error) { note_unreadable(path, error.message()); }

std::vector<UnreadableFile> unreadable_history(const Captures& store, const rdm::Uid& uid) {
  // The snapshots are still all read and decoded; the empty callback merely drops the good ones.
  std::vector<UnreadableFile> out = each_snapshot(store, uid, [](ListedSnapshot) {});
  std::vector<UnreadableFile> rest = unreadable_notes_and_finishes(store, uid);
  out.insert(out.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return out;
}

// Calls take on the caller's thread, in listing order. The index passed along is the place in the
// whole listing, so it can have gaps: of three files with the second unreadable, take sees 0 and
// 2.
std::vector<UnreadableFile> each_snapshot(const Captures& store, const rdm::Uid& uid,
                                          const std::function<void(ListedSnapshot)>& take) {
  std::vector<UnreadableFile> out;
  // The reader threads use this list by reference. It is declared before the read-ahead so that it
  // outlives it, and must not change while they run.
  const std::vector<fs::path> files = entries_ending(store.unit_folder(uid), "-snapshot.json");
  // A long history is read and decoded by a few threads ahead of this one,
  // which takes the documents in listing order: decoding 10,000 snapshots
  // took a second on the line's thread.
  ReadAhead<Result<findings::snapshot::DiagnosticSnapshot, IoError>> ahead(
      files.size(), [&files](std::size_t at) { return read_document(files[at]); },
      ReadAhead<Result<findings::snapshot::DiagnosticSnapshot, IoError>>::readers_for(files.size()));
  for (std::size_t at = 0; at < files.size(); ++at) {
    auto read = ahead.take(at);
    if (!read) {
      note_unreadable(files[at], read.error().message());
      out.push_back({files[at], read.error().message()});
      continue;
    }
    take(ListedSnapshot{std::move(*read), order_key(files[at]), at});
  }
  return out;
}

std::vector<UnreadableFile> unreadable_notes_and_finishes(const Captures& store, const rdm::Uid& uid) {
  std::vector<UnreadableFile> out;
  const fs::path folder = store.unit_folder(uid);
  auto add = [&](const fs::path& path, std::string why) {
    note_unreadable(path, why);
    out.push_back({path, std::move(why)});
  };
  for (const fs::path& path : entries_ending(folder, "-note.json"))
    if (auto read = Captures::read_note(path); !read) add(path, read.error().message());
  for (const fs::path& path : entries_ending(folder, "-finish.json")) {
    auto text = state::files::read_capped(path, state::files::kDocumentCap);
    if (!text) {
      add(path, text.error().message());
      continue;
    }
    if (auto record = json::read<findings::finish::FinishRecord>(*text); !record)
      add(path, record.error().message());
  }
  return out;
}

}  // namespace veltrix::stores::captures
