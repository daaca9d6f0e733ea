/*
 * Turns the command line into a Cli value, or into an exit code when there is nothing to run.
 * parse_cli binds the options to variables, lets CLI11 check and fill them, answers help and
 * errors itself, and then converts the local texts into the typed fields of Cli. The conversion
 * leans on the validators: a refused value ends the parse, so units and paths are not tested
 * again. The subcommand given, if any, ends up in cli.command.
 */
#include "veltrix/mcp/standalone/cli.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/applog/install.hpp"

namespace veltrix::mcp::standalone {

namespace {

constexpr const char* kAbout =
    "MCP server over captured Veltrix diagnostics, for agent-assisted diagnosis";

// Values are checked as they are read; a non-empty text is the refusal.
const CLI::Validator kPath(
    [](std::string& v) { return v.empty() ? std::string("a path may not be empty") : std::string(); },
    "", "path");
// The bundle's version passes through this check and goes into a manifest written with nlohmann's
// dump, which throws on invalid UTF-8 by default.
const CLI::Validator kText(
    [](std::string& v) {
      return core::utf8::is_valid(v) ? std::string() : std::string("invalid UTF-8 was detected");
    },
    "", "text");
// Uses the same parser as the conversion after the parse, which is why that one can dereference
// its result without a test.
const CLI::Validator kUid(
    [](std::string& v) {
      auto uid = rdm::Uid::parse(v);
      return uid ? std::string() : uid.error().message();
    },
    "", "uid");
// The parsed address is dropped here, as a validator can give back just a refusal; the text is
// parsed again once all checks have passed.
const CLI::Validator kAddress(
    [](std::string& v) {
      return http::parse_socket_address(v) ? std::string() : std::string("invalid socket address syntax");
    },
    "", "address");

// A second use of the option becomes a parse error instead of one value quietly winning. Options
// that may repeat, such as --leave and --pid-tables, are left unwrapped.
CLI::Option* once(CLI::Option* o) { return o->multi_option_policy(CLI::MultiOptionPolicy::Throw); }

}  // namespace

Parsed parse_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& errors) {
  CLI::App app(kAbout, "veltrix-mcp");
  app.set_version_flag("-V,--version", "veltrix-mcp " + std::string(state::applog::program_version()));
  // With no subcommand, cli.command keeps its initial value; naming two is a parse error.
  app.require_subcommand(0, 1);

  // Options whose field already has a fitting type write straight into cli, and its initial values
  // serve as their defaults. The others land in the locals below, which must live until app.parse
  // is done because CLI11 holds references to them.
  Cli cli;
  std::vector<std::string> dirs, leave, pid_tables;
  std::string port, listen, gdtf_dir;
  app.add_option("DIR", dirs,
                 "Directories holding captures (the reports, monitor sessions and PID tables the "
                 "Veltrix app and this server's `scan` save). Walked on every request, four levels "
                 "deep. Defaults to the per-user captures folder the app saves into, so a client "
                 "config is just `{\"command\": \"veltrix-mcp\"}`; the suggested HTTP address "
                 "is `--listen 127.0.0.1:8765`")
      ->check(kPath);
  auto* sim = once(app.add_flag("--sim", cli.sim,
                                "Work the simulated fixtures rather than forwarding to the app — the "
                                "whole thing, end to end, with no hardware"));
  auto* port_option = once(app.add_option(
      "--port", port,
      "Open this serial port, instead of asking the Veltrix app. For a bench with no app running: "
      "the port is opened per scan and released (a watch holds it for its duration), but a widget "
      "can only be held by one process at a time"));
  port_option->type_name("PORT")->check(kText);
  // CLI11 applies an exclusion in both directions, so giving both is an error in either order.
  sim->excludes(port_option);
  // A list option would otherwise keep taking the words that follow it: in `--leave UID DIR` the
  // folder would be read as another unit and refused. With extra arguments off, each --leave takes
  // one value and repeated uses add up.
  app.add_option("--leave", leave,
                 "(With --sim or --port) Leave this unit alone: discovery still finds it, but no "
                 "scan, watch or drive reads it, and an assistant that names it is told so. "
                 "Repeatable. The app's server keeps the sidebar's choice instead")
      ->type_name("UID")
      ->allow_extra_args(false)
      ->check(kUid);
  once(app.add_option("--listen", listen,
                      "Serve over HTTP on this address instead of stdio (e.g. 127.0.0.1:8765). "
                      "Every request needs a password (`Authorization: Bearer …`), printed at "
                      "start: beyond loopback the bench's own, the one the app's Settings show; "
                      "on loopback one made fresh for this run; `$VELTRIX_MCP_PASSWORD` instead "
                      "of either"))
      ->type_name("ADDR")
      ->check(kAddress);
  once(app.add_option("--path", cli.path, "URL path the HTTP endpoint is served under"))
      ->type_name("PATH")
      ->check(kText);
  app.add_option("--allow-host", cli.allow_hosts,
                 "(HTTP) Also accept these `Host` header values (repeatable). Every request must "
                 "name this machine: on loopback, a loopback name; on another interface, any IP "
                 "address or this machine's own hostname and `.local` name. That check is what "
                 "stops a web page re-pointing its own name here (DNS rebinding). This is for a "
                 "name the machine cannot know it has — a DNS alias, a reverse proxy")
      ->type_name("HOST[:PORT]")
      ->allow_extra_args(false)
      ->check(kText);
  once(app.add_option("--locale", cli.locale, "Language the text renders in (BCP 47)"))
      ->type_name("LOCALE")
      ->check(kText);
  once(app.add_option("--gdtf-dir", gdtf_dir,
                      "Folder of `.gdtf` console profiles — the files loaded into the lighting "
                      "console — which `desk_mode` reads to say what a console calls the mode a "
                      "fixture is in. Defaults to the bench's own `gdtf/` folder beside the "
                      "captures; a folder with nothing in it is not an error, it is a bench that "
                      "has been given no files yet"))
      ->type_name("DIR")
      ->check(kPath);
  // Greedy reading would go unnoticed here: a capture folder after the value passes the same path
  // check and would be taken for another table folder.
  app.add_option("--pid-tables", pid_tables,
                 "Directories of manufacturer PID tables to name private PIDs a scanned fixture "
                 "won't describe itself. The user library is loaded first, as everywhere else")
      ->type_name("DIR")
      ->allow_extra_args(false)
      ->check(kPath);

  // Each subcommand fills its own struct, and the one that was parsed is copied into cli.command
  // at the end.
  SchemaCommand schema;
  std::string schema_dir;
  auto* schema_cmd =
      app.add_subcommand("schema", "Write the JSON Schema for every document Veltrix writes");
  schema_cmd->add_option("DIR", schema_dir, "Where to write `<name>.json` files; `schema/` in the repo")
      ->required()
      ->check(kPath);
  once(schema_cmd->add_flag("--check", schema.check,
                            "Fail if the files there differ from what the types generate"));

  auto* tools_cmd = app.add_subcommand(
      "tools",
      "Print, as JSON, every tool this server offers while it can reach a fixture — the `.mcpb` "
      "manifest's `tools` (written by `veltrix-mcp mcpb`)");
  // An empty group name hides the subcommand from the help listing; it still runs.
  tools_cmd->group("");

  McpbCommand mcpb;
  std::string mcpb_out, mcpb_platform, mcpb_binary;
  auto* mcpb_cmd = app.add_subcommand(
      "mcpb",
      "Write the Claude Desktop extension (`.mcpb`) carrying this binary: the bundle a release "
      "ships and `assistants --connect claude-desktop --bundle` installs");
  mcpb_cmd->add_option("OUT", mcpb_out, "The `.mcpb` to write")->required()->check(kPath);
  once(mcpb_cmd->add_option("--version", mcpb.version,
                            "The app's version, so the extension and the app agree"))
      ->type_name("VERSION")
      ->required()
      ->check(kText);
  // These words must match those in kBundlePlatforms. One that passed here but was missing there
  // would leave mcpb.platform at its initial value.
  once(mcpb_cmd->add_option("--platform", mcpb_platform, "The platform it is for"))
      ->type_name("PLATFORM")
      ->required()
      ->check(CLI::IsMember({"darwin", "win32", "linux"}));
  once(mcpb_cmd->add_option(
           "--binary", mcpb_binary,
           "The server to carry, when it is not this binary: one built for a CPU this machine "
           "cannot run (the Windows ARM64 package, built on x64), whose tools are this one's "
           "since both are one source"))
      ->type_name("PATH")
      ->check(kPath);

  AssistantsCommand assistants;
  std::string connect, disconnect, server, bundle;
  auto* assistants_cmd = app.add_subcommand(
      "assistants",
      "Which AI assistants on this machine are connected to this server, and connect or "
      "disconnect one. The same detection the app's Settings → AI Assistant pane shows");
  auto* connect_option = once(assistants_cmd->add_option(
      "--connect", connect,
      "Connect this assistant: claude-desktop, cursor, vscode, claude-code, or other (prints the "
      "config snippet)"));
  connect_option->type_name("ID")->check(kText);
  auto* disconnect_option =
      once(assistants_cmd->add_option("--disconnect", disconnect, "Disconnect this assistant"));
  disconnect_option->type_name("ID")->check(kText);
  // Because of this, at most one of the two fields in AssistantsCommand is set.
  connect_option->excludes(disconnect_option);
  once(assistants_cmd->add_option("--server", server,
                                  "The server binary to register; this executable by default"))
      ->type_name("PATH")
      ->check(kPath);
  once(assistants_cmd->add_option("--bundle", bundle,
                                  "The Desktop Extension bundle (`.mcpb`) Claude Desktop installs"))
      ->type_name("PATH")
      ->check(kPath);

  std::vector<std::string> help_topics;
  auto* help_cmd =
      app.add_subcommand("help", "Print this message or the help of the given subcommand(s)");
  // Takes several words, but the first alone is looked up below.
  help_cmd->add_option("COMMAND", help_topics);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit writes help and version text to out and complaints to errors. Help and version arrive
    // as exceptions too, with code 0, which is kept. CLI11's other codes are folded into 2, so a
    // value refused by a validator, 105 in CLI11, ends as 2.
    const int code = app.exit(e, out, errors);
    return {std::nullopt, e.get_exit_code() == 0 ? code : 2};
  }
  if (help_cmd->parsed()) {
    const CLI::App* about = &app;
    if (!help_topics.empty()) {
      try {
        // Throws for an unknown name. Being hidden from the listing makes no difference, so `help
        // tools` works.
        about = app.get_subcommand(help_topics.front());
      } catch (const CLI::OptionNotFound&) {
        errors << "error: unrecognized subcommand '" << help_topics.front() << "'\n";
        return {std::nullopt, 2};
      }
    }
    // The formatter directly: App::help would describe the help subcommand itself.
    out << about->get_formatter()->make_help(about, about->get_name(), CLI::AppFormatMode::Normal);
    return {std::nullopt, 0};
  }

  for (auto& d : dirs) cli.dirs.emplace_back(d);
  // count() tells whether the option was given, whatever its text. For the path options below, an
  // empty string is enough to mean "not given", because kPath refuses an empty value.
  if (port_option->count()) cli.port = port;
  // Cannot be empty here, since kUid has already parsed each of these texts.
  for (const auto& u : leave) cli.leave.push_back(*rdm::Uid::parse(u));
  if (!listen.empty()) cli.listen = http::parse_socket_address(listen);
  // Set when the address was written in brackets, as IPv6 is, but did not parse as v6. It reads
  // the result of the line above, so the order matters.
  cli.listen_mapped = cli.listen && !cli.listen->ip.v6 && listen.starts_with('[');
  if (!gdtf_dir.empty()) cli.gdtf_dir = gdtf_dir;
  for (auto& d : pid_tables) cli.pid_tables.emplace_back(d);
  if (schema_cmd->parsed()) {
    // Needs no test, as DIR is required once this subcommand is named.
    schema.dir = schema_dir;
    cli.command = schema;
  } else if (tools_cmd->parsed()) {
    cli.command = ToolsCommand{};
  } else if (mcpb_cmd->parsed()) {
    mcpb.out = mcpb_out;
    // Turns the checked word into its enum value; the loop has no branch for a miss because
    // IsMember has already limited the choice.
    for (const auto& [word, platform] : kBundlePlatforms) {
      if (word == mcpb_platform) mcpb.platform = platform;
    }
    if (!mcpb_binary.empty()) mcpb.binary = mcpb_binary;
    cli.command = mcpb;
  } else if (assistants_cmd->parsed()) {
    if (connect_option->count()) assistants.connect = connect;
    if (disconnect_option->count()) assistants.disconnect = disconnect;
    if (!server.empty()) assistants.server = server;
    if (!bundle.empty()) assistants.bundle = bundle;
    cli.command = assistants;
  }
  // A filled Cli with code 0 means go on. The earlier returns leave it empty, and their code is
  // then the result.
  return {std::move(cli), 0};
}

}  // namespace veltrix::mcp::standalone
