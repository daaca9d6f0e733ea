/*
 * Tells whether a captured profile has no problems and picks a file name for it.
 */
#include "veltrix/client/knowledge/profile_export.hpp"

#include <string_view>

namespace veltrix::client {

bool is_proposable(const knowledge::profile::ProfileExport& capture) {
  return capture.problems.empty();
}

// The path "a/b.json/" gives "b.json"; "/" and ".." give the fallback.
std::string suggested_file_name(const knowledge::profile::ProfileExport& capture) {
  std::string_view path = capture.suggested_path;
  while (path.ends_with('/')) path.remove_suffix(1);
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is taken.
  const std::string_view last = path.substr(path.rfind('/') + 1);
  if (last.empty() || last == "." || last == "..") return "model.json";
  return std::string(last);
}

}  // namespace veltrix::client
