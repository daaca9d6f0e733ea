/*
 * Writes a backup archive of the data folder, so that the final name appears only once the archive
 * is complete. write() opens a part file in the target folder, has gather and walk collect the
 * files and the reasons for those left out, and builds the manifest from that. write_archive then
 * stores the manifest and the files, the part file is placed under its archive name, and the
 * ledger records it for later pruning. Whatever the result, the part file is closed and its
 * removal attempted before write() returns.
 */
#include "veltrix/stores/backup/write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "veltrix/state/applog/install.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/stores/backup/ledger.hpp"
#include "veltrix/stores/backup/names.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/state/running/stale_parts.hpp"
#include "veltrix/json/json.hpp"
#include "zip_writer.hpp"

namespace veltrix::stores::backup {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kBlock = 8192;

IoError io_of(const std::error_code& ec) { return IoError::from_errno(ec.value()); }

// Gives a file name as valid UTF-8. U8_NEXT moves `i` past one character and sets `c` negative for
// malformed bytes, which become U+FFFD: the bytes 61 FF 62 turn into "a", U+FFFD, "b". Two
// different names on disk can therefore give the same text.
std::string as_text(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(data, i, length, c);
    if (c < 0) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(bytes, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    }
  }
  return out;
}

// Names that match are dropped without a line in `skipped`, unlike the other files left out. This
// also hides the part file being written.
bool passed_over(std::string_view name) { return name.starts_with(".") || name.ends_with(".part"); }

// The listed names count only directly in the data folder; a folder "logs" inside "captures" is
// still walked.
bool passed_over_at_top(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kCaches = {"logs", "running", "gdtf-share", "mcp-server.json",
                                                              kLedgerName};
  return passed_over(name) || std::find(kCaches.begin(), kCaches.end(), name) != kCaches.end();
}

// `avoid` must already be resolved, as only the child's path is resolved here. Links never get
// this far, because the type must be a directory.
bool is_avoided(const Child& child, fs::file_type type, const std::optional<fs::path>& avoid) {
  if (!avoid || type != fs::file_type::directory) return false;
  std::error_code ec;
  const fs::path resolved = fs::canonical(child.path, ec);
  return !ec && resolved == *avoid;
}

// Anything but the first two names counts as gdtf, so callers may pass only the three folder names
// that gather walks.
std::uint64_t& counter(Counts& counts, std::string_view part) {
  if (part == "captures") return counts.captures;
  if (part == "manufacturer-pids") return counts.manufacturer_pids;
  return counts.gdtf;
}

// Collects one top-level folder and its subfolders. `part` stays the top-level name all the way
// down, while `prefix` grows into the entry name. An unreadable folder or file status ends the
// whole walk, so a backup is not written with an unreported gap.
Status<IoError> walk(const fs::path& folder, const std::string& prefix, std::string_view part,
                     const std::optional<fs::path>& avoid, Gathered& out) {
  auto children = sorted_children(folder);
  if (!children) return std::move(children).error();
  for (const Child& child : *children) {
    if (passed_over(child.name)) continue;
    const std::string entry = prefix + "/" + child.name;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(child.path, ec);
    if (ec) return io_of(ec);
    const fs::file_type type = status.type();
    auto skip = [&](Reason reason) { out.skipped.push_back(Skipped{escaped(entry), reason}); };
    // Links are tested first and not followed, so the walk cannot leave the data folder through
    // one or run in a circle.
    if (type == fs::file_type::symlink) {
      skip(Reason::Link);
    } else if (backup_order(child.name) || is_avoided(child, type, avoid)) {
      skip(Reason::Backup);
    } else if (part == "gdtf" && !(type == fs::file_type::regular && child.name.ends_with(".gdtf"))) {
      // Only .gdtf files directly in "gdtf" are taken; a subfolder there is reported and not
      // entered.
      skip(Reason::Unknown);
    } else if (type == fs::file_type::directory) {
      if (auto s = walk(child.path, entry, part, avoid, out); !s) return s;
    } else if (type == fs::file_type::regular && restorable(restored_name(entry))) {
      const std::uintmax_t size = fs::file_size(child.path, ec);
      if (ec) return io_of(ec);
      // A file no restore would take back is reported as left out, not stored.
      if (size > entry_cap(entry)) {
        skip(Reason::TooLarge);
        continue;
      }
      out.files.push_back(Gathered::File{entry, child.path});
      ++counter(out.counts, part);
    } else {
      skip(Reason::Unknown);
    }
  }
  return Unit{};
}

