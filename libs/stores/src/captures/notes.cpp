// Repair notes: writing, reading, listing and deleting a unit's notes.

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "veltrix/stores/captures/unreadable.hpp"
#include "veltrix/rdm/wire/exchange.hpp"
#include "listing.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::stores::captures {

using state::files::invalid_input;
using state::files::kDocumentCap;
using state::files::read_capped;


namespace fs = std::filesystem;

namespace {

// Must match what file_new() produces for the kind "note" and extension "json", or saved notes
// would not be listed or deleted.
constexpr std::string_view kNoteSuffix = "-note.json";

// Whether `inner` is `outer` or lies inside it, component by component.
bool within(const fs::path& inner, const fs::path& outer) {
  // Comparing whole components keeps /a/bc from counting as inside /a/b, which a plain text prefix
  // would allow. Equal paths count as inside.
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

}  // namespace

Result<fs::path, IoError> Captures::add_note_with(const rdm::Uid& uid,
                                                  std::optional<std::uint64_t> about_unix_ms,
                                                  std::string_view text,
                                                  std::optional<std::vector<findings::symptom::Symptom>> symptoms) const {
  const std::string_view trimmed = core::utf8::trim_white_space(text);
  // A note without text is accepted once a symptom list is given, even an empty one, because the
  // test is for the list's presence.
  if (trimmed.empty() && !symptoms) return invalid_input("empty note");
  if (trimmed.size() > kNoteMaxBytes) {
    return invalid_input("a note can be at most " + std::to_string(kNoteMaxBytes) +
                         " bytes; this one is " + std::to_string(trimmed.size()));
  }
  if (symptoms) {
    // unique() removes only neighbouring duplicates, so the list is sorted first: B, A, B becomes
    // A, B.
    std::sort(symptoms->begin(), symptoms->end());
    symptoms->erase(std::unique(symptoms->begin(), symptoms->end()), symptoms->end());
  }
  // The write time is read once and serves both the document and the file name.
  const RepairNote note{uid, about_unix_ms, rdm::wire::unix_ms(), std::string(trimmed), std::move(symptoms)};
  std::string doc = json::write_pretty(note);
  doc += '\n';
  return file_new(unit_folder(uid), note.written_at_unix_ms, "note", "json", doc);
}

Result<fs::path, IoError> Captures::add_note(const rdm::Uid& uid, std::optional<std::uint64_t> about_unix_ms,
                                             std::string_view text) const {
  return add_note_with(uid, about_unix_ms, text, std::nullopt);
}

Result<RepairNote, IoError> Captures::read_note(const fs::path& path) {
  auto text = read_capped(path, kDocumentCap);
  if (!text) return std::move(text).error();
  auto note = json::read<RepairNote>(*text);
  // A decoding failure becomes an IoError, so callers handle a damaged note like one that cannot
  // be read.
  if (!note) return IoError::other(note.error().message());
  return std::move(*note);
}

std::vector<SavedNote> Captures::notes(const rdm::Uid& uid) const {
  struct Entry {
    SavedNote saved;
    std::optional<OrderKey> key;
  };
  std::vector<Entry> entries;
  for (fs::path& path : entries_ending(unit_folder(uid), kNoteSuffix)) {
    auto note = read_note(path);
    // One bad file is reported and left out, so it does not hide the unit's other notes.
    if (!note) {
      note_unreadable(path, note.error());
      continue;
    }
    // The key has to be taken before the path is moved into the entry on the next line.
    auto key = order_key(path);
    entries.push_back({{std::move(path), std::move(*note)}, std::move(key)});
  }
  // Orders notes by the time inside the document, then by the stamp and number of the file name. A
  // name without a valid key, such as "S-x-note.json", comes first among notes of the same time,
  // and full ties keep the listing order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.saved.note.written_at_unix_ms != b.saved.note.written_at_unix_ms)
      return a.saved.note.written_at_unix_ms < b.saved.note.written_at_unix_ms;
    return a.key < b.key;
  });
  std::vector<SavedNote> out;
  out.reserve(entries.size());
  for (Entry& e : entries) out.push_back(std::move(e.saved));
  return out;
}

Status<IoError> Captures::delete_note(const fs::path& path) const {
  const auto refuse = [&] { return invalid_input(path.string() + ": not a note in " + root_.string()); };
  const std::string name = path.filename().string();
  if (!core::utf8::is_valid(name) || !name.ends_with(kNoteSuffix)) return refuse();
  std::error_code ec;
  // Only the parent folder is resolved, not the file itself, so a link named like a note is still
  // seen as the link. Resolving removes ".." and links from the folder, which the component
  // comparison in within() depends on; a folder that does not exist is refused.
  const fs::path folder = fs::canonical(path.parent_path(), ec);
  if (ec) return refuse();
  // The root is resolved as well, because a root reached through a link would otherwise not match
  // the resolved folder.
  const fs::path root = fs::canonical(root_, ec);
  if (ec || !within(folder, root)) return refuse();
  // unlink: a symbolic link named like a note goes itself, never its target.
  if (::unlink(path.c_str()) != 0) return IoError::last();
  return Unit{};
}

}  // namespace veltrix::stores::captures
