/*
 * Gathers the matching entries of one folder without throwing on a listing error: an error part
 * way keeps the paths found so far. Entries are matched by name alone, so a subfolder with the
 * suffix is returned too.
 */
#include "listing.hpp"

#include <system_error>

#include "veltrix/core/utf8.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

std::vector<fs::path> entries_ending(const fs::path& folder, std::string_view suffix) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return out;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (core::utf8::is_valid(name) && name.ends_with(suffix)) out.push_back(it->path());
  }
  return out;
}

}  // namespace veltrix::stores::captures
