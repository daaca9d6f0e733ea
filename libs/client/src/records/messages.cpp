/*
 * Turns severities into labels, finds them again by JSON name, and reads message arguments from
 * JSON.
 */
#include "veltrix/client/records/messages.hpp"

#include "veltrix/json/json.hpp"

namespace veltrix::client {

using findings::assess::Severity;

std::string_view label(Severity severity) {
  switch (severity) {
    case Severity::Ok:
      return "OK";
    case Severity::Warning:
      return "WARNING";
    case Severity::Error:
      return "ERROR";
  }
  return "OK";
}

// Compares with json_name, not with label(), and exactly; an unknown name gives nullopt.
std::optional<Severity> severity_named(std::string_view text) {
  for (Severity s : {Severity::Ok, Severity::Warning, Severity::Error})
    if (findings::assess::json_name(s) == text) return s;
  return std::nullopt;
}

// A missing argument and one that is not text both give nullopt.
std::optional<std::string> text_arg(const text::Args& args, std::string_view name) {
  auto found = args.find(name);
  if (found == args.end() || !found->second.is_text()) return std::nullopt;
  return found->second.as_text();
}

Result<text::Args, json::Error> read_args(std::string_view args_json) {
  return json::read<text::Args>(args_json);
}

// JSON that cannot be read gives empty arguments, so callers that need the error must use
// read_args.
text::Args read_args_or_none(std::string_view args_json) {
  auto args = read_args(args_json);
  if (!args) return {};
  return std::move(args).value();
}

}  // namespace veltrix::client
