#include <cstdlib>

#include "veltrix/mcp/captures/capture_names.hpp"

namespace veltrix::mcp::captures {

std::string tilde(const std::filesystem::path& path) {
  const std::string text = path.string();
  const char* home_env = std::getenv("HOME");
  if (!home_env || !*home_env) return text;
  std::string home = home_env;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (home == "/") return text;
  if (text.size() > home.size() + 1 && text.compare(0, home.size(), home) == 0 &&
      text[home.size()] == '/')
    return "~/" + text.substr(home.size() + 1);
  return text;
}

}  // namespace veltrix::mcp::captures
