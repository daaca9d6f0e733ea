// Planning a restore: what each entry of an archive would become in the data
// folder, read without writing anything.
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/stores/backup/capped.hpp"
#include "veltrix/stores/backup/names.hpp"
#include "veltrix/stores/backup/restore.hpp"
#include "veltrix/state/files/windows_device_name.hpp"
#include "veltrix/knowledge/library/manifest.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::stores::backup {
namespace {

namespace fs = std::filesystem;

// entry_sha256 refuses a total that reaches its limit, so the one extra byte lets content of
// exactly kEntryCap bytes still be hashed.
constexpr std::uint64_t kHashLimit = kEntryCap + 1;
constexpr std::size_t kProseCap = 7623;

struct PlanZipCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using PlanZipFile = std::unique_ptr<zip_file_t, PlanZipCloser>;

// Empty parts are kept, and unsafe() relies on it: "/a" splits into "" and "a", which is how an
// absolute path shows up.
std::vector<std::string_view> name_components(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// NFC, full lower case, NFC again: the name a case-insensitive disk keeps.
std::string folded(std::string_view name) {
  // Normalizing again after lower-casing matters because a case change can leave a sequence that
  // is no longer composed. If ICU has no normalizer, the name is still lower-cased.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
  if (U_SUCCESS(status)) u = nfc->normalize(u, status);
  u.toLower(icu::Locale::getRoot());
  if (U_SUCCESS(status)) u = nfc->normalize(u, status);
  std::string out;
  u.toUTF8String(out);
  return out;
}

// True for a name that must not be joined to the data folder. A colon or backslash has meaning in
// a Windows path, and a zero would cut the name short when it is passed as a C string.
bool unsafe(std::string_view name) {
  if (name.empty()) return true;
  for (std::size_t at = 0; at < name.size();) {
    const core::utf8::Decoded d = core::utf8::decode(name, at);
    if (!d.well_formed() || d.code == 0 || d.code == ':' || d.code == '\\' ||
        rdm::pid::text::is_layout_control(d.code))
      return true;
    at += d.size;
  }
  for (std::string_view c : name_components(name)) {
    // Windows drops a trailing space or dot, so "a." would land on "a". The empty part covers a
    // leading, doubled or trailing slash.
    if (c.empty() || c == "." || c == ".." || c.back() == ' ' || c.back() == '.' ||
        state::files::windows_device_name(c))
      return true;
  }
  return false;
}

// Link leads to a refusal and Blocked to a conflict, so the two stay apart.
enum class Parents : std::uint8_t { Clear, Link, Blocked };

// Walks from the data folder down to the folder that would hold the file; the last part is left to
// the caller. lstat is needed because stat would follow a link and hide it.
Parents walk_parents(const fs::path& data_dir, std::string_view name) {
  const auto parts = name_components(name);
  fs::path at = data_dir;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    at /= std::string(parts[i]);
    struct stat st {};
    // Once a folder is missing, nothing can exist below it, so the walk ends as Clear. Other
    // failures, such as a folder that may not be searched, count as Blocked.
    if (::lstat(at.c_str(), &st) != 0) return errno == ENOENT ? Parents::Clear : Parents::Blocked;
    if (S_ISLNK(st.st_mode)) return Parents::Link;
    if (!S_ISDIR(st.st_mode)) return Parents::Blocked;
  }
  return Parents::Clear;
}

// The SHA-256 of the entry's content, read through `limit` bytes; none on a
// read error or a longer content.
std::optional<std::string> entry_sha256(const Archive& archive, std::uint64_t index, std::uint64_t limit) {
  PlanZipFile file(zip_fopen_index(archive.zip(), index, 0));
  if (!file) return std::nullopt;
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::uint64_t total = 0;
  unsigned char block[8192];
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), block, sizeof block);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    // Counts the bytes as they inflate, not the size the directory declares, and stops before
    // hashing the block that reaches the limit.
    if (total >= limit) return std::nullopt;
    crypto_hash_sha256_update(&state, block, static_cast<unsigned long long>(n));
  }
  std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest;
  crypto_hash_sha256_final(&state, digest.data());
  return knowledge::library::to_hex(digest);
}

