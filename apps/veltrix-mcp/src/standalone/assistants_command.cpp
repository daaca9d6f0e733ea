/*
 * Connects or disconnects one assistant if asked, then prints what status reports about the
 * assistants. run_assistants settles the server path first, since connecting and the listing both
 * use it, and a failure on the way returns before the listing. The status is read after the
 * change, so the list shows its effect.
 */
#include "veltrix/mcp/standalone/assistants_command.hpp"

#include <cstdio>
#include <ostream>

#include "veltrix/assistants/connect.hpp"
#include "veltrix/assistants/status.hpp"

namespace veltrix::mcp::standalone {

namespace as = veltrix::assistants;

namespace {

// Pads but never cuts: a 6-byte text at width 14 gains 8 spaces, while a longer one pushes its row
// out of line. The width counts bytes, not characters.
std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// connected has three states: empty prints a dash, false and true print words. installed is tested
// first, so the other fields do not matter for an assistant that is not there.
std::string state_text(const as::Status& s) {
  if (!s.installed) return "not installed";
  if (!s.connected) return "-";
  if (!*s.connected) return "not connected";
  return s.stale ? "connected (to another copy)" : "connected";
}

Result<as::Assistant, ProgramError> read_id(const std::string& text) {
  if (auto a = as::from_id(text)) return *a;
  std::string ids;
  for (as::Assistant a : as::kAssistants) ids += (ids.empty() ? "" : ", ") + std::string(as::id(a));
  return ProgramError{"unknown assistant " + quoted_literal(text) + "; one of " + ids, {}};
}

void print_step(std::ostream& out, as::Assistant a, const as::Step& step) {
  const std::string name(as::display_name(a));
  // decltype(s) is a const reference, so without the decay no comparison would match and each step
  // would print the last text. That last branch takes Manual, and would also take an alternative
  // added later.
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, as::step::Open>) {
          out << name << ": open this to finish:\n  " << s.target << "\n";
        } else if constexpr (std::is_same_v<S, as::step::Snippet>) {
          // The text is written as it is, so it has to bring its own final newline.
          out << name << ": add to its configuration:\n" << s.text;
        } else if constexpr (std::is_same_v<S, as::step::Done>) {
          out << name << ": done\n";
        } else {
          out << name << ": finish in the assistant itself\n";
        }
      },
      static_cast<const std::variant<as::step::Open, as::step::Done, as::step::Snippet,
                                     as::step::Manual>&>(step));
}

}  // namespace

std::string quoted_literal(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

Status<ProgramError> run_assistants(const AssistantsCommand& command,
                                    const std::optional<std::filesystem::path>& own_executable,
                                    const std::string& own_error, std::ostream& out) {
  const auto env = as::env::Env::detect();
  if (!env) return ProgramError{as::Error::no_home().message(), {}};
  as::Server server;
  // A server named in the command wins over this executable's own path; own_error is used when
  // neither is known.
  if (command.server) {
    server.executable = *command.server;
  } else if (own_executable) {
    server.executable = *own_executable;
  } else {
    return ProgramError{"this executable's path", {own_error}};
  }
  server.bundle = command.bundle;

  if (command.connect || command.disconnect) {
    // The command line makes the two options exclude each other; if both were set, connect would
    // win.
    const bool connecting = command.connect.has_value();
    auto a = read_id(connecting ? *command.connect : *command.disconnect);
    if (!a) return std::move(a).error();
    auto step = connecting ? as::connect(*env, server, *a) : as::disconnect(*env, *a);
    if (!step) return ProgramError{step.error().message(), {}};
    print_step(out, *a, *step);
  }
  out << "server: " << as::path_text(server.executable) << "\n";
  for (const auto& s : as::status(*env, server)) {
    out << "  " << padded(as::id(s.assistant), 14) << " " << padded(s.name, 22) << " "
        << state_text(s);
    if (s.command) out << "  " << *s.command;
    out << "\n";
  }
  return Unit{};
}

}  // namespace veltrix::mcp::standalone
