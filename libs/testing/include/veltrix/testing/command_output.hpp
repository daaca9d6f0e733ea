#pragma once
// Runs a shell command and returns everything it wrote to standard output
// (add " 2>&1" to the command for its errors too); nothing when the command
// could not be started. For tests that check their output with an outside
// tool (python3 jsonschema, tshark).

#include <stdio.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace veltrix::testing {

inline std::optional<std::string> command_output(const std::string& command) {
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// The parts of `text` between each `sep` (a trailing separator gives a last
// empty part), for reading a tool's line- and tab-separated output.
inline std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!text.empty() && text.back() == sep) parts.emplace_back();
  return parts;
}

}  // namespace veltrix::testing
