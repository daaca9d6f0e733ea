/*
 * Lists the .json files below a folder, sorted within each folder, and names them relative to a
 * root. profile_files starts with an empty set of entered folders, and walk shares that set
 * through its recursion, so a folder reached twice is read once.
 */
#include "veltrix/knowledge/library/model_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>

#include "veltrix/core/utf8.hpp"

namespace veltrix::knowledge::library {

namespace fs = std::filesystem;

namespace {

using Entered = std::set<std::pair<dev_t, ino_t>>;

Status<LibraryError> walk(const fs::path& folder, std::vector<fs::path>& out, Entered& entered,
                          WalkRules rules) {
  struct stat st {};
  // stat follows links, so a symlink back to an entered folder shows the same device and inode and
  // ends here; without this a link loop would be walked again and again.
  if (::stat(folder.c_str(), &st) == 0 && !entered.insert({st.st_dev, st.st_ino}).second)
    return {};
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  if (ec) {
    if (rules.skip_unlistable) return {};
    return LibraryError::io(folder, IoError::from_errno(ec.value()));
  }
  std::sort(entries.begin(), entries.end());
  for (const fs::path& entry : entries) {
    if (!rules.hidden && entry.filename().native().starts_with('.')) continue;
    if (fs::is_directory(entry, ec)) {
      if (rules.json_folders && entry.extension() == ".json") rules.json_folders->push_back(entry);
      if (auto s = walk(entry, out, entered, rules); !s) return s;
    } else if (entry.extension() == ".json") {
      out.push_back(entry);
    }
  }
  return {};
}

}  // namespace

Status<LibraryError> profile_files(const fs::path& folder, std::vector<fs::path>& out,
                                   WalkRules rules) {
  Entered entered;
  return walk(folder, out, entered, rules);
}

std::string relative_name(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  // Skips root's parts: models/a/x.json under models gives a/x.json. At the first part that
  // differs, p goes back to the start and the whole path is returned.
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) {
      p = path.begin();
      break;
    }
  }
  std::string out;
  for (; p != path.end(); ++p) {
    if (p->empty()) continue;  // the empty last part of a path ending in "/"
    if (!out.empty() && out.back() != '/') out += '/';
    out += core::utf8::to_valid(p->native());
  }
  return out;
}

}  // namespace veltrix::knowledge::library
