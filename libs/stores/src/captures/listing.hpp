#pragma once
// A folder's entries as the store's listings take them.

#include <filesystem>
#include <string_view>
#include <vector>

namespace veltrix::stores::captures {

// The paths of the entries of `folder` whose names are UTF-8 and end with
// `suffix`, in the order the system lists them. Entries the listing fails to
// return are skipped; a folder that cannot be listed gives none.
std::vector<std::filesystem::path> entries_ending(const std::filesystem::path& folder,
                                                  std::string_view suffix);

}  // namespace veltrix::stores::captures
