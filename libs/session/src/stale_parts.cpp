/*
 * Removes temporary files left by processes that are gone, logs each one and returns their paths.
 * It goes through the user's captures store first, then the known folders and those the caller
 * adds, and last the folders that other processes listed. The helpers it calls decide which files
 * are stale; the code here chooses where they look. A default folder that cannot be determined is
 * skipped.
 */
#include "veltrix/session/stale_parts.hpp"

#include <set>
#include <string>
#include <system_error>

#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/state/applog/install.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/state/running/part_folders.hpp"
#include "veltrix/state/running/stale_parts.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/stale_parts.hpp"

namespace veltrix::session {

namespace fs = std::filesystem;

namespace {

// The folder and every folder directly in it (not links to folders:
// nothing outside the bench's own folders is touched).
std::vector<fs::path> with_folders_in(const fs::path& folder) {
  // The folder itself comes first, so it is still swept when its contents cannot be listed.
  std::vector<fs::path> all{folder};
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return all;
  // Stepping with an error code does not throw; if it fails, the folders found so far are
  // returned.
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // Separate from the walk's own code, so an entry whose kind cannot be told does not end the
    // walk.
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) all.push_back(it->path());
  }
  return all;
}

}  // namespace

std::vector<fs::path> remove_stale_parts(const std::vector<fs::path>& also) {
  std::vector<fs::path> removed;
  if (const auto store = stores::captures::Captures::for_user())
    removed = stores::captures::remove_stale_parts(*store);
  std::vector<fs::path> folders;
  if (const auto data = state::files::data_dir()) folders = with_folders_in(*data);
  for (const auto& folder : {state::running::default_dir(), state::applog::default_dir(),
                             knowledge::gdtf::default_dir()})
    if (folder) folders.push_back(*folder);
  folders.insert(folders.end(), also.begin(), also.end());
  // A folder named twice (the defaults lie in the data folder) is swept once.
  std::set<fs::path> swept;
  // Normalizing makes spellings such as "a/./b" and "a/b" equal without touching the disk, and
  // insert reports true only for the first of them.
  for (const auto& folder : folders)
    if (swept.insert(folder.lexically_normal()).second)
      for (auto& path : state::running::remove_stale_parts(folder)) removed.push_back(std::move(path));
  // And wherever else a gone process wrote: the folders it listed.
  if (const auto running = state::running::default_dir())
    for (auto& path : state::running::sweep_listed_folders(*running)) removed.push_back(std::move(path));
  for (const auto& path : removed) {
    // The process number is read from the file name; a name that yields none is logged as process
    // 0.
    const auto pid = state::running::part_pid(path.filename().native());
    core::log::info("app", "removed " + core::utf8::to_valid(path.native()) +
                               ", a temporary file left by Veltrix process " + std::to_string(pid.value_or(0)) +
                               ", which is gone");
  }
  return removed;
}

void list_part_folders() {
  if (const auto running = state::running::default_dir()) state::running::list_part_folders(*running);
}

}  // namespace veltrix::session
