#include "veltrix/mcp/standalone/program.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/applog/install.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/knowledge/library/library.hpp"
#include "veltrix/state/secrets/os_store.hpp"
#include "veltrix/state/secrets/password.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/render.hpp"
#include "veltrix/mcp/captures/store.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/password.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/line/forward_line.hpp"
#include "veltrix/mcp/line/local_line.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/mcp/protocol/stdio.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/standalone/assistants_command.hpp"
#include "veltrix/mcp/standalone/bundle.hpp"
#include "veltrix/mcp/standalone/cli.hpp"
#include "veltrix/mcp/standalone/http_serving.hpp"
#include "veltrix/mcp/standalone/program_error.hpp"
#include "veltrix/mcp/standalone/schema_files.hpp"

namespace veltrix::mcp::standalone {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLeaveNeedsLocal =
    "--leave is for --sim or --port; this server asks the app, which leaves alone the units its "
    "list says";

constexpr const char* kLogTarget = "veltrix_mcp";

std::string text(const fs::path& p) { return core::utf8::to_valid(p.native()); }

// A password from the environment counts only when it has something besides
// white space and is valid text.
std::optional<std::string> password_from_environment() {
  const char* value = std::getenv("VELTRIX_MCP_PASSWORD");
  if (!value) return std::nullopt;
  std::string text = value;
  if (!core::utf8::is_valid(text)) return std::nullopt;
  if (text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return std::nullopt;
  return text;
}

// The password of the HTTP mode and whether it came from the environment.
// A fresh one on loopback: 127.0.0.0/8 or ::1, not an IPv4-mapped address
// (`mapped`), which takes the stored remote password.
Result<std::pair<std::string, bool>, ProgramError> http_password(const http::SocketAddress& listen,
                                                                 bool mapped) {
  if (auto given = password_from_environment()) {
    if (auto usable = http::usable_password(*given); !usable) {
      return err(ProgramError{"VELTRIX_MCP_PASSWORD", {usable.error()}});
    }
    return std::pair{*given, true};
  }
  if (listen.ip.is_loopback() && !mapped)
    return std::pair{state::secrets::generate_password(), false};
  auto store = state::secrets::OsStore::assistants(state::files::data_dir());
  auto stored = state::secrets::assistants_password(store);
  if (!stored) {
    return err(ProgramError{"reading the bench's password from this machine's secret store",
                            {stored.error().message()}});
  }
  return std::pair{*stored, false};
}

// Tables of the parameter library's folder, then those named on the command line.
Result<findings::manufacturer_pids::ManufacturerPids, ProgramError> load_tables(const Cli& cli) {
  findings::manufacturer_pids::ManufacturerPids pids;
  std::vector<fs::path> folders;
  if (auto library = knowledge::library::Library::default_user_dir()) {
    std::error_code ec;
    if (fs::is_directory(*library, ec)) folders.push_back(*library);
  }
  folders.insert(folders.end(), cli.pid_tables.begin(), cli.pid_tables.end());
  for (const auto& folder : folders) {
    if (auto loaded = pids.load_dir_inner(folder, cli.sim); !loaded) {
      return err(ProgramError{loaded.error().message(), {}});
    }
  }
  return pids;
}

// The write end of the pipe a stop signal is told through, for the handler.
std::atomic<int> stop_signal_fd{-1};

extern "C" void on_stop_signal(int) {
  const int saved = errno;
  const int fd = stop_signal_fd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char byte = 1;
    (void)!::write(fd, &byte, 1);
  }
  errno = saved;
}

// SIGINT, SIGTERM and SIGHUP make the stop's pipe readable for as long as
// this lives, rather than end the process at once; the handlers are put
// back as they were after.
class StopSignals {
 public:
  StopSignals() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
      fds_[0] = fds_[1] = -1;
      return;
    }
    stop_signal_fd.store(fds_[1], std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &before_[i]);
  }
  ~StopSignals() {
    if (fds_[0] < 0) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &before_[i], nullptr);
    stop_signal_fd.store(-1, std::memory_order_relaxed);
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Readable once a signal came; negative when no pipe could be made.
  int fd() const { return fds_[0]; }

 private:
  static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
  int fds_[2] = {-1, -1};
  std::array<struct sigaction, 3> before_{};
};

