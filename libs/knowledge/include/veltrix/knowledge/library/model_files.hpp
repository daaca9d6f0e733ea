#pragma once
// Finding the model files below a models folder.
//
//   std::vector<std::filesystem::path> files;
//   profile_files(models, files);                 // every *.json below, in path order
//   relative_name(files[0], models) == "acme/spot.json"
//
// Entries of each folder are taken sorted by path; names beginning "." are
// skipped, folders (links to folders too) are descended into where they sort,
// files whose extension is exactly "json" are taken. A folder already entered
// (same device and inode, as through a link back up the tree) is not entered
// again.

#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/library/library_error.hpp"

namespace veltrix::knowledge::library {

// How a walk treats hidden names and folders it cannot list.
struct WalkRules {
  bool hidden = false;            // take names beginning "." too
  bool skip_unlistable = false;   // leave out a folder that cannot be listed
  // When given, the folders named like a model file (extension "json"),
  // walked into like any other, are listed here too.
  std::vector<std::filesystem::path>* json_folders = nullptr;
};

// Io naming a folder that cannot be listed (unless the rules skip it).
Status<LibraryError> profile_files(const std::filesystem::path& folder,
                                   std::vector<std::filesystem::path>& out,
                                   WalkRules rules = {});

// `path` without its leading `root`, parts joined by "/" (the whole path when
// it does not start with `root`); parts that are not UTF-8 are repaired.
std::string relative_name(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace veltrix::knowledge::library
