#include "veltrix/mcp/standalone/program.hpp"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/diagnostics/captures/captures.hpp"
#include "veltrix/diagnostics/text/locale.hpp"
#include "veltrix/mcp/line/forward_line.hpp"
#include "veltrix/mcp/line/local_line.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/mcp/protocol/stdio.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/standalone/assistants_command.hpp"
#include "veltrix/mcp/standalone/cli.hpp"
#include "veltrix/mcp/standalone/program_error.hpp"

namespace veltrix::mcp::standalone {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLeaveNeedsLocal =
    "--leave is for --sim or --port; this server asks the app, which leaves alone the units its "
    "list says";

std::string text(const fs::path& p) { return core::utf8::to_valid(p.native()); }

// The captures folders, the locale and the line, then the protocol on
// standard input and output until it ends.
Status<ProgramError> serve(const Cli& cli) {
  std::vector<fs::path> folders = cli.dirs;
  for (const auto& d : folders) {
    std::error_code ec;
    if (!fs::is_directory(d, ec)) return ProgramError{text(d) + ": not a directory", {}};
  }
  if (folders.empty()) {
    auto fallback = diagnostics::captures::Captures::default_dir();
    if (!fallback) return ProgramError{"no home directory: pass a captures DIR", {}};
    folders.push_back(*fallback);
  }
  auto locale = diagnostics::text::Locale::parse(cli.locale);
  if (!locale) return ProgramError{"--locale " + cli.locale, {locale.error().message()}};

  std::string shown;
  for (const auto& f : folders) shown += (shown.empty() ? "" : ", ") + text(f);
  std::cerr << "veltrix-mcp: captures under " << shown << "\n";

  line::SharedLine line;
  if (cli.sim || cli.port) {
    line::LocalParts parts;
    for (const auto& uid : cli.leave) parts.chosen.set(uid, false);
    parts.locale = *locale;
    parts.captures = diagnostics::captures::Captures::default_dir();
    parts.models.load_samples(cli.sim);
    line = cli.port ? line::LocalLine::on_port(*cli.port, std::move(parts))
                    : line::LocalLine::simulated(std::move(parts));
  } else {
    if (!cli.leave.empty()) return ProgramError{kLeaveNeedsLocal, {}};
    line = std::make_shared<line::ForwardLine>(line::server_file_path());
  }
  std::cerr << "veltrix-mcp: the line is " << line->describe() << "\n";

  server::BenchServer bench({.line = line, .locale = *locale});
  protocol::serve_stdio(bench);
  // Input has ended: whatever still holds the line ends before the process does.
  bench.setup().drives->stop_and_wait(std::chrono::seconds(30));
  return Unit{};
}

}  // namespace

int run_program(int argc, const char* const* argv) {
  auto parsed = parse_cli(argc, argv, std::cout, std::cerr);
  if (!parsed.cli) return parsed.exit_status;
  const Cli& cli = *parsed.cli;
  Status<ProgramError> outcome = Unit{};
  if (!cli.command) {
    outcome = serve(cli);
  } else if (const auto* a = std::get_if<AssistantsCommand>(&*cli.command)) {
    std::error_code ec;
    const fs::path own = fs::read_symlink("/proc/self/exe", ec);
    outcome = run_assistants(*a, ec ? std::nullopt : std::optional<fs::path>(own), ec.message(),
                             std::cout);
    std::cout.flush();
  } else {
    const char* name = std::holds_alternative<SchemaCommand>(*cli.command) ? "schema"
                       : std::holds_alternative<ToolsCommand>(*cli.command) ? "tools"
                                                                             : "mcpb";
    outcome = ProgramError{std::string("the `") + name +
                               "` subcommand is not part of this build of veltrix-mcp yet",
                           {}};
  }
  if (!outcome) {
    print_error(std::cerr, outcome.error());
    return 1;
  }
  return 0;
}

}  // namespace veltrix::mcp::standalone
