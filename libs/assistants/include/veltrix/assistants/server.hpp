#pragma once
// Server: what the registration points assistant applications at.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace veltrix::assistants {

struct Server {
  // The standalone server executable.
  std::filesystem::path executable;
  // The Desktop Extension bundle (".mcpb") for Claude Desktop, if this build has one.
  std::optional<std::filesystem::path> bundle;

  // The launch entry {"args":[],"command":executable}: members sorted by key,
  // so "args" comes first and a "name" added later comes after both. No
  // environment and no password: started without arguments the server speaks
  // on standard input and output.
  static nlohmann::json command_json(const std::filesystem::path& executable);
};

// A path as text: UTF-8, every invalid byte sequence replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace veltrix::assistants
