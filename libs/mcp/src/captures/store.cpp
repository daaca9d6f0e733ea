/*
 * Finds capture files under the configured folders, reads them on demand and remembers the outcome
 * by path and file stamp. Listings walk the folders and go through keep, which needs only what the
 * cache holds; opening one capture goes through admit or by_name and then load, which needs the
 * whole record. Both end in read, the one place that parses a file and fills the cache. The caches
 * are shared between threads under mutex_, which is not held while a file is parsed.
 */
#include "veltrix/mcp/captures/store.hpp"

#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "veltrix/core/utf8.hpp"
#include "veltrix/mcp/captures/reading_stop.hpp"
#include "veltrix/state/files/plain_file.hpp"

namespace veltrix::mcp::captures {

namespace fs = std::filesystem;

namespace {

// A walk past this many files gives back to the system what its names took
// once they are gone: a listing runs on whichever thread brought its call,
// and each thread's arena would otherwise keep the room of the largest walk
// it made, whether or not the files were captures.
constexpr std::size_t kTrimAfter = 4096;

// The key of a refused file: a hash of its path's text. Two paths that
// share one cost a read again at most, unless a capture shares the key of
// a refused file and its exact stamp (size and time to the nanosecond).
std::uint64_t path_key(std::string_view path) { return std::hash<std::string_view>{}(path); }

bool hidden(std::string_view name) {
  return !name.empty() && name.front() == '.';
}

bool skipped_folder(std::string_view name) {
  return hidden(name) || name == "target" || name == "node_modules";
}

// The text after the file name's last dot ("" without one), as the walk
// and admission compare it: exactly "json" or "jsonl".
bool capture_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A dot at the front starts a hidden name, not an extension, so ".json" has none.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ext = name.substr(dot + 1);
  return ext == "json" || ext == "jsonl";
}

// The last plain component of a folder as given: none when the path ends
// in a root or a parent reference.
std::optional<fs::path> last_plain(const fs::path& folder) {
  std::optional<fs::path> last;
  for (const fs::path& c : folder) {
    if (c.empty() || c == ".") continue;
    // A parent reference cancels what came before: "/a/b/.." yields nothing rather than "a", since
    // the text alone does not settle the folder's real name.
    if (c == ".." || c == folder.root_name() || c == folder.root_directory())
      last.reset();
    else
      last = c;
  }
  return last;
}

// One label per folder, in the same order, since labels are looked up by folder index. A single
// folder gets an empty label, so its names carry no prefix. Otherwise labels must be unique:
// "/a/data" and "/b/data" become "data" and "data-2".
std::vector<std::string> labels_of(const std::vector<fs::path>& folders) {
  std::vector<std::string> labels;
  if (folders.size() == 1) return {""};
  for (const fs::path& folder : folders) {
    std::string base;
    if (auto last = last_plain(folder)) base = core::utf8::to_valid(last->native());
    if (base.empty()) base = "captures";
    std::string label = base;
    for (int n = 2; std::find(labels.begin(), labels.end(), label) != labels.end(); ++n)
      label = base + "-" + std::to_string(n);
    labels.push_back(label);
  }
  return labels;
}

// What the store keeps of a capture loaded whole.
std::shared_ptr<const Kept> kept_of(const std::shared_ptr<const Kind>& kind) {
  // Exactly one of the two members is set: a digest for a snapshot, the record itself for any
  // other kind. Kept::time and load rely on this.
  if (!kind) return nullptr;
  auto kept = std::make_shared<Kept>();
  if (const auto* s = kind->get_if<findings::snapshot::DiagnosticSnapshot>())
    kept->snapshot = digest_of(*s);
  else
    kept->whole = kind;
  return kept;
}

// Newest first; equal times by name; undated (PID tables) last, by name.
bool newer(const Listed& a, const Listed& b) {
  const auto ta = a.kept->time();
  const auto tb = b.kept->time();
  if (ta && tb && *ta != *tb) return *ta > *tb;
  if (ta.has_value() != tb.has_value()) return ta.has_value();
  return a.name < b.name;
}

}  // namespace

