#pragma once
// The tool list and the desktop extension bundle: `veltrix-mcp tools` prints
// manifest_tools(), `veltrix-mcp mcpb` writes mcpb::write's archive, a ZIP
// with the suffix ".mcpb" holding the manifest, the icon and this server.
//
//   auto done = mcpb::write("/usr/bin/veltrix-mcp", "0.14.0", BundlePlatform::Linux, "out/veltrix.mcpb");

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/mcp/standalone/cli.hpp"
#include "veltrix/mcp/standalone/program_error.hpp"

namespace veltrix::mcp::standalone {

// Every tool of the assistant server, whether a line is reachable or not,
// sorted by name: [{"description": first sentence, "name": name}, ...].
nlohmann::json manifest_tools();

// The text before the first ". " (the full stop dropped), or, without one,
// the whole text with its trailing full stops removed.
std::string first_sentence(std::string_view description);

namespace mcpb {

// "server/veltrix-mcp.exe" on win32, else "server/veltrix-mcp".
std::string entry_point(BundlePlatform platform);
std::string platform_word(BundlePlatform platform);

nlohmann::json manifest(const std::string& version, BundlePlatform platform);

// The archive's bytes: manifest.json, icon.png, server/ and the executable,
// in that order, all dated 1980-01-01 00:00.
Result<std::string, std::string> archive(const std::string& executable, const std::string& version,
                                         BundlePlatform platform);

// Reads the executable, builds the archive in memory and places it at `out`
// (its folders made) in one step: a failure leaves no file behind.
Status<ProgramError> write(const std::filesystem::path& binary, const std::string& version,
                           BundlePlatform platform, const std::filesystem::path& out);

}  // namespace mcpb
}  // namespace veltrix::mcp::standalone