Status<ProgramError> serve_stdio(const server::BenchServer::Setup& setup) {
  // A signal stops the server the way the end of input does: the calls
  // under way end early and answer, the line is let go, and the program
  // ends with status 0.
  StopSignals signals;
  server::BenchServer bench(setup);
  // The end of input is the ordinary end, a client's or Ctrl-D at a
  // terminal, whether or not a client initialized first.
  // At the end of input the calls under way end early and answer, as at a stop.
  (void)protocol::serve_stdio(
      bench, 0, 1,
      {.input_ended = [drives = setup.drives] { drives->close(); }, .stop_fd = signals.fd()});
  // Input has ended: whatever still holds the line ends before the process does.
  setup.drives->stop_and_wait(std::chrono::seconds(30));
  return Unit{};
}

Status<ProgramError> serve_http(const Cli& cli, const server::BenchServer::Setup& setup,
                                ProgramEnd& end) {
  auto password = http_password(*cli.listen, cli.listen_mapped);
  if (!password) return std::move(password).error();
  const auto& [secret, from_environment] = *password;
  if (from_environment) {
    std::cerr << "veltrix-mcp: password from VELTRIX_MCP_PASSWORD — send it as `Authorization: "
                 "Bearer …`\n";
  } else {
    std::cerr << "veltrix-mcp: password " << secret << " — send it as `Authorization: Bearer "
              << secret << "`\n";
  }
  http::HttpConfig config;
  config.listen = *cli.listen;
  config.path = cli.path;
  config.allow_hosts = cli.allow_hosts;
  config.password = secret;
  config.gdtf_dir = cli.gdtf_dir;
  return serve_mcp_until_stopped(
      setup.line, std::move(config), [setup] { return std::make_unique<server::BenchServer>(setup); },
      setup.drives, {}, end);
}

// The log, the captures folders and store, the locale and the line, then the
// protocol on standard input and output or over HTTP until it ends.
Status<ProgramError> serve(const Cli& cli, ProgramEnd& end) {
  // A client that closes its end of the output (or of standard error) makes
  // the next write fail with EPIPE rather than end the process at once,
  // with the line still driven and its markers left: the server ends the
  // way it does when the client goes.
  ::signal(SIGPIPE, SIG_IGN);
  if (auto logs = state::applog::default_dir()) {
    state::applog::install(*logs, "mcp", state::applog::About::this_program("mcp").os);
  }
  std::vector<fs::path> folders = cli.dirs;
  for (const auto& d : folders) {
    std::error_code ec;
    if (!fs::is_directory(d, ec)) return ProgramError{text(d) + ": not a directory", {}};
  }
  if (folders.empty()) {
    auto fallback = stores::captures::Captures::default_dir();
    if (!fallback) return ProgramError{"no home directory: pass a captures DIR", {}};
    folders.push_back(*fallback);
  }
  auto locale = text::Locale::parse(cli.locale);
  if (!locale) return ProgramError{"--locale " + cli.locale, {locale.error().message()}};
  // The first sentence of a call may come after a signal: the messages are
  // read now, not during the stop.
  text::load_resource();

  // The store is read when a tool first needs it, never here: the count is
  // of the files a listing would read, found without reading one, so that
  // the server answers initialize at once however much the folders hold.
  auto store = std::make_shared<const captures::Store>(folders);
  std::string shown;
  for (const auto& f : folders) shown += (shown.empty() ? "" : ", ") + text(f);
  std::cerr << "veltrix-mcp: " << store->count_files() << " capture(s) under " << shown << "\n";

  line::SharedLine line;
  if (cli.sim || cli.port) {
    line::LocalParts parts;
    for (const auto& uid : cli.leave) parts.chosen.set(uid, false);
    auto tables = load_tables(cli);
    if (!tables) return std::move(tables).error();
    parts.pids = std::move(*tables);
    parts.models.load_samples(cli.sim);
    if (auto models = knowledge::quirks::default_user_dir()) {
      std::error_code ec;
      if (fs::is_directory(*models, ec)) (void)parts.models.load_dir(*models, cli.sim);
    }
    // One line per model file that did not read; serving goes on.
    for (const auto& file : parts.models.unreadable())
      std::cerr << "models: could not read " << file.string() << "\n";
    parts.locale = *locale;
    parts.captures = stores::captures::Captures::default_dir();
    line = cli.port ? line::LocalLine::on_port(*cli.port, std::move(parts))
                    : line::LocalLine::simulated(std::move(parts));
  } else {
    if (!cli.leave.empty()) return ProgramError{kLeaveNeedsLocal, {}};
    line = std::make_shared<line::ForwardLine>(line::server_file_path());
  }
  std::cerr << "veltrix-mcp: the line is " << line->describe() << "\n";
  core::log::info(kLogTarget, "the line is " + line->describe());

  server::BenchServer::Setup setup{
      .store = store, .line = line, .locale = *locale, .drives = drives::Drives::make()};
  // The console profiles desk_mode and scan read: the bench's own folder
  // unless the command line names another.
  if (cli.gdtf_dir) setup.gdtf_dir = *cli.gdtf_dir;
  return cli.listen ? serve_http(cli, setup, end) : serve_stdio(setup);
}

}  // namespace