// The vouched digests by restored name; empty when the library vouches for nothing.
Result<std::map<std::string, std::string>, BackupError> vouched_digests(
    const Archive& archive, const std::map<std::string, std::vector<std::size_t>>& groups,
    const std::vector<std::string>& keys) {
  // Stays empty when the manifest or signature is absent, stored twice, too long, not verified or
  // too old. That is no error: the library files are then planned as unsigned. Only a zip that
  // cannot be read fails the call.
  std::map<std::string, std::string> out;
  const auto vouched = [&](const std::string& name) -> std::optional<std::uint64_t> {
    const auto g = groups.find("manufacturer-pids/" + name);
    // With two entries of one name it is unclear which would be restored, so neither may vouch.
    if (g == groups.end() || g->second.size() != 1) return std::nullopt;
    return archive.entries()[g->second.front()].index;
  };
  const auto manifest_index = vouched("manifest.json");
  const auto signature_index = vouched("manifest.json.sig");
  if (!manifest_index || !signature_index) return out;
  auto manifest = capped(archive.zip(), *manifest_index);
  if (!manifest) return std::move(manifest).error();
  auto signature = capped(archive.zip(), *signature_index);
  if (!signature) return std::move(signature).error();
  if (!*manifest || !*signature) return out;
  // The signature is checked over the raw bytes before they are parsed, so nothing in the manifest
  // is acted on until it has been verified.
  if (!knowledge::library::verify_manifest(**manifest, **signature, keys)) return out;
  if (!core::utf8::is_valid(**manifest)) return out;
  auto parsed = knowledge::library::Manifest::parse(**manifest, "manifest.json");
  if (!parsed) return out;
  // A valid signature is not enough: a manifest below this version vouches for nothing, while one
  // equal to it does.
  if (parsed->version < knowledge::library::Version{kVouchingDate, kVouchingSerial}) return out;
  // These two get the digest of the very bytes just verified, so that they too can come out as
  // signed.
  out["manufacturer-pids/manifest.json"] = knowledge::library::sha256(**manifest);
  out["manufacturer-pids/manifest.json.sig"] = knowledge::library::sha256(**signature);
  for (const auto& [name, digest] : parsed->files) out["manufacturer-pids/" + name] = digest;
  // The keys use the models folder, the form restored_name gives, so an entry stored under the old
  // profiles folder still finds its digest.
  for (const auto& [path, digest] : parsed->models) out["manufacturer-pids/models/" + path] = digest;
  return out;
}

// The manifest, from the one "backup.json".
Result<Manifest, BackupError> read_manifest(const Archive& archive,
                                            const std::map<std::string, std::vector<std::size_t>>& groups) {
  const auto g = groups.find("backup.json");
  if (g == groups.end() || g->second.empty()) return BackupError::not_backup("no backup.json in it");
  if (g->second.size() > 1) return BackupError::not_backup("more than one backup.json in it");
  const ArchiveEntry& e = archive.entries()[g->second.front()];
  // A quick answer from the declared size; capped() below counts the real bytes as well.
  if (e.size > kManifestMaxBytes) return BackupError::not_backup("backup.json is over 1 MiB");
  auto bytes = capped(archive.zip(), e.index);
  if (!bytes) return std::move(bytes).error();
  if (!*bytes) return BackupError::not_backup("backup.json is over 1 MiB");
  const std::string& text = **bytes;
  // One parsed document: its syntax errors name their place; a newer format
  // is told before the rest is read, whatever the rest holds.
  const auto doc = json::parse(text);
  if (!doc) return BackupError::not_backup("backup.json: " + escaped(doc.error().message()));
  const nlohmann::json* format = nullptr;
  if (doc->is_object() && doc->contains("format")) format = &(*doc)["format"];
  // In an array the first element is taken as the format, which is also the first field the
  // manifest's codec lists.
  if (doc->is_array() && !doc->empty()) format = &(*doc)[0];
  if (format && format->is_number_unsigned() && format->get<std::uint64_t>() > kFormat) {
    const std::uint64_t f = format->get<std::uint64_t>();
    // Clamped because the error holds 32 bits: 5000000000 is told as 4294967295, where a plain
    // cast would give 705032704.
    return BackupError::newer(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(f, std::numeric_limits<std::uint32_t>::max())));
  }
  // The manifest's own faults (a member missing, repeated or of the wrong
  // kind) are told without a place, as a read of the parsed document tells
  // them; it is read from the text so that a member given twice is seen.
  auto manifest = json::read<Manifest>(text);
  if (!manifest)
    return BackupError::not_backup("backup.json: " + escaped(manifest.error().sentence()));
  // These strings come from the archive and are shown to a person, so they are passed through
  // read_back_prose with a cap before anyone sees them.
  manifest->app_version = rdm::pid::text::read_back_prose(manifest->app_version, kProseCap);
  manifest->platform = rdm::pid::text::read_back_prose(manifest->platform, kProseCap);
  if (manifest->settings) manifest->settings = clean_settings(*manifest->settings);
  return std::move(*manifest);
}

}  // namespace