std::optional<Stamp> regular_stamp(const fs::path& path) {
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link is refused even when it points to a
  // regular file.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  Stamp stamp;
  stamp.len = static_cast<std::uint64_t>(st.st_size);
  stamp.modified = Stamp::Time{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return stamp;
}

// Null stands for every failure alike: wrong extension, unreadable file or text that no record
// type accepts. The extension picks the parser: "jsonl" is a journal, "json" a single document.
std::shared_ptr<const Kind> parse_file(const fs::path& path) {
  const std::string name = path.filename().native();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return nullptr;
  const std::string_view ext = std::string_view(name).substr(dot + 1);
  if (!core::utf8::is_valid(ext) || (ext != "json" && ext != "jsonl")) return nullptr;
  // A journal is checked for UTF-8 line by line (parse_session), so that a
  // writer cut off inside a character spoils only its torn last line.
  auto text = ext == "jsonl" ? state::files::read_capped_bytes(path, kCaptureCap)
                             : state::files::read_capped(path, kCaptureCap);
  if (!text) return nullptr;
  if (ext == "jsonl") {
    auto session = parse_session(*text);
    if (!session) return nullptr;
    return std::make_shared<const Kind>(Kind{std::move(*session)});
  }
  auto kind = parse_document(*text);
  if (!kind) return nullptr;
  return std::make_shared<const Kind>(std::move(*kind));
}

std::optional<std::uint64_t> Kept::time() const {
  if (snapshot) return snapshot->taken_at_unix_ms;
  // Without a digest, whole is set, as kept_of leaves it.
  return whole->time();
}

// Appends matching files in directory order, which is arbitrary, so callers sort. A folder that
// cannot be opened adds nothing. Symbolic links are neither files nor folders here and are passed
// over, which also keeps the walk from looping.
void walk(const fs::path& folder, int depth, std::vector<fs::path>& out) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path path = folder / entry->d_name;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      // Filesystems that give no type: ask the entry itself, never its target.
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) continue;
      type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_LNK;
    }
    if (type == DT_REG) {
      if (!hidden(name) && capture_extension(name)) out.push_back(path);
    } else if (type == DT_DIR) {
      // With the root at depth 0, the deepest folder read is at depth 4, so a file has at most
      // four folders above it. admit_in holds the same limit as five path parts; change both
      // together.
      if (depth <= 3 && !skipped_folder(name)) walk(path, depth + 1, out);
    }
  }
  ::closedir(dir);
}

// labels_ is computed from folders_, and members are initialized in the order the class declares
// them, so folders_ must be declared first.
Store::Store(std::vector<fs::path> folders, BeforeRead before_read)
    : folders_(std::move(folders)), labels_(labels_of(folders_)), before_read_(std::move(before_read)) {}

std::string Store::name_in(std::size_t index, const fs::path& relative) const {
  std::string name = labels_[index];
  for (const fs::path& c : relative) {
    // With the label "data-2" and the relative path "june/a.json" the name is
    // "data-2/june/a.json".
    if (c.empty()) continue;
    if (!name.empty()) name += '/';
    name += core::utf8::to_valid(c.native());
  }
  return name;
}

std::vector<std::pair<std::string, std::string>> Store::found() const {
  std::set<fs::path> seen;
  std::vector<std::pair<std::string, std::string>> found;
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    std::error_code ec;
    const fs::path folder = fs::canonical(folders_[i], ec);
    // A folder that is missing now is skipped, and the others keep their index and so their label.
    if (ec) continue;
    std::vector<fs::path> files;
    walk(folder, 0, files);
    std::sort(files.begin(), files.end());
    for (fs::path& file : files) {
      // Only another folder can reach a file again.
      if (folders_.size() > 1 && !seen.insert(file).second) continue;
      fs::path relative = file.lexically_relative(folder);
      if (relative.empty()) relative = file;
      found.emplace_back(file.native(), name_in(i, relative));
    }
  }
  return found;
}