// The archive being written, under a part name that names this process
// (".veltrix-{pid}-{n}.part", private), beside the first free archive name
// of the stamp. The parts that gone processes left in the folder (a backup
// cut off by a kill) are removed first.
struct OpenPart {
  // Free when chosen, but not reserved: another process can take the name before place_new, which
  // then reports it as already there.
  fs::path archive;
  fs::path part;
  state::atomic::File file;
};

Result<OpenPart, BackupError> open_part(const fs::path& folder, const std::string& stamp) {
  (void)state::running::remove_stale_parts(folder);
  // Tries the numbers from 1 upward for the same stamp, so a second backup with the stamp of an
  // existing first one gets number 2.
  for (std::uint32_t n = 1;; ++n) {
    const std::string name = archive_name(stamp, n);
    fs::path archive = folder / name;
    // "<name>.part" is where an earlier version of the program wrote it:
    // one still writing there would place its archive under that name.
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still marks the name as
    // taken.
    if (fs::exists(fs::symlink_status(archive, ec)) || fs::exists(fs::symlink_status(folder / (name + ".part"), ec)))
      continue;
    auto part = state::atomic::create_part(archive, true);
    if (!part) return BackupError::io(std::move(part).error());
    return OpenPart{std::move(archive), std::move(part->path), std::move(part->file)};
  }
}

// Copies until the end of the file as it is now, whatever size gather saw. A file removed since
// then fails to open and ends the backup with an error.
Status<BackupError> copy_into(ZipWriter& zip, const fs::path& source, const std::function<bool()>& stop) {
  state::atomic::File in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.is_open()) return BackupError::io(IoError::last());
  std::array<std::uint8_t, kBlock> block{};
  while (true) {
    // Asked before each block of up to 8192 bytes, so a large file does not delay a stop.
    if (stop && stop()) return BackupError::stopped();
    const ssize_t n = ::read(in.fd(), block.data(), block.size());
    if (n < 0) {
      // A read interrupted by a signal has delivered nothing and is simply repeated.
      if (errno == EINTR) continue;
      return BackupError::io(IoError::last());
    }
    if (n == 0) return Unit{};
    if (auto s = zip.write({block.data(), static_cast<std::size_t>(n)}); !s) return s;
  }
}

Status<BackupError> write_archive(state::atomic::File& file, const Manifest& manifest, const Gathered& gathered,
                                  const std::function<bool()>& stop) {
  ZipWriter zip(file.fd());
  // The manifest goes in first, so its counts and skipped list must be final before the first file
  // is copied.
  const std::string text = json::write_pretty(manifest);
  if (auto s = zip.begin("backup.json"); !s) return s;
  if (auto s = zip.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}); !s) return s;
  if (auto s = zip.end(); !s) return s;
  for (const Gathered::File& f : gathered.files) {
    if (stop && stop()) return BackupError::stopped();
    if (auto s = zip.begin(f.entry); !s) return s;
    if (auto s = copy_into(zip, f.source, stop); !s) return s;
    if (auto s = zip.end(); !s) return s;
  }
  if (auto s = zip.finish(); !s) return s;
  // The contents are flushed and the file closed before write() places it; otherwise a crash could
  // leave an archive name with incomplete data behind it.
  if (auto s = file.sync(); !s) return BackupError::io(s.error());
  if (auto s = file.close(); !s) return BackupError::io(s.error());
  return Unit{};
}

// Stores the resolved path, the form that prune compares with. If resolving or saving fails the
// backup still counts, but prune will not delete that archive later, as it is not listed.
void record_in_ledger(const fs::path& data_dir, const fs::path& archive) {
  std::error_code ec;
  const fs::path resolved = fs::canonical(archive, ec);
  if (ec) return;
  Ledger ledger = Ledger::read(data_dir);
  for (const std::string& recorded : ledger.written) {
    if (fs::path(recorded) == resolved) return;
  }
  ledger.written.push_back(resolved.string());
  (void)Ledger::save(ledger.written, data_dir);  // the archive stands whether or not it is recorded
}

}  // namespace

// Directory order is arbitrary, so the children are sorted by text. Names whose malformed bytes
// became the same text are ordered by their raw path, which keeps the result repeatable.
Result<std::vector<Child>, IoError> sorted_children(const fs::path& folder) {
  std::vector<Child> children;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return io_of(ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    children.push_back(Child{as_text(it->path().filename().string()), it->path()});
  }
  // A failed increment ends the loop like a normal end, so the error has to be checked afterwards;
  // otherwise a partial list would pass as complete.
  if (ec) return io_of(ec);
  std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
    if (a.name != b.name) return a.name < b.name;
    return a.path.native() < b.path.native();
  });
  return children;
}

