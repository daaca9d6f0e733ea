/*
 * Works out what it takes to add the server to an assistant or take it out again, and returns that
 * as a step for the caller. For most assistants connecting changes nothing here: the caller gets a
 * link, a bundle path or a text to paste. Claude Code is the exception, as its own command-line
 * tool is run on the spot. Disconnecting edits the config file for Cursor and VS Code, runs the
 * tool for Claude Code, and leaves the rest to the user.
 */
#include "veltrix/assistants/connect.hpp"

#include <sodium.h>
#include <sys/stat.h>

#include "veltrix/assistants/json_document.hpp"
#include "veltrix/assistants/remove_entry.hpp"
#include "veltrix/assistants/run.hpp"
#include "veltrix/assistants/status.hpp"
#include "veltrix/core/percent.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::assistants {

namespace {

// Shared by connect and disconnect; the scope and name must match those of the add command, or the
// removal would look for a different entry.
const std::vector<std::string> kRemoveArgs = {"mcp", "remove", "--scope", "user", "veltrix"};

// stat follows symbolic links, so a link to a regular file passes while a folder or a dangling
// link does not.
bool regular_file_at(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool has_claude_code_entry(const env::Env& env) {
  return configured_command(env, Assistant::ClaudeCode).has_value();
}

Result<Step, Error> connect_claude_code(const env::Env& env, const Server& server) {
  const auto claude = claude_command(env);
  if (!claude) return Error::not_installed(std::string(display_name(Assistant::ClaudeCode)));
  // The removal runs only when an entry was found, because a failing remove ends the connect
  // before anything is added.
  if (has_claude_code_entry(env))
    if (auto removed = run(*claude, kRemoveArgs); !removed) return std::move(removed).error();
  // The "--" ends the tool's own options, so the executable path after it is taken as the command
  // to start.
  auto added = run(*claude, {"mcp", "add", "--scope", "user", "veltrix", "--",
                             path_text(server.executable)});
  if (!added) return std::move(added).error();
  return step::Done{};
}

// The config file is dereferenced unchecked, so this may be called only for assistants that
// config_file knows; Cursor and VS Code both qualify.
Result<Step, Error> removed(const env::Env& env, Assistant a) {
  const auto file = config_file(env, a);
  if (auto s = remove_entry(file->path, file->section, "veltrix"); !s) return std::move(s).error();
  return step::Done{};
}

}  // namespace

std::string snippet(const Server& server) {
  Json entry(Json::Object{
      {"args", Json(Json::Array{})},
      {"command", Json(path_text(server.executable))},
  });
  Json doc(Json::Object{{"mcpServers", Json(Json::Object{{"veltrix", entry}})}});
  return doc.pretty() + "\n";
}

std::string cursor_link(const Server& server) {
  const std::string entry = json::write(Server::command_json(server.executable));
  // The length macro counts the closing NUL: 4 input bytes need 8 characters and so give 9. The
  // resize below cuts the string back to the text alone.
  std::string b64(sodium_base64_ENCODED_LEN(entry.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(entry.data()),
                    entry.size(), sodium_base64_VARIANT_ORIGINAL);
  b64.resize(std::char_traits<char>::length(b64.c_str()));
  return "cursor://anysphere.cursor-deeplink/mcp/install?name=veltrix&config=" + b64;
}

std::string vscode_link(const Server& server) {
  auto entry = Server::command_json(server.executable);
  entry["name"] = "veltrix";
  return "vscode:mcp/install?" + core::percent_encode(json::write(entry));
}

Result<Step, Error> connect(const env::Env& env, const Server& server, Assistant a) {
  // Other counts as installed at all times, so it passes here and falls through the switch to the
  // snippet.
  if (!installed(env, a)) return Error::not_installed(std::string(display_name(a)));
  switch (a) {
    case Assistant::ClaudeDesktop:
      if (!server.bundle || !regular_file_at(*server.bundle)) return Error::no_bundle();
      return step::Open{path_text(*server.bundle)};
    case Assistant::Cursor:
      return step::Open{cursor_link(server)};
    case Assistant::Vscode:
      return step::Open{vscode_link(server)};
    case Assistant::ClaudeCode:
      return connect_claude_code(env, server);
    case Assistant::Other:
      break;
  }
  return step::Snippet{snippet(server)};
}

Result<Step, Error> disconnect(const env::Env& env, Assistant a) {
  switch (a) {
    case Assistant::Cursor:
    case Assistant::Vscode:
      return removed(env, a);
    case Assistant::ClaudeCode: {
      // Looking for the entry first lets a disconnect with nothing to remove succeed even where
      // the claude tool is absent.
      if (!has_claude_code_entry(env)) return step::Done{};
      const auto claude = claude_command(env);
      if (!claude) return Error::not_installed(std::string(display_name(Assistant::ClaudeCode)));
      if (auto s = run(*claude, kRemoveArgs); !s) return std::move(s).error();
      return step::Done{};
    }
    case Assistant::ClaudeDesktop:
    case Assistant::Other:
      break;
  }
  return step::Manual{};
}

}  // namespace veltrix::assistants