std::size_t Store::count_files() const {
  // The inner block frees the names before the trim below, which can only return memory already
  // freed.
  std::size_t count = 0;
  {
    const auto files = found();
    count = files.size();
  }
  if (count >= kTrimAfter) ::malloc_trim(0);
  return count;
}

std::vector<Listed> Store::all() const {
  auto files = found();
  {
    // The views point into the strings of files, so nothing may be moved out of files until this
    // block ends.
    std::vector<std::string_view> seen;
    seen.reserve(files.size());
    for (const auto& file : files) seen.push_back(file.first);
    std::sort(seen.begin(), seen.end());
    auto found_now = [&](std::string_view path) {
      return std::binary_search(seen.begin(), seen.end(), path);
    };
    std::vector<std::uint64_t> keys;
    keys.reserve(files.size());
    for (const auto& file : files) keys.push_back(path_key(file.first));
    std::sort(keys.begin(), keys.end());
    std::lock_guard lock(mutex_);
    // Drops what is remembered of files that the walk no longer finds, so the caches do not grow
    // with deleted captures.
    std::erase_if(cache_, [&](const auto& entry) { return !found_now(entry.first); });
    std::erase_if(refused_, [&](const auto& entry) {
      return !std::binary_search(keys.begin(), keys.end(), entry.first);
    });
    std::erase_if(recent_, [&](const Recent& r) { return !found_now(r.path); });
  }
  std::vector<Listed> listed;
  for (auto& [path, name] : files) {
    // A call the server stops ends here, between two files.
    ReadingStop::check();
    // The path is copied here because it is moved into the listing afterwards; a file that yields
    // no capture is left out.
    auto kept = keep(fs::path(path));
    if (kept) listed.push_back({std::move(path), std::move(name), std::move(kept)});
  }
  std::stable_sort(listed.begin(), listed.end(), newer);
  listed_.store(true, std::memory_order_release);
  const std::size_t walked = files.size();
  // The names must be gone before the trim; clear alone would keep the vector's own buffer.
  files.clear();
  files.shrink_to_fit();
  if (walked >= kTrimAfter) ::malloc_trim(0);
  return listed;
}

std::vector<Listed> Store::snapshots() const {
  auto listed = all();
  std::erase_if(listed, [](const Listed& l) { return !l.kept->snapshot; });
  return listed;
}

// Reads the file anew if needed, since a listing carries only the digest. Empty when the file has
// since vanished or no longer holds a snapshot.
std::optional<Loaded<findings::snapshot::DiagnosticSnapshot>> Store::whole_snapshot(
    const Listed& listed) const {
  auto kind = load(fs::path(listed.path));
  const auto* s = kind ? kind->get_if<findings::snapshot::DiagnosticSnapshot>() : nullptr;
  if (!s) return std::nullopt;
  // This pointer aims at the snapshot inside the variant but shares ownership of the whole Kind,
  // so the record lives as long as either pointer.
  auto record = std::shared_ptr<const findings::snapshot::DiagnosticSnapshot>(kind, s);
  return Loaded<findings::snapshot::DiagnosticSnapshot>{
      Capture{fs::path(listed.path), listed.name, std::move(kind)}, std::move(record)};
}

std::vector<Loaded<tasks::template_::SettingsTemplate>> Store::templates() const {
  std::vector<Loaded<tasks::template_::SettingsTemplate>> out;
  // The kept record is already whole for templates, so none is loaded a second time.
  for (Listed& l : all())
    if (const auto* t = l.kept->get_if<tasks::template_::SettingsTemplate>())
      out.push_back({Capture{fs::path(std::move(l.path)), std::move(l.name), l.kept->whole},
                     std::shared_ptr<const tasks::template_::SettingsTemplate>(l.kept->whole, t)});
  return out;
}

