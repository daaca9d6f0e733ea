// Restoring a backup: plan again, prove nothing changed since the technician
// was shown the plan, then add the chosen files, never replacing anything
// and never writing through a symbolic link.
#include "veltrix/stores/backup/restore.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::stores::backup {
namespace {

namespace fs = std::filesystem;

// Deleter for the unique_ptr in write_entry, so that each early return there closes the open zip
// entry.
struct RestoreZipCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Whether the plan made now writes only what the technician was shown.
bool unchanged(const Plan& shown, const Planning& now) {
  if (shown.manifest != now.plan.manifest) return false;
  // The check runs one way. An entry in `shown` that is no longer planned passes, because then
  // less is written than was shown; an entry planned now but absent from `shown`, or listed there
  // with another size or signed flag, refuses the restore.
  for (const Planned& p : now.planned) {
    // The binary search needs `shown.entries` in ascending order of name; in another order it
    // could miss an entry that is there.
    const auto it = std::lower_bound(shown.entries.begin(), shown.entries.end(), p.name,
                                     [](const PlanEntry& e, const std::string& n) { return e.name < n; });
    if (it == shown.entries.end() || it->name != p.name || it->size != p.size || it->is_signed != p.is_signed)
      return false;
  }
  return true;
}

// The folder that holds `name`, opened from the data folder one component at
// a time without following a link, and made where it is missing.
Result<state::atomic::File, IoError> open_parent(int data_fd, const std::string& name) {
  // A duplicate, so that closing or replacing `at` leaves the caller's data folder descriptor open
  // for the next entry.
  state::atomic::File at(::fcntl(data_fd, F_DUPFD_CLOEXEC, 0));
  if (!at.is_open()) return IoError::last();
  std::size_t start = 0;
  // Only the components before a slash are opened: "captures/a/b.bin" opens "captures", then "a",
  // and leaves "b.bin" to the caller. A name without a slash gives the data folder itself.
  for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', start)) {
    const std::string part = name.substr(start, slash - start);
    start = slash + 1;
    int fd = ::openat(at.fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      // EEXIST is accepted because another process may have made the folder since the first
      // openat. The second openat, with the same flags, decides whether what is there is a real
      // folder.
      if (::mkdirat(at.fd(), part.c_str(), 0777) != 0 && errno != EEXIST) return IoError::last();
      fd = ::openat(at.fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) return IoError::last();
    at = state::atomic::File(fd);
  }
  return at;
}

std::string leaf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A path naming `file` in the folder open as `dir`, resolved through the
// descriptor and never through the names above it.
fs::path under(const state::atomic::File& dir, const std::string& file) {
  // With descriptor 7 and "a.bin" this is "/proc/self/fd/7/a.bin". The path holds only in this
  // process and only while `dir` stays open.
  return fs::path("/proc/self/fd") / std::to_string(dir.fd()) / file;
}

// Decides how restore() goes on: Exists leads to a comparison of the bytes, Failed is noted and
// the next entry follows, Stopped ends the whole restore.
enum class EntryOutcome : std::uint8_t { Written, Exists, Failed, Stopped };

// Copies the entry into a part file beside its destination and places it.
EntryOutcome write_entry(const Archive& archive, const Planned& p, const ArchiveEntry& entry,
                    const state::atomic::File& dir, const std::function<bool()>& stop, std::string& error) {
  const fs::path destination = under(dir, leaf(p.name));
  auto part = state::atomic::create_part(destination, /*private_file=*/false);
  if (!part) {  // already-exists here means no free temporary name
    error = part.error().message();
    return EntryOutcome::Failed;
  }
  // Each return after the part file exists goes through here, so its removal is attempted whatever
  // the outcome. A failed removal is ignored, since the outcome is already settled.
  const auto done = [&](EntryOutcome o) {
    std::error_code ec;
    fs::remove(part->path, ec);
    return o;
  };
  std::unique_ptr<zip_file_t, RestoreZipCloser> in(zip_fopen_index(archive.zip(), p.index, 0));
  if (!in) {
    error = zip_strerror(archive.zip());
    return done(EntryOutcome::Failed);
  }
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::uint64_t total = 0;
  std::uint8_t block[8192];
  for (;;) {
    if (stop && stop()) return done(EntryOutcome::Stopped);
    // Asks for at most one byte more than the entry declares, enough to notice an overrun without
    // inflating the rest. With a size of 10000 the first read asks for 8192 and the second for
    // 1809; if all 1809 arrive, the total is 10001 and the entry fails. `total` never exceeds
    // `p.size` at this point, so `room` is at least 1 and a result of 0 means the end.
    const std::uint64_t room = p.size + 1 - total;
    const zip_int64_t n =
        zip_fread(in.get(), block, static_cast<zip_uint64_t>(std::min<std::uint64_t>(sizeof block, room)));
    if (n < 0) {
      error = zip_file_strerror(in.get());
      return done(EntryOutcome::Failed);
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > p.size) {
      error = entry.name + " inflates past the " + std::to_string(p.size) + " bytes it declares";
      return done(EntryOutcome::Failed);
    }
    const std::span<const std::uint8_t> bytes(block, static_cast<std::size_t>(n));
    if (auto w = part->file.write_all(bytes); !w) {
      error = w.error().message();
      return done(EntryOutcome::Failed);
    }
    if (p.sha256) crypto_hash_sha256_update(&state, block, static_cast<unsigned long long>(n));
  }
  // Checked before place_new, so bytes whose digest differs from the planned one never receive the
  // destination name. An entry planned without a digest skips this.
  if (p.sha256) {
    std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256_final(&state, digest.data());
    if (knowledge::library::to_hex(digest) != *p.sha256) {
      error = entry.name + " changed since the backup was read, and the PID library's signature no longer vouches for it";
      return done(EntryOutcome::Failed);
    }
  }
  // Closing first brings out a late write error while the file still has only its part name.
  if (auto c = part->file.close(); !c) {
    error = c.error().message();
    return done(EntryOutcome::Failed);
  }
  auto placed = state::atomic::place_new(part->path, destination);
  if (!placed) {
    // Not a failure yet: restore() compares the bytes and lists the entry under already_here or
    // conflicts.
    if (placed.error().already_exists()) return done(EntryOutcome::Exists);
    error = placed.error().message();
    return done(EntryOutcome::Failed);
  }
  return done(EntryOutcome::Written);
}

}  // namespace

