/*
 * Builds the .mcpb bundle, a zip holding a manifest, an icon and the server binary, and puts it in
 * place on disk. write reads the binary and calls archive, which adds the manifest with the list
 * from manifest_tools, so the tools named are those of the running program even when the binary
 * carried is another one. entry_point gives the binary's place to both the manifest and the zip,
 * which keeps the two in step.
 */
#include "veltrix/mcp/standalone/bundle.hpp"

#include <algorithm>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/zip/zip_archive.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/line/forward_line.hpp"
#include "veltrix/mcp/server/bench_server.hpp"

#ifndef VELTRIX_MCPB_AUTHOR
// A build may define its own author; this value applies when it does not.
#define VELTRIX_MCPB_AUTHOR "Veltrix"
#endif
#ifndef VELTRIX_MCPB_HOMEPAGE
// The manifest uses this for the repository address as well as the homepage.
#define VELTRIX_MCPB_HOMEPAGE "https://veltrix.invalid/"
#endif

namespace veltrix::mcp::standalone {

// The bundle's icon, compiled in from data/mcpb/icon.png.
std::string_view bundle_icon();

namespace fs = std::filesystem;

namespace {

constexpr const char* kDescription =
    "Ask about the DMX/RDM fixtures on your bench — the ones Veltrix has diagnosed, and, while it "
    "is open, the one plugged in now.";

constexpr const char* kLongDescription =
    "Reads the diagnostic snapshots and monitoring sessions Veltrix saves every time a fixture is "
    "scanned — identity, sensors, faults, configuration, what changed at the front panel — so an "
    "assistant can say what is wrong with a fixture, compare two visits, or show a unit's "
    "history. While Veltrix is open and connected to a widget, it can also scan the fixtures on "
    "the line, watch them over time, and drive one: its load tool holds a fixture's channels up "
    "to read its sensors under load, so the fixture goes bright and hot until the measurement "
    "ends; and its sweep tool changes a fixture's DMX mode, one mode after another, to compare "
    "them, then puts the original mode and address back — a console patched to that fixture sees "
    "the wrong mode while it runs. When your assistant app can show a question, Veltrix asks you "
    "before it drives or changes anything. Nothing is sent anywhere but your assistant; the "
    "server reads your Veltrix folder and talks to fixtures only through the app.";

// A path can hold bytes that are not valid UTF-8, so error texts get a converted copy while the
// file calls keep the real path.
std::string shown(const fs::path& p) { return core::utf8::to_valid(p.native()); }

}  // namespace

// Cuts at the first period followed by a space, whatever that period ends, and drops it: "Scans
// the line. Takes a while." gives "Scans the line". With no such place the whole text stays, less
// its trailing periods.
std::string first_sentence(std::string_view description) {
  if (const auto stop = description.find(". "); stop != std::string_view::npos) {
    return std::string(description.substr(0, stop));
  }
  while (!description.empty() && description.back() == '.') description.remove_suffix(1);
  return std::string(description);
}

nlohmann::json manifest_tools() {
  // A line that can do everything, so that no live tool is withdrawn; it is
  // never called.
  server::BenchServer every({.line = std::make_shared<line::ForwardLine>(std::nullopt)});
  const nlohmann::json listed = nlohmann::json::parse(every.list_tools());
  nlohmann::json out = nlohmann::json::array();
  for (const auto& tool : listed.at("tools")) {
    // A missing description becomes empty text, while a missing name makes at() throw below.
    const std::string description = tool.value("description", std::string());
    out.push_back({{"description", first_sentence(description)}, {"name", tool.at("name")}});
  }
  // Sorted by name, so the manifest does not depend on the order in which the server lists its
  // tools.
  std::sort(out.begin(), out.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return a.at("name").get<std::string>() < b.at("name").get<std::string>();
  });
  return out;
}

namespace mcpb {

std::string entry_point(BundlePlatform platform) {
  return platform == BundlePlatform::Win32 ? "server/veltrix-mcp.exe" : "server/veltrix-mcp";
}

std::string platform_word(BundlePlatform platform) {
  // Reads the table from value to word, where parse_cli reads it from word to value. A platform
  // that is not in the table gives empty text.
  for (const auto& [word, which] : kBundlePlatforms) {
    if (which == platform) return std::string(word);
  }
  return {};
}

nlohmann::json manifest(const std::string& version, BundlePlatform platform) {
  const std::string entry = entry_point(platform);
  // args names its array type because an empty pair of braces would not become an empty JSON
  // array. ${__dirname} stays literal here; the app that installs the bundle replaces it with the
  // folder it unpacked to. The keys come out in alphabetical order, as nlohmann::json keeps its
  // objects sorted.
  return {
      {"author", {{"name", VELTRIX_MCPB_AUTHOR}}},
      {"compatibility", {{"platforms", nlohmann::json::array({platform_word(platform)})}}},
      {"description", kDescription},
      {"display_name", "Veltrix"},
      {"homepage", VELTRIX_MCPB_HOMEPAGE},
      {"icon", "icon.png"},
      {"keywords", {"dmx", "rdm", "lighting", "fixture", "diagnostics", "repair"}},
      {"long_description", kLongDescription},
      {"manifest_version", "0.2"},
      {"name", "veltrix"},
      {"repository", {{"type", "git"}, {"url", VELTRIX_MCPB_HOMEPAGE}}},
      {"server",
       {{"entry_point", entry},
        {"mcp_config",
         {{"args", nlohmann::json::array()}, {"command", "${__dirname}/" + entry}}},
        {"type", "binary"}}},
      {"tools", manifest_tools()},
      {"version", version},
  };
}

Result<std::string, std::string> archive(const std::string& executable, const std::string& version,
                                         BundlePlatform platform) {
  state::zip::ZipArchive zip;
  // The last argument is a Unix file mode in octal: 0100644 is a regular file, 040755 a folder and
  // 0100755 an executable file. Without the execute bits, an unpacker that honours modes would
  // leave a server that cannot be started on macOS or Linux.
  zip.add("manifest.json", manifest(version, platform).dump(2) + "\n", 0100644);
  zip.add("icon.png", std::string(bundle_icon()), 0100644);
  zip.add_folder("server/", 040755);
  zip.add(entry_point(platform), executable, 0100755);
  return zip.finish();
}

Status<ProgramError> write(const fs::path& binary, const std::string& version,
                           BundlePlatform platform, const fs::path& out) {
  // The bundle is complete in memory before anything is written, so an unreadable binary or a
  // failed build leaves an existing bundle as it was.
  auto executable = state::atomic::read_file(binary);
  if (!executable) return ProgramError{shown(binary), {executable.error().message()}};
  auto bytes = archive(*executable, version, platform);
  if (!bytes) return ProgramError{"building the bundle", {bytes.error()}};
  // A bare file name has an empty parent, which needs no folder made. For a parent that already
  // exists, create_directories returns false but sets no error, so the code is tested and not the
  // result.
  if (const fs::path parent = out.parent_path(); !parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return ProgramError{shown(parent), {core::io_message(ec.value())}};
  }
  if (auto placed = state::atomic::replace(out, *bytes); !placed) {
    return ProgramError{shown(out), {placed.error().message()}};
  }
  return Unit{};
}

}  // namespace mcpb
}  // namespace veltrix::mcp::standalone
