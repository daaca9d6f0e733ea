/*
 * Reports for each assistant whether it is installed, whether it holds an entry for the bench and
 * whether that entry starts this copy. status asks status_of for each assistant, which combines
 * the installed check, the configured command and a path comparison. The command comes from the
 * assistant's JSON config file or, for Claude Desktop, first from an installed extension.
 * Everything here only reads, and a config that cannot be read or parsed counts as having no
 * entry. connect and disconnect rely on the same lookups.
 */
#include "veltrix/assistants/status.hpp"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::assistants {

namespace fs = std::filesystem;

namespace {

// The whole file as JSON; none when it cannot be read, is not UTF-8 or not JSON.
std::optional<nlohmann::json> read_json(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !core::utf8::is_valid(text)) return std::nullopt;
  auto parsed = json::parse(text);
  if (!parsed) return std::nullopt;
  return std::move(*parsed);
}

// A path's components with repeated separators, "." components (but a
// leading one) and a trailing separator dropped.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> out;
  // The root becomes a component of its own, so /a and a differ. As an example, //usr/./bin/ gives
  // "/", "usr" and "bin", while ./a keeps its leading dot. The views point into the argument,
  // which must outlive them.
  if (!path.empty() && path.front() == '/') out.emplace_back("/");
  std::size_t at = 0;
  while (at <= path.size()) {
    const auto slash = path.find('/', at);
    const auto part = path.substr(at, slash == std::string_view::npos ? path.size() - at : slash - at);
    if (!part.empty() && (part != "." || (out.empty() && at == 0))) out.push_back(part);
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return out;
}

}  // namespace

// The pointer parameter is unnamed and unused; its type alone selects this overload. The record is
// built on the first call and shared afterwards.
const json::Codec& json_codec(const Status*) {
  static const auto record =
      json::Record<Status>("Status", "The state of one assistant application.")
          .field("assistant", &Status::assistant, "Which assistant application.")
          .field("name", &Status::name, "Its display name.")
          .field("installed", &Status::installed, "The application was found on this machine.")
          .field("connected", &Status::connected,
                 "It holds an entry for the bench; null for an assistant whose configuration "
                 "the bench cannot see.")
          .field("command", &Status::command,
                 "What the bench's entry starts; null when there is no entry.")
          .field("stale", &Status::stale,
                 "The entry starts another copy of the bench than this one.");
  return record;
}

// Pairs each config file with the key that holds its servers, which is "servers" for VS Code and
// "mcpServers" for the others. Other has no known file.
std::optional<ConfigFile> config_file(const env::Env& env, Assistant a) {
  switch (a) {
    case Assistant::ClaudeDesktop:
      return ConfigFile{env.config_dir / "Claude/claude_desktop_config.json", "mcpServers"};
    case Assistant::Cursor:
      return ConfigFile{env.home / ".cursor/mcp.json", "mcpServers"};
    case Assistant::Vscode:
      return ConfigFile{env.config_dir / "Code/User/mcp.json", "servers"};
    case Assistant::ClaudeCode:
      return ConfigFile{env.home / ".claude.json", "mcpServers"};
    case Assistant::Other:
      break;
  }
  return std::nullopt;
}

std::optional<fs::path> claude_command(const env::Env& env) {
  for (const auto& dir : env.search_path) {
    fs::path candidate = dir / "claude";
    struct stat st {};
    if (::stat(candidate.c_str(), &st) != 0) continue;
    // The first match in search order wins. stat follows links, so a link to an executable file is
    // accepted, while a folder named claude is passed over.
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return candidate;
  }
  return std::nullopt;
}

bool installed(const env::Env& env, Assistant a) {
  switch (a) {
    case Assistant::ClaudeDesktop:
      return env.claude_desktop_installed();
    case Assistant::Cursor:
      return env.cursor_installed();
    case Assistant::Vscode:
      return env.vscode_installed();
    case Assistant::ClaudeCode:
      return claude_command(env).has_value();
    case Assistant::Other:
      return true;
  }
  return false;
}

// The result tells whether the entry exists as well as what it starts. A missing file, section or
// name gives nullopt, while an entry without a string command still gives its own JSON text:
// {"url":"x"} is returned as written out, so it counts as present.
std::optional<std::string> entry_command(const fs::path& file, std::string_view section,
                                         std::string_view name) {
  const auto doc = read_json(file);
  if (!doc || !doc->is_object()) return std::nullopt;
  const auto s = doc->find(section);
  if (s == doc->end() || !s->is_object()) return std::nullopt;
  const auto entry = s->find(name);
  if (entry == s->end()) return std::nullopt;
  if (entry->is_object()) {
    const auto command = entry->find("command");
    if (command != entry->end() && command->is_string()) return command->get<std::string>();
  }
  return json::write(*entry);
}

// An extension is recognised by the name in its manifest, not by its folder name. Folders whose
// manifest is missing, unreadable or not an object are skipped.
std::optional<fs::path> extension_dir(const env::Env& env) {
  std::error_code ec;
  fs::directory_iterator it(env.config_dir / "Claude/Claude Extensions", ec);
  if (ec) return std::nullopt;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    const auto manifest = read_json(it->path() / "manifest.json");
    if (!manifest || !manifest->is_object()) continue;
    const auto n = manifest->find("name");
    if (n != manifest->end() && n->is_string() && n->get<std::string>() == "veltrix")
      return it->path();
  }
  return std::nullopt;
}

std::optional<std::string> configured_command(const env::Env& env, Assistant a) {
  // An installed extension takes precedence over an entry in the config file, so its folder is
  // what gets reported.
  if (a == Assistant::ClaudeDesktop)
    if (auto dir = extension_dir(env)) return path_text(*dir);
  const auto file = config_file(env, a);
  if (!file) return std::nullopt;
  return entry_command(file->path, file->section, "veltrix");
}

bool same_executable(std::string_view command, const fs::path& executable) {
  // Comparing the spelling first lets equal paths match even when the file no longer exists.
  if (components(command) == components(executable.native())) return true;
  std::error_code ec1, ec2;
  const fs::path a = fs::canonical(fs::path(command), ec1);
  const fs::path b = fs::canonical(executable, ec2);
  // If either path cannot be resolved the two count as different, which makes an entry for a
  // deleted executable stale.
  if (ec1 || ec2) return false;
  return components(a.native()) == components(b.native());
}

Status status_of(const env::Env& env, const Server& server, Assistant a) {
  Status s;
  s.assistant = a;
  s.name = std::string(display_name(a));
  s.installed = installed(env, a);
  if (a == Assistant::Other) return s;  // connected and command stay null
  // From here on connected is a definite yes or no, in contrast to the null for Other.
  s.connected = false;
  // Without the application its config is not examined, so a leftover entry is not reported as
  // connected.
  if (!s.installed) return s;
  // An installed Claude Desktop extension carries its own copy of the server
  // inside its folder, so there is no executable of ours to compare it with:
  // it reads connected and current.
  if (a == Assistant::ClaudeDesktop) {
    if (auto dir = extension_dir(env)) {
      s.command = path_text(*dir);
      s.connected = true;
      return s;
    }
  }
  s.command = configured_command(env, a);
  s.connected = s.command.has_value();
  // An entry whose command is really its JSON text, such as {}, normally matches no path and so
  // reads as stale.
  s.stale = s.command && !same_executable(*s.command, server.executable);
  return s;
}

std::vector<Status> status(const env::Env& env, const Server& server) {
  std::vector<Status> out;
  // The order of the results is that of kAssistants.
  for (Assistant a : kAssistants) out.push_back(status_of(env, server, a));
  return out;
}

}  // namespace veltrix::assistants