// Gives the digest or record for a listing, and null for a file that is no capture. An unchanged
// stamp answers from memory, for refused files too, so a repeated listing costs one lstat per
// known file.
std::shared_ptr<const Kept> Store::keep(const fs::path& path) const {
  const auto stamp = regular_stamp(path);
  if (!stamp || stamp->len > kCaptureCap) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(path.native()); it != cache_.end() && it->second.stamp == *stamp)
      return it->second.kept;
    if (auto it = refused_.find(path_key(path.native())); it != refused_.end() && it->second == *stamp)
      return nullptr;
  }
  // The whole record goes once its digest is made.
  return read(path, *stamp).kept;
}

// Like keep, but returns the full record. Other kinds come straight from the cache; a snapshot is
// cached only as a digest, so it comes from recent_ or is parsed again.
std::shared_ptr<const Kind> Store::load(const fs::path& path) const {
  const auto stamp = regular_stamp(path);
  if (!stamp || stamp->len > kCaptureCap) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(path.native()); it != cache_.end() && it->second.stamp == *stamp) {
      if (!it->second.kept) return nullptr;
      if (it->second.kept->whole) return it->second.kept->whole;
      auto r = std::find_if(recent_.begin(), recent_.end(),
                            [&](const Recent& r) { return r.path == path.native() && r.stamp == *stamp; });
      if (r != recent_.end()) {
        // Moves the hit to the front and shifts the ones before it back by one, so the last entry
        // is the one used longest ago.
        std::rotate(recent_.begin(), r, r + 1);
        return recent_.front().kind;
      }
    }
    if (auto it = refused_.find(path_key(path.native())); it != refused_.end() && it->second == *stamp)
      return nullptr;
  }
  auto kind = read(path, *stamp).kind;
  if (kind && kind->get_if<findings::snapshot::DiagnosticSnapshot>()) {
    std::lock_guard lock(mutex_);
    // Removes an older copy of the same path first, so recent_ holds a path at most once.
    std::erase_if(recent_, [&](const Recent& r) { return r.path == path.native(); });
    recent_.insert(recent_.begin(), Recent{path.native(), *stamp, kind});
    if (recent_.size() > kRecentWhole) recent_.pop_back();
  }
  return kind;
}

// The stamp was taken before the read. If the file changes in between, its new stamp will not
// match the stored one and the next call reads it again.
Store::Read Store::read(const fs::path& path, const Stamp& stamp) const {
  if (before_read_) before_read_(path);
  auto kind = parse_file(path);
  auto kept = kept_of(kind);
  const std::uint64_t key = path_key(path.native());
  // Locked only after parsing, so two threads may parse one file at once; the second to arrive
  // finds the entry and returns the first one's kept object.
  std::lock_guard lock(mutex_);
  auto found = cache_.find(path.native());
  // A file read again at the stamp it was kept at keeps what was kept.
  if (found != cache_.end() && found->second.stamp == stamp) return {std::move(kind), found->second.kept};
  // A path sits in the cache or among the refused, not both, so each branch clears the other side.
  if (!kept) {
    if (found != cache_.end()) cache_.erase(found);
    refused_.insert_or_assign(key, stamp);
    return {std::move(kind), nullptr};
  }
  refused_.erase(key);
  if (found != cache_.end())
    found->second = Entry{stamp, kept};
  else
    cache_.emplace(path.native(), Entry{stamp, kept});
  return {std::move(kind), kept};
}

