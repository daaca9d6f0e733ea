/*
 * Turns an assistant into its id and display name through one table, and turns an id back into an
 * assistant by scanning that table. The JSON codec holds its own list of the same ids, so a new or
 * renamed assistant has to be entered in both.
 */
#include "veltrix/assistants/assistant.hpp"

#include "veltrix/json/enumeration.hpp"

namespace veltrix::assistants {

namespace {
struct Names {
  std::string_view id;
  std::string_view name;
};
// The enumerator's value is the index into this table, so the rows must stay in enumerator order;
// swapping two rows would silently swap their ids and names.
constexpr std::array<Names, 5> kNames = {{
    {"claude-desktop", "Claude Desktop"},
    {"cursor", "Cursor"},
    {"vscode", "Visual Studio Code"},
    {"claude-code", "Claude Code"},
    {"other", "Other assistant"},
}};
}  // namespace

std::string_view id(Assistant a) { return kNames[static_cast<std::size_t>(a)].id; }
std::string_view display_name(Assistant a) { return kNames[static_cast<std::size_t>(a)].name; }

// The comparison is exact, so "cursor" is found while "Cursor" gives nullopt.
std::optional<Assistant> from_id(std::string_view text) {
  for (Assistant a : kAssistants)
    if (id(a) == text) return a;
  return std::nullopt;
}

const json::Codec& json_codec(const Assistant*) {
  static const json::Enumeration<Assistant> e(
      "Assistant", "An assistant application the bench registers with.",
      {
          {Assistant::ClaudeDesktop, "claude-desktop", "Claude Desktop."},
          {Assistant::Cursor, "cursor", "Cursor."},
          {Assistant::Vscode, "vscode", "Visual Studio Code."},
          {Assistant::ClaudeCode, "claude-code", "Claude Code, the command-line tool."},
          {Assistant::Other, "other", "Any other assistant, set up by hand from a snippet."},
      });
  return e;
}

}  // namespace veltrix::assistants