std::vector<std::string> library_keys() { return {std::string(knowledge::library::kManifestKey)}; }

// Compares an entry with a file on disk, block by block, and stops at the first difference. False
// means that both sides were read and differ; a failure on either side is an error. An absolute
// path makes openat ignore dir_fd.
Result<bool, IoError> same_bytes(const Archive& archive, std::uint64_t index, int dir_fd,
                                 const fs::path& path) {
  // O_NOFOLLOW makes the open fail if the last part of the path is a link, and O_NONBLOCK keeps it
  // from waiting on a pipe that has no writer.
  state::atomic::File file(::openat(dir_fd, path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!file.is_open()) return IoError::last();
  PlanZipFile entry(zip_fopen_index(archive.zip(), index, 0));
  if (!entry) return IoError::with_message(EIO, zip_strerror(archive.zip()));
  char ours[8192], theirs[8192];
  for (;;) {
    // Fill both blocks as far as each side goes.
    std::size_t a = 0, b = 0;
    // Either side may return fewer bytes than asked for. Without filling the blocks, 8192 bytes
    // from the zip against 4096 from the file would look like a difference in equal content.
    while (a < sizeof ours) {
      const zip_int64_t n = zip_fread(entry.get(), ours + a, sizeof ours - a);
      if (n < 0) return IoError::with_message(EIO, zip_file_strerror(entry.get()));
      if (n == 0) break;
      a += static_cast<std::size_t>(n);
    }
    while (b < sizeof theirs) {
      const ssize_t n = ::read(file.fd(), theirs + b, sizeof theirs - b);
      if (n < 0) {
        if (errno == EINTR) continue;
        return IoError::last();
      }
      if (n == 0) break;
      b += static_cast<std::size_t>(n);
    }
    // The lengths are compared first, so memcmp sees only bytes that were filled on both sides.
    if (a != b || std::memcmp(ours, theirs, a) != 0) return false;
    // A block that is not full means both sides ended here. Content of exactly 8192 bytes takes
    // one more round, with both counts at 0.
    if (a < sizeof ours) return true;
  }
}

// Sorts the entries into planned, refused, already here and conflicting, and writes nothing. The
// checks in step 6 run in a fixed order and the first that applies decides, so moving one changes
// the reason reported. A failure to read the manifest, or to compare a file already on disk, ends
// the whole plan.
Result<Planning, BackupError> plan(const Archive& archive, const fs::path& data_dir,
                                   const std::vector<std::string>& keys) {
  // 1. Entries grouped by restored name, in archive order.
  std::map<std::string, std::vector<std::size_t>> groups;
  // Runs parallel to the archive's entries; the slot of a folder entry stays empty and is skipped
  // again in step 6.
  std::vector<std::string> restored(archive.entries().size());
  for (std::size_t i = 0; i < archive.entries().size(); ++i) {
    const ArchiveEntry& e = archive.entries()[i];
    if (e.folder) continue;
    restored[i] = restored_name(e.name);
    groups[restored[i]].push_back(i);
  }

  // 2. The manifest.
  Planning out;
  auto manifest = read_manifest(archive, groups);
  if (!manifest) return std::move(manifest).error();
  out.plan.manifest = std::move(*manifest);

  // 3. What the signed library vouches for.
  auto digests = vouched_digests(archive, groups, keys);
  if (!digests) return std::move(digests).error();

  // 4. Names that are also folders of other names.
  std::set<std::string> folders;
  for (const auto& [name, _] : groups) {
    // "captures/a/b.json" adds "captures" and "captures/a". An entry stored as a file under one of
    // these names is refused later, since a disk cannot hold both.
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
      folders.insert(name.substr(0, slash));
  }

  // 5. Names a case-insensitive disk would merge.
  std::map<std::string, std::size_t> fold_counts;
  std::map<std::string, std::string> fold_of;
  for (const auto& [name, _] : groups) {
    fold_of[name] = folded(name);
    // Group names are unique, so a count above 1 means different spellings, such as "A.json" and
    // "a.json", and not one name stored twice.
    ++fold_counts[fold_of[name]];
  }

  // 6. Each entry.
  const auto refuse = [&](const std::string& name, Reason reason) {
    out.plan.refused.push_back({escaped(name), reason});
  };
  for (std::size_t i = 0; i < archive.entries().size(); ++i) {
    const ArchiveEntry& e = archive.entries()[i];
    if (e.folder) continue;
    const std::string& name = restored[i];
    // Already read in step 2, which also made sure there is exactly one.
    if (name == "backup.json") continue;
    const std::vector<std::size_t>& group = groups[name];
    if (group.size() > 1) {
      // Reported at the first entry of the group, so a name stored three times gives one refusal.
      // Spellings that merely fold together are refused below under their own names.
      if (group.front() == i) refuse(name, Reason::Duplicate);
      continue;
    }
    if (fold_counts[fold_of[name]] > 1) {
      refuse(name, Reason::Duplicate);
      continue;
    }
    // Must come before walk_parents and the lstat below: joined to the data folder, a name with
    // ".." or a leading slash would lead out of it.
    if (unsafe(name)) {
      refuse(name, Reason::UnsafePath);
      continue;
    }
    // Comes before restorable(), which would turn these away too, but as Unknown.
    if (name_components(name).front() == "credentials") {
      refuse(name, Reason::Credentials);
      continue;
    }
    if (!restorable(name) || folders.contains(name)) {
      refuse(name, Reason::Unknown);
      continue;
    }
    const Parents parents = walk_parents(data_dir, name);
    if (parents == Parents::Link || e.link) {
      refuse(name, Reason::Link);
      continue;
    }
    // Tested before Blocked, so an oversized entry is reported as refused even when its parent
    // folder is in the way.
    if (e.size > entry_cap(name)) {
      refuse(name, Reason::TooLarge);
      continue;
    }
    if (parents == Parents::Blocked) {
      out.plan.conflicts.push_back(name);
      continue;
    }
    const fs::path destination = data_dir / name;
    struct stat st {};
    if (::lstat(destination.c_str(), &st) != 0) {
      // Only a missing file leaves the place free. If the disk gives another error, what is there
      // cannot be told, so the entry becomes a conflict.
      if (errno != ENOENT) {
        out.plan.conflicts.push_back(name);
        continue;
      }
      Planned p{name, std::nullopt, e.index, e.size, false};
      if (name.starts_with("manufacturer-pids/")) {
        const auto d = digests->find(name);
        // An entry that could not be read has no digest, which never equals a string, so it stays
        // unsigned and the plan goes on.
        if (d != digests->end() && entry_sha256(archive, e.index, kHashLimit) == d->second) {
          p.sha256 = d->second;
          p.is_signed = true;
        }
      } else {
        // Captures and GDTF files have no digest to check, so they count as signed, except for
        // templates, which are listed with the unsigned names.
        p.is_signed = !is_template(name);
      }
      out.planned.push_back(std::move(p));
    } else if (S_ISREG(st.st_mode)) {
      auto same = same_bytes(archive, e.index, AT_FDCWD, destination);
      if (!same) return BackupError::io(std::move(same).error());
      (*same ? out.plan.already_here : out.plan.conflicts).push_back(name);
    } else {
      out.plan.conflicts.push_back(name);
    }
  }

  // 7. Totals.
  std::sort(out.planned.begin(), out.planned.end(),
            [](const Planned& a, const Planned& b) { return a.name < b.name; });
  // Covers signed and unsigned entries alike, by their declared sizes.
  std::uint64_t total = 0;
  for (const Planned& p : out.planned) total += p.size;  // each at most 256 MiB of 200,000
  if (total > kRestoreMaxMib * kMiB) return BackupError::too_big(total);
  // The planned entries are sorted by now, so the lists filled here come out in name order. The
  // refused list keeps archive order.
  for (const Planned& p : out.planned) {
    if (p.is_signed) {
      out.plan.added.push_back(p.name);
      out.plan.bytes += p.size;
    } else {
      out.plan.unsigned_names.push_back(p.name);
      out.plan.unsigned_bytes += p.size;
    }
    out.plan.entries.push_back({p.name, p.size, p.is_signed});
  }
  std::sort(out.plan.already_here.begin(), out.plan.already_here.end());
  std::sort(out.plan.conflicts.begin(), out.plan.conflicts.end());
  return out;
}

// For showing what a restore would do: the archive is closed on return, and the list of planned
// writes is dropped with its entry numbers, leaving just the summary.
Result<Plan, BackupError> inspect(const fs::path& data_dir, const fs::path& archive_path,
                                  const std::vector<std::string>& keys) {
  auto archive = open(archive_path);
  if (!archive) return std::move(archive).error();
  auto planning = plan(*archive, data_dir, keys);
  if (!planning) return std::move(planning).error();
  return std::move(planning->plan);
}

}  // namespace veltrix::stores::backup
