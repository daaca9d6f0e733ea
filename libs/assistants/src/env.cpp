/*
 * Collects the folders that the other lookups start from, then answers from them whether each
 * desktop application is present. detect reads the process environment once; the installed checks
 * use only the stored paths, so an Env filled in by other means works just as well. An application
 * counts as installed when one of its known folders exists, be it the program or merely its
 * settings.
 */
#include "veltrix/assistants/env.hpp"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace veltrix::assistants::env {

namespace fs = std::filesystem;

namespace {

// An unset, empty or relative value gives nullopt, which lets detect fall back to the default
// below the home folder.
std::optional<fs::path> absolute_variable(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v != '/') return std::nullopt;
  return fs::path(v);
}

// The error_code overload keeps an unreadable or missing path from throwing; it simply counts as
// no folder.
bool is_folder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool any_app(const Env& env, std::string_view bundle) {
  for (const auto& dir : env.app_dirs)
    if (is_folder(dir / bundle)) return true;
  return false;
}

}  // namespace

std::optional<Env> Env::detect() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  Env env;
  env.home = home;
  env.config_dir = absolute_variable("XDG_CONFIG_HOME").value_or(env.home / ".config");
  env.data_dir = absolute_variable("XDG_DATA_HOME").value_or(env.home / ".local/share");
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest = path;
    for (;;) {
      const auto colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      // Empty and relative entries are dropped: "/usr/bin::bin:/opt/x" yields /usr/bin and /opt/x.
      if (!entry.empty() && entry.front() == '/') env.search_path.emplace_back(entry);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  // These usual install places come after PATH, so a tool found through PATH wins over one found
  // here.
  env.search_path.emplace_back("/opt/homebrew/bin");
  env.search_path.emplace_back("/usr/local/bin");
  env.search_path.push_back(env.home / ".local/bin");
  env.search_path.push_back(env.home / ".claude/local");
  env.search_path.push_back(env.home / ".npm-global/bin");
  return env;
}

bool Env::claude_desktop_installed() const {
  return any_app(*this, "Claude.app") || is_folder(data_dir / "AnthropicClaude") ||
         is_folder(config_dir / "Claude");
}

bool Env::cursor_installed() const {
  return any_app(*this, "Cursor.app") || is_folder(data_dir / "Programs/cursor") ||
         is_folder(home / ".cursor");
}

bool Env::vscode_installed() const {
  return any_app(*this, "Visual Studio Code.app") ||
         is_folder(data_dir / "Programs/Microsoft VS Code") || is_folder(config_dir / "Code");
}

}  // namespace veltrix::assistants::env
