#pragma once
// ScheduledBackupResult: what the last scheduled backup that recorded
// something came to, and when, kept across restarts under the user default
// "backupLastResult" as one JSON object:
//
//   {"at":787305600.5,"outcome":{"written":{"path":"/media/usb/x.zip","pruned":2}}}
//   {"at":787305600.5,"outcome":{"failed":{"_0":"the disk is full"}}}
//
// "at" is seconds since 2001-01-01 00:00:00 UTC; "outcome" names its one case
// ("written", "unreachable" {"folder"}, "noFolder" {} or "failed"), and
// "pruneFailed" is left out when none. Keys that name no case are ignored.

#include <chrono>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

#include "veltrix/core/result.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::appmodel {

// The cases of a result's outcome, declared outside it so that they are
// complete where the result's own defaults need them.

// The backup was written; `pruned` counts the older ones deleted.
struct ScheduledBackupWritten {
  std::string path;
  std::int64_t pruned = 0;
  std::optional<std::string> prune_failed;
  friend bool operator==(const ScheduledBackupWritten&, const ScheduledBackupWritten&) = default;
};
// A backup was due but the folder was not there.
struct ScheduledBackupUnreachable {
  std::string folder;
  friend bool operator==(const ScheduledBackupUnreachable&,
                         const ScheduledBackupUnreachable&) = default;
};
// A backup was due but no folder is set.
struct ScheduledBackupNoFolder {
  friend bool operator==(const ScheduledBackupNoFolder&, const ScheduledBackupNoFolder&) = default;
};
// Writing failed; the error text.
struct ScheduledBackupFailed {
  std::string text;
  friend bool operator==(const ScheduledBackupFailed&, const ScheduledBackupFailed&) = default;
};

struct ScheduledBackupResult {
  using Written = ScheduledBackupWritten;
  using Unreachable = ScheduledBackupUnreachable;
  using NoFolder = ScheduledBackupNoFolder;
  using Failed = ScheduledBackupFailed;
  using Outcome = std::variant<Written, Unreachable, NoFolder, Failed>;

  // When it was recorded, just after the engine answered.
  std::chrono::system_clock::time_point at;
  Outcome outcome;

  // The stored form.
  nlohmann::json stored() const;
  // Read back from the stored form (to the microsecond); refused with the
  // reason when it does not read, e.g. an outcome naming two cases is
  // "Invalid number of keys found, expected one.".
  static Result<ScheduledBackupResult, std::string> from_stored(const nlohmann::json& value);

  friend bool operator==(const ScheduledBackupResult&, const ScheduledBackupResult&) = default;
};

const json::Codec& json_codec(const ScheduledBackupWritten*);
const json::Codec& json_codec(const ScheduledBackupUnreachable*);
const json::Codec& json_codec(const ScheduledBackupNoFolder*);
const json::Codec& json_codec(const ScheduledBackupFailed*);

}  // namespace veltrix::appmodel
