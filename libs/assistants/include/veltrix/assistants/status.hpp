#pragma once
// Which assistant applications are installed, whether each holds an entry
// for the bench, what that entry starts and whether it is another copy of the
// bench (`stale`). Nothing here changes anything or reports an error: what
// cannot be read counts as absent.
//
//   auto env = env::Env::detect();            // none: "no home directory"
//   std::vector<Status> list = status(*env, server);
//   json::write(list);                        // [{"assistant":"claude-desktop",...},...]

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/assistants/assistant.hpp"
#include "veltrix/assistants/env.hpp"
#include "veltrix/assistants/server.hpp"
#include "veltrix/json/codec.hpp"

namespace veltrix::assistants {

struct Status {
  Assistant assistant = Assistant::Other;
  std::string name;
  bool installed = false;
  std::optional<bool> connected;   // none for "other"
  std::optional<std::string> command;
  bool stale = false;

  friend bool operator==(const Status&, const Status&) = default;
};
const json::Codec& json_codec(const Status*);

// The configuration file and its section key for the assistants that keep
// their servers in a JSON file; none for "other".
struct ConfigFile {
  std::filesystem::path path;
  std::string section;
};
std::optional<ConfigFile> config_file(const env::Env& env, Assistant a);

// The first `claude` along the search path that is a regular file with an
// execute bit (links followed).
std::optional<std::filesystem::path> claude_command(const env::Env& env);

bool installed(const env::Env& env, Assistant a);

// The command of the entry `name` under `section` of a JSON file: its
// "command" string, or else the whole entry as compact JSON.
std::optional<std::string> entry_command(const std::filesystem::path& file, std::string_view section,
                                         std::string_view name);

// The folder of the bench's installed Claude Desktop extension (a manifest
// naming "veltrix"), the first the file system lists.
std::optional<std::filesystem::path> extension_dir(const env::Env& env);

std::optional<std::string> configured_command(const env::Env& env, Assistant a);

// Whether two paths name the same file: equal component by component, or
// after both are resolved with links followed.
bool same_executable(std::string_view command, const std::filesystem::path& executable);

Status status_of(const env::Env& env, const Server& server, Assistant a);
std::vector<Status> status(const env::Env& env, const Server& server);

}  // namespace veltrix::assistants
