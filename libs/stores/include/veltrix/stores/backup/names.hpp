#pragma once
// The name rules of backup archives, shared by the writer and the reading
// side.
//
//   backup_order("veltrix-backup-20240101T120000Z-2.zip") == pair{"20240101T120000Z", 2}
//   escaped("a\u202Eb") == "a\\u202eb"
//   restored_name("manufacturer-pids/profiles/x.json") == "manufacturer-pids/models/x.json"
//   restorable("gdtf/Robe.gdtf") && !restorable("gdtf/sub/Robe.gdtf")

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace veltrix::stores::backup {

// "veltrix-backup-<stamp>.zip" as (stamp, 1), "veltrix-backup-<stamp>-<n>.zip"
// as (stamp, n) with n an unsigned 32-bit decimal; anything else none. The
// pair orders archives oldest first.
std::optional<std::pair<std::string, std::uint32_t>> backup_order(std::string_view file_name);

// The archive name of a stamp and a number (1 gives no suffix).
std::string archive_name(std::string_view stamp, std::uint32_t number);

// `text` with every layout or control character written as "\u" and at least
// four lower-case hexadecimal digits. Invalid UTF-8 bytes are kept as they are.
std::string escaped(std::string_view text);

// The settings key of the remote-assistant switch, which never travels in a
// backup.
inline constexpr std::string_view kAllowRemoteAssistantsKey = "allowRemoteAssistants";

// The settings without the remote-assistant switch. Anything but an object
// is returned unchanged.
nlohmann::json clean_settings(const nlohmann::json& settings);

// The most bytes the entry may inflate to when read.
std::uint64_t entry_cap(std::string_view entry_name);

// Whether the entry names a settings template among the captures.
bool is_template(std::string_view entry_name);

// The name an entry is restored under: the old "manufacturer-pids/profiles/"
// folder comes back as "manufacturer-pids/models/".
std::string restored_name(std::string_view entry_name);

// Whether a restore writes an entry of this (restored) name at all.
bool restorable(std::string_view entry_name);

// Whether two names are one name to a case-insensitive disk: both upper-cased
// by the full Unicode rules and compared byte for byte.
bool same_name(std::string_view a, std::string_view b);

}  // namespace veltrix::stores::backup
