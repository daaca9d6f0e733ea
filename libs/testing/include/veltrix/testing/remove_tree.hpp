#pragma once
// remove_tree: removes a folder and everything in it, while others may still
// remove or write files in it (a line's last call taking its own file away
// as a test's folder goes). What is already gone when its turn comes is
// done, not a failure (std::filesystem::remove_all gives up at the first
// such file and leaves the rest); a folder written into after it was listed
// is listed again. Each folder is given its owner's every right first, so a
// read-only folder a test left does not stay. Header-only: the test
// programs' own folders (libs/testing/home) are removed with it too.
//
//   testing::remove_tree(dir);  // true: nothing of it is left

#include <filesystem>
#include <system_error>
#include <vector>

namespace veltrix::testing {

inline bool remove_tree(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec) return ec == std::errc::no_such_file_or_directory;
  if (fs::is_directory(status)) {
    // Listings again while others write into it, a few at most.
    constexpr int kListings = 8;
    for (int listing = 0; listing < kListings; ++listing) {
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
      std::vector<fs::path> entries;
      for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
      // A folder gone before or while it was listed is done (below).
      for (const fs::path& entry : entries) remove_tree(entry);
      // false with no error: it was gone already.
      if (fs::remove(path, ec) || !ec) return true;
      if (ec != std::errc::directory_not_empty) return false;
    }
    return false;
  }
  fs::remove(path, ec);
  return !ec;
}

}  // namespace veltrix::testing
