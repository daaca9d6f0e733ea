#pragma once
// The manifest of a backup archive ("backup.json", its first entry) and the
// limits of the archive format.
//
//   {"format":1,"app_version":"0.14.0","created_unix_ms":1700000000000,"platform":"linux",
//    "counts":{"captures":12,"manufacturer_pids":3,"gdtf":1},
//    "skipped":[{"path":"credentials","reason":"credentials"}],"settings":{"theme":"dark"}}
//
// `skipped` is always written ([] when empty); `settings` is left out when
// the caller handed in none. Written pretty (two-space indent, no final line
// feed) into the archive, compact inside `Written`. The schema of the read
// form is published as "schema/backup.json" (`manifest_schema_text`).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltrix::json {
class Codec;
}

namespace veltrix::stores::backup {

inline constexpr std::uint64_t kMiB = 1048576;
// The archive format this build writes and the newest it reads.
inline constexpr std::uint32_t kFormat = 1;
// The most entries an archive holds, "backup.json" included.
inline constexpr std::uint64_t kMaxEntries = 200000;
// The most one entry may inflate to on reading, and the smaller cap of a
// one-document capture ("captures/....json").
inline constexpr std::uint64_t kEntryCap = 256 * kMiB;
inline constexpr std::uint64_t kDocumentMaxBytes = 16 * kMiB;
// The most a single small document inside an archive is read to.
inline constexpr std::uint64_t kManifestMaxBytes = kMiB;
// The most MiB a restore ever writes.
inline constexpr std::uint64_t kRestoreMaxMib = 16384;
// Where archives are written, as the manifest names it.
inline constexpr const char* kPlatform = "linux";

// Why something is not in a backup, or not restored from one. The writer
// gives Link, Unknown, Credentials, Backup and TooLarge; the others come from
// a restore.
enum class Reason : std::uint8_t { Link, Unknown, Credentials, Backup, UnsafePath, TooLarge, Duplicate };

struct Skipped {
  std::string path;  // relative, "/"-separated, layout controls written as \uXXXX
  Reason reason = Reason::Unknown;
  friend bool operator==(const Skipped&, const Skipped&) = default;
};

// Files stored per part of the data folder.
struct Counts {
  std::uint64_t captures = 0;
  std::uint64_t manufacturer_pids = 0;
  std::uint64_t gdtf = 0;
  friend bool operator==(const Counts&, const Counts&) = default;
};

struct Manifest {
  std::uint32_t format = kFormat;
  std::string app_version;
  std::uint64_t created_unix_ms = 0;
  std::string platform;
  Counts counts;
  std::vector<Skipped> skipped;
  std::optional<nlohmann::json> settings;  // an object when present
  friend bool operator==(const Manifest&, const Manifest&) = default;
};

// The result of writing a backup: the archive's path (the folder joined with
// the name, not resolved) and the manifest stored in it.
struct Written {
  std::string path;
  Manifest manifest;
  friend bool operator==(const Written&, const Written&) = default;
};

const json::Codec& json_codec(const Reason*);
const json::Codec& json_codec(const Skipped*);
const json::Codec& json_codec(const Counts*);
const json::Codec& json_codec(const Manifest*);
const json::Codec& json_codec(const Written*);

// The JSON Schema document of the manifest as read, served as "schema/backup.json".
std::string manifest_schema_text();

}  // namespace veltrix::stores::backup
