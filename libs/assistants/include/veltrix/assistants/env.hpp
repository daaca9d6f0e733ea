#pragma once
// env::Env: what the registration knows of the machine, detected afresh for
// each request (nothing is kept between calls).
//
// On Linux `config_dir` is $XDG_CONFIG_HOME when it is absolute, else
// ~/.config; `data_dir` is $XDG_DATA_HOME when absolute, else ~/.local/share;
// there are no application bundles, so `app_dirs` is empty. The search path
// is $PATH's absolute folders in order (empty and relative entries are
// skipped: they would run a `claude` from whatever folder the caller happens
// to be in), then the folders where the Claude Code installers put it.

#include <filesystem>
#include <optional>
#include <vector>

namespace veltrix::assistants::env {

struct Env {
  std::filesystem::path home;
  std::filesystem::path config_dir;
  std::filesystem::path data_dir;
  std::vector<std::filesystem::path> app_dirs;
  std::vector<std::filesystem::path> search_path;

  // None when HOME is unset or empty (callers say "no home directory").
  static std::optional<Env> detect();

  // Whether the application was found, by its folders.
  bool claude_desktop_installed() const;
  bool cursor_installed() const;
  bool vscode_installed() const;
};

}  // namespace veltrix::assistants::env
