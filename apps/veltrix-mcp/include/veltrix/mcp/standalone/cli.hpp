#pragma once
// The command line of `veltrix-mcp`: positional captures folders, the
// program's options, and the subcommands `schema`, `assistants` and the
// hidden `tools` and `mcpb`.
//
//   auto parsed = parse_cli(argc, argv, std::cout, std::cerr);
//   if (!parsed.cli) return parsed.exit_status;   // 0 for help and version, 2 for a refusal
//
// A refusal is the parser's own message on the error stream; nothing else
// has run yet.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "veltrix/mcp/http/address.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::mcp::standalone {

enum class BundlePlatform { Darwin, Win32, Linux };
// The words of --platform.
inline constexpr std::pair<std::string_view, BundlePlatform> kBundlePlatforms[] = {
    {"darwin", BundlePlatform::Darwin}, {"win32", BundlePlatform::Win32}, {"linux", BundlePlatform::Linux}};

struct SchemaCommand {
  std::filesystem::path dir;
  bool check = false;
};
struct ToolsCommand {};
struct McpbCommand {
  std::filesystem::path out;
  std::string version;
  BundlePlatform platform = BundlePlatform::Darwin;
  std::optional<std::filesystem::path> binary;
};
struct AssistantsCommand {
  std::optional<std::string> connect{};
  std::optional<std::string> disconnect{};
  std::optional<std::filesystem::path> server{};
  std::optional<std::filesystem::path> bundle{};
};
using CliCommand = std::variant<SchemaCommand, ToolsCommand, McpbCommand, AssistantsCommand>;

struct Cli {
  std::optional<CliCommand> command;
  std::vector<std::filesystem::path> dirs;
  bool sim = false;
  std::optional<std::string> port;
  std::vector<rdm::Uid> leave;
  std::optional<http::SocketAddress> listen;
  // `listen` was written as an IPv4-mapped IPv6 address ("[::ffff:a.b.c.d]"),
  // which it holds as the IPv4 address: such an address is not loopback for
  // the password, as it is not for the Host check.
  bool listen_mapped = false;
  std::string path = "/mcp";
  std::vector<std::string> allow_hosts;
  std::string locale = "en";
  std::optional<std::filesystem::path> gdtf_dir;
  std::vector<std::filesystem::path> pid_tables;
};

struct Parsed {
  std::optional<Cli> cli;  // none: the program ends with exit_status
  int exit_status = 0;
};

Parsed parse_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& errors);

}  // namespace veltrix::mcp::standalone