int run_program(int argc, const char* const* argv) {
  // A write past the file-size limit (ulimit -f) fails with EFBIG, which
  // every writer reports as it does a full disk, its part file removed,
  // rather than end the process halfway through a file, the line still driven.
  ::signal(SIGXFSZ, SIG_IGN);
  auto parsed = parse_cli(argc, argv, std::cout, std::cerr);
  if (!parsed.cli) return parsed.exit_status;
  const Cli& cli = *parsed.cli;
  Status<ProgramError> outcome = Unit{};
  ProgramEnd end;
  if (!cli.command) {
    outcome = serve(cli, end);
  } else if (const auto* a = std::get_if<AssistantsCommand>(&*cli.command)) {
    std::error_code ec;
    const fs::path own = fs::read_symlink("/proc/self/exe", ec);
    outcome = run_assistants(*a, ec ? std::nullopt : std::optional<fs::path>(own), ec.message(),
                             std::cout);
    std::cout.flush();
  } else if (const auto* schema = std::get_if<SchemaCommand>(&*cli.command)) {
    outcome = schema->check ? check_schemas(schema->dir, std::cout) : write_schemas(schema->dir, std::cout);
    std::cout.flush();
  } else if (std::holds_alternative<ToolsCommand>(*cli.command)) {
    std::cout << manifest_tools().dump(2) << "\n";
    std::cout.flush();
  } else {
    const auto& bundle = std::get<McpbCommand>(*cli.command);
    std::error_code ec;
    std::optional<fs::path> binary = bundle.binary;
    if (!binary) {
      const fs::path own = fs::read_symlink("/proc/self/exe", ec);
      if (ec) {
        outcome = ProgramError{"this binary's path", {core::io_message(ec.value())}};
      } else {
        binary = own;
      }
    }
    if (binary) {
      outcome = mcpb::write(*binary, bundle.version, bundle.platform, bundle.out);
      if (outcome) std::cout << "built " << text(bundle.out) << "\n" << std::flush;
    }
  }
  if (!outcome) print_error(std::cerr, outcome.error());
  // Something the server ran was still inside the program's code at the
  // stop's limits: the process ends without running static destructors
  // under it.
  if (!end.whole) end_process(outcome ? 0 : 1);
  return outcome ? 0 : 1;
}

}  // namespace veltrix::mcp::standalone
