/*
 * Two filters for library names that arrive as text, one for a bare file name and one for a
 * relative path whose parts are joined by `/`; both demand a `.json` ending.
 */
#include "veltrix/knowledge/library/names.hpp"

namespace veltrix::knowledge::library {

namespace {
bool ends_json(std::string_view s) { return s.size() >= 5 && s.substr(s.size() - 5) == ".json"; }
}  // namespace

bool is_plain_name(std::string_view name) {
  // The suffix test runs first so that `front()` is never called on an empty view.
  return ends_json(name) && name.front() != '.' && name.find_first_of("/\\") == name.npos &&
         name != "manifest.json" && name != "timestamp.json";
}

bool is_profile_path(std::string_view path) {
  if (!ends_json(path) || path.find('\\') != path.npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == path.npos ? path.npos : end - start);
    // `a//b.json` yields an empty part and `../x.json` one that starts with a point, so both are
    // refused.
    if (part.empty() || part.front() == '.' || part.find(':') != part.npos) return false;
    if (end == path.npos) return true;
    start = end + 1;
  }
}

}  // namespace veltrix::knowledge::library
