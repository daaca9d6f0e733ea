/*
 * Shortens a path under the home directory to a form that starts with a tilde, and gives any other
 * path back whole as valid UTF-8.
 */
#include <cstdlib>

#include "veltrix/core/utf8.hpp"
#include "veltrix/mcp/captures/capture_names.hpp"

namespace veltrix::mcp::captures {

std::string tilde(const std::filesystem::path& path) {
  const std::string shown = core::utf8::to_valid(path.native());
  const char* home_env = std::getenv("HOME");
  if (!home_env || !*home_env) return shown;
  const std::filesystem::path home(home_env);
  // Component by component: "/home/tech" holds "/home/tech/x", not "/home/technician".
  auto p = path.begin();
  for (auto h = home.begin(); h != home.end(); ++h) {
    if (h->empty()) continue;  // a trailing separator of $HOME
    if (p == path.end() || *p != *h) return shown;
    ++p;
  }
  std::filesystem::path rest;
  for (; p != path.end(); ++p) rest /= *p;
  // Nothing is left when the path is the home directory itself, with or without a trailing
  // separator.
  if (rest.empty()) return "~";
  return "~/" + core::utf8::to_valid(rest.native());
}

}  // namespace veltrix::mcp::captures