// Applies the walk's rules to one path, so that what can be opened matches what a listing can
// show. The path must already be canonical, or the comparison with the canonical folder would mean
// nothing.
std::optional<Admission> Store::admit_in(std::size_t index, const fs::path& canonical) const {
  std::error_code ec;
  const fs::path folder = fs::canonical(folders_[index], ec);
  if (ec) return std::nullopt;
  const fs::path relative = canonical.lexically_relative(folder);
  std::vector<std::string> parts;
  for (const fs::path& c : relative) {
    // A ".." part means the file lies outside this folder, and "." means it is the folder itself.
    if (c.empty() || c == "." || c == ".." || !core::utf8::is_valid(c.native()))
      return std::nullopt;
    parts.push_back(c.native());
  }
  // Five parts are four folders and the file name.
  if (parts.empty() || parts.size() > 5) return std::nullopt;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    if (skipped_folder(parts[i])) return std::nullopt;
  if (hidden(parts.back()) || !capture_extension(parts.back())) return std::nullopt;
  return Admission{canonical, name_in(index, relative)};
}

std::optional<Admission> Store::admit(const fs::path& path) const {
  // Refused by spelling before canonical touches the filesystem.
  if (is_remote_or_device(path)) return std::nullopt;
  std::error_code ec;
  // Resolves symbolic links, so a link is judged by where its target lies, and a path that does
  // not exist is refused.
  const fs::path canonical = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  for (std::size_t i = 0; i < folders_.size(); ++i)
    if (auto admitted = admit_in(i, canonical)) return admitted;
  return std::nullopt;
}

// Resolves a name as name_in writes it. With one folder the whole name is relative to it; with
// several, the first part is the label, so "data-2/june/a.json" looks for "june/a.json" in the
// folder labelled "data-2". The result still goes through admit.
std::optional<Admission> Store::by_name(std::string_view name) const {
  const fs::path path(name);
  if (is_remote_or_device(path) || path.has_root_path() || name.empty()) return std::nullopt;
  std::vector<fs::path> parts;
  bool first = true;
  for (const fs::path& c : path) {
    // A leading "." marks a path and not a name; open then tries it against the working folder.
    if (c == "." && first) return std::nullopt;
    first = false;
    if (c.empty() || c == ".") continue;
    if (c == "..") return std::nullopt;
    parts.push_back(c);
  }
  if (parts.empty() || folders_.empty()) return std::nullopt;
  auto joined = [&](const fs::path& folder, std::size_t from) {
    fs::path p = folder;
    for (std::size_t i = from; i < parts.size(); ++i) p /= parts[i];
    return p;
  };
  if (folders_.size() == 1) return admit(joined(folders_[0], 0));
  const std::string& label = parts[0].native();
  if (!core::utf8::is_valid(label)) return std::nullopt;
  for (std::size_t i = 0; i < folders_.size(); ++i)
    if (labels_[i] == label) return admit(joined(folders_[i], 1));
  return std::nullopt;
}

// Accepts a captures URI, a file URI, an absolute path, a name or a relative path. Each form must
// pass admit before anything is loaded, and a failure at any step gives the same empty result.
std::optional<Capture> Store::open(std::string_view reference) const {
  std::optional<Admission> admitted;
  if (reference.starts_with(kCapturesUri)) {
    auto name = percent_decode(reference.substr(kCapturesUri.size()));
    if (!name) return std::nullopt;
    admitted = by_name(*name);
  } else if (reference.starts_with("file:")) {
    auto path = path_from_uri(reference);
    if (!path) return std::nullopt;
    admitted = admit(*path);
  } else {
    const fs::path path(reference);
    if (is_remote_or_device(path)) return std::nullopt;
    if (path.is_absolute()) {
      admitted = admit(path);
    } else {
      // A name wins over a file of the same spelling in the working folder.
      admitted = by_name(reference);
      if (!admitted) admitted = admit(path);  // against the working folder
    }
  }
  if (!admitted) return std::nullopt;
  auto kind = load(admitted->path);
  if (!kind) return std::nullopt;
  return Capture{std::move(admitted->path), std::move(admitted->name), std::move(kind)};
}

// Answers from the path alone, without reading the file, so a name does not prove that its content
// parses.
std::optional<std::string> Store::capture_name(const fs::path& file) const {
  auto admitted = admit(file);
  if (!admitted) return std::nullopt;
  return std::move(admitted->name);
}

}  // namespace veltrix::mcp::captures