// A failure to open or plan, a changed plan, an unusable data folder or a stop ends the call with
// an error. Trouble with a single entry goes to `failed` and the other entries continue. Files
// placed before a stop are not taken back.
Result<Plan, BackupError> restore(const fs::path& data_dir, const fs::path& archive_path, const Plan& shown,
                                  bool include_unsigned, const std::vector<std::string>& keys,
                                  const std::function<bool()>& stop) {
  // 1-2. Plan again; anything the technician was not shown stops here.
  auto archive = open(archive_path);
  if (!archive) return std::move(archive).error();
  auto planning = plan(*archive, data_dir, keys);
  if (!planning) return std::move(planning).error();
  if (!unchanged(shown, *planning)) return BackupError::changed();

  // 3. Choose.
  Plan out = std::move(planning->plan);
  // `out` keeps the manifest, refusals, already_here and conflicts of the new plan. The fields
  // cleared here described an intention and are refilled with what was really written or left out.
  out.added.clear();
  out.bytes = 0;
  out.unsigned_names.clear();
  out.unsigned_bytes = 0;
  out.entries.clear();
  // Pointers into `planning->planned`, which must stay unchanged until the loop below ends; only
  // `planning->plan` has been moved from.
  std::vector<const Planned*> chosen;
  for (const Planned& p : planning->planned) {
    if (p.is_signed || include_unsigned) {
      chosen.push_back(&p);
    } else {
      out.unsigned_names.push_back(p.name);
      out.unsigned_bytes += p.size;
    }
  }
  // Returns before the data folder is created, so a restore with nothing to write does not make
  // one.
  if (chosen.empty()) return out;

  fs::create_directories(data_dir);  // a failure shows at the open below
  // The data folder itself may be reached through a link; the ban on links begins with the first
  // component below it, in open_parent.
  state::atomic::File data(::open(data_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!data.is_open()) return BackupError::io(IoError::last());

  // 4. Each chosen entry, by name.
  std::unordered_map<std::uint64_t, const ArchiveEntry*> by_index;
  for (const ArchiveEntry& e : archive->entries()) by_index[e.index] = &e;
  // The counts are taken at the moment of the call: a stop after 3 of 10 chosen entries were
  // written reports 3 and 10. Conflicts and failures do not count as written.
  const auto stopped = [&] { return BackupError::restore_stopped(out.added.size(), chosen.size()); };
  for (const Planned* p : chosen) {
    if (stop && stop()) return stopped();
    std::string error;
    EntryOutcome outcome = EntryOutcome::Failed;
    // A folder in the way (a file, or a link swapped in since planning) fails
    // the entry here: nothing is written through it.
    auto dir = open_parent(data.fd(), p->name);
    if (!dir) {
      error = dir.error().message();
    } else {
      outcome = write_entry(*archive, *p, *by_index.at(p->index), *dir, stop, error);
    }
    if (outcome == EntryOutcome::Stopped) return stopped();
    if (outcome == EntryOutcome::Exists) {
      // Something appeared at the destination since planning: compare, never replace.
      auto same = same_bytes(*archive, p->index, dir->fd(), leaf(p->name));
      if (!same) {
        outcome = EntryOutcome::Failed;
        error = same.error().message();
      } else {
        (*same ? out.already_here : out.conflicts).push_back(p->name);
        continue;
      }
    }
    if (outcome == EntryOutcome::Failed) {
      out.failed.push_back({p->name, error});
      continue;
    }
    // Reached only for Written, so `added`, `bytes` and `entries` describe files that were put in
    // place.
    out.added.push_back(p->name);
    out.bytes += p->size;
    out.entries.push_back({p->name, p->size, p->is_signed});
  }

  // 5. Finish.
  std::sort(out.already_here.begin(), out.already_here.end());
  std::sort(out.conflicts.begin(), out.conflicts.end());
  return out;
}

// The pointer parameter only selects the overload and is never read. The codec is built on the
// first call and shared afterwards.
const json::Codec& json_codec(const Failed*) {
  static const auto record = json::Record<Failed>("Failed", "An entry a restore could not write.")
                                 .field("path", &Failed::path, "The restored name.")
                                 .field("error", &Failed::error, "Why it was not written.");
  return record;
}

// The keys "new" and "unsigned" stand for `added` and `unsigned_names`. `entries` has no field, so
// the JSON does not carry the list that unchanged() compares against.
const json::Codec& json_codec(const Plan*) {
  static const auto record =
      json::Record<Plan>("Plan", "What a restore would do, or did.")
          .field("manifest", &Plan::manifest, "The backup's manifest as read.")
          .field("new", &Plan::added, "Entries a restore writes, or wrote.")
          .field("bytes", &Plan::bytes, "Their declared sizes, or the bytes written.")
          .field("unsigned", &Plan::unsigned_names, "Entries restored only when asked for unsigned entries.")
          .field("unsigned_bytes", &Plan::unsigned_bytes, "Their declared sizes.")
          .field("already_here", &Plan::already_here, "Entries whose destination holds the same bytes.")
          .field("conflicts", &Plan::conflicts, "Entries whose destination holds something else.")
          .field("refused", &Plan::refused, "Entries no restore writes, with the reason.")
          .field("failed", &Plan::failed, "Entries whose writing failed.");
  return record;
}

}  // namespace veltrix::stores::backup
