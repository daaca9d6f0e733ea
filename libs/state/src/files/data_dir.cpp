/*
 * Picks the data folder: Veltrix under XDG_DATA_HOME if that is an absolute path, else under
 * .local/share of a non-empty HOME, else none.
 */
#include "veltrix/state/files/data_dir.hpp"

#include <cstdlib>
#include <string_view>

namespace veltrix::state::files {

std::optional<std::filesystem::path> data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "Veltrix";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::filesystem::path(home) / ".local/share/Veltrix";
}

}  // namespace veltrix::state::files