Result<Gathered, IoError> gather(const fs::path& data_dir, const std::optional<fs::path>& avoid) {
  Gathered out;
  auto children = sorted_children(data_dir);
  if (!children) {
    // A data folder that does not exist yet counts as empty, and the backup then holds only its
    // manifest.
    if (children.error().not_found()) return out;
    return std::move(children).error();
  }
  for (const Child& child : *children) {
    if (passed_over_at_top(child.name)) continue;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(child.path, ec);
    if (ec) return io_of(ec);
    const fs::file_type type = status.type();
    auto skip = [&](Reason reason) { out.skipped.push_back(Skipped{escaped(child.name), reason}); };
    if (type == fs::file_type::symlink) {
      skip(Reason::Link);
    } else if (child.name == "credentials") {
      // Never stored, but listed in `skipped`, so the manifest shows that the credentials were
      // left out.
      skip(Reason::Credentials);
    } else if (backup_order(child.name) || is_avoided(child, type, avoid)) {
      skip(Reason::Backup);
    } else if (type == fs::file_type::directory &&
               (child.name == "captures" || child.name == "manufacturer-pids" || child.name == "gdtf")) {
      // The child's name serves as both the entry prefix and the part under which its files are
      // counted.
      if (auto s = walk(child.path, child.name, child.name, avoid, out); !s) return std::move(s).error();
    } else {
      skip(Reason::Unknown);
    }
  }
  return out;
}

Result<Written, BackupError> write(const fs::path& data_dir, const fs::path& folder,
                                   const std::optional<nlohmann::json>& settings, std::uint64_t now_unix_ms,
                                   const std::function<bool()>& stop) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return BackupError::io(io_of(ec));
  auto opened = open_part(folder, state::files::stamp(now_unix_ms));
  if (!opened) return std::move(opened).error();
  OpenPart part = std::move(opened).value();

  // The lambda gathers every way out after the part file exists, so the cleanup below runs for
  // success, error and stop alike.
  auto result = [&]() -> Result<Written, BackupError> {
    std::optional<fs::path> avoid;
    std::error_code resolve_error;
    const fs::path resolved_folder = fs::canonical(folder, resolve_error);
    if (!resolve_error) {
      std::error_code data_error;
      const fs::path resolved_data = fs::canonical(data_dir, data_error);
      // Keeps a backup folder that lies inside the data folder out of its own archive. If both are
      // the same folder nothing is set, and earlier archives there are recognised by name.
      if (data_error || resolved_data != resolved_folder) avoid = resolved_folder;
    }
    auto gathered = gather(data_dir, avoid);
    if (!gathered) return BackupError::io(gathered.error());
    // Sorting folder by folder is not the order of full names: "a" comes before "a.txt", but
    // "a.txt" comes before "a/b" because "." sorts before "/".
    std::stable_sort(gathered->files.begin(), gathered->files.end(),
                     [](const Gathered::File& a, const Gathered::File& b) { return a.entry < b.entry; });
    // The manifest takes one entry, so the files alone must stay below the limit; the error
    // reports the total with the manifest.
    if (gathered->files.size() >= kMaxEntries) return BackupError::too_many(gathered->files.size() + 1);

    Manifest manifest;
    manifest.format = kFormat;
    manifest.app_version = std::string(state::applog::program_version());
    manifest.created_unix_ms = now_unix_ms;
    manifest.platform = kPlatform;
    manifest.counts = gathered->counts;
    manifest.skipped = std::move(gathered->skipped);
    if (settings) manifest.settings = clean_settings(*settings);

    if (auto s = write_archive(part.file, manifest, *gathered, stop); !s) return std::move(s).error();
    // The last chance to stop: once place_new succeeds, the archive exists and the backup counts
    // as written.
    if (stop && stop()) return BackupError::stopped();
    if (auto placed = state::atomic::place_new(part.part, part.archive); !placed) {
      if (placed.error().already_exists()) return BackupError::already_there(part.archive.string());
      return BackupError::io(placed.error());
    }
    return Written{part.archive.string(), std::move(manifest)};
  }();

  part.file = state::atomic::File();
  std::error_code ignored;
  fs::remove(part.part, ignored);
  // Only a placed archive is recorded, and after the cleanup, so a failed backup leaves no line in
  // the ledger.
  if (result) record_in_ledger(data_dir, part.archive);
  return result;
}

}  // namespace veltrix::stores::backup
