/*
 * Gives the launch entry for the server, with an empty argument list and the executable's path
 * made valid UTF-8 for JSON.
 */
#include "veltrix/assistants/server.hpp"

#include "veltrix/core/utf8.hpp"

namespace veltrix::assistants {

std::string path_text(const std::filesystem::path& path) {
  return core::utf8::to_valid(path.native());
}

nlohmann::json Server::command_json(const std::filesystem::path& executable) {
  return nlohmann::json{{"args", nlohmann::json::array()}, {"command", path_text(executable)}};
}

}  // namespace veltrix::assistants
