/*
 * Deletes part files whose making process is gone. part_pid reads the owner's pid out of a file
 * name, and remove_stale_parts uses it to pass over this process's own parts and those of live
 * processes, returning the paths it did delete.
 */
#include "veltrix/state/running/stale_parts.hpp"

#include <unistd.h>

#include <system_error>

#include "veltrix/state/running/interrupted.hpp"

namespace veltrix::state::running {

namespace fs = std::filesystem;

namespace {

// A run of decimal digits as a number under 2^31; none when empty or longer.
std::optional<std::int64_t> decimal(std::string_view digits) {
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> part_pid(std::string_view name) {
  constexpr std::string_view kStart = ".veltrix-", kEnd = ".part";
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return std::nullopt;
  name.remove_prefix(kStart.size());
  name.remove_suffix(kEnd.size());
  // With "4711-3" left between prefix and suffix, the pid is 4711. A further dash would fall into
  // the second number, which decimal refuses.
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto pid = decimal(name.substr(0, dash));
  const auto n = decimal(name.substr(dash + 1));
  // decimal accepts up to ten digits, so the range is checked here before the cast to 32 bits.
  if (!pid || !n || *pid <= 0 || *pid > 0x7FFFFFFF) return std::nullopt;
  return static_cast<std::int32_t>(*pid);
}

std::vector<fs::path> remove_stale_parts(const fs::path& folder) {
  std::vector<fs::path> removed;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // A folder that is missing or cannot be opened gives an empty result, not an error.
  if (ec) return removed;
  const std::int32_t me = static_cast<std::int32_t>(::getpid());
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const auto pid = part_pid(it->path().filename().native());
    if (!pid || *pid == me || process_alive(*pid)) continue;
    std::error_code kind;
    // Looks at the entry itself without following a link, so directories, sockets and the like are
    // passed over.
    const auto status = it->symlink_status(kind);
    if (kind || !(fs::is_regular_file(status) || fs::is_symlink(status))) continue;
    // unlink: a link named like a part goes itself, never what it points to.
    if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path());
  }
  return removed;
}

}  // namespace veltrix::state::running
