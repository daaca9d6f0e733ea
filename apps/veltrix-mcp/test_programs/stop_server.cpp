// The program's HTTP serving and stop over a tool server whose reads take
// their time, for the tests of a stop while reading calls run. The captures
// folder is the first argument; reading a file whose name begins with
// "slow" takes 25 ms, one whose name begins with "stuck" 60 s (a read that
// pays no heed to the stop). The second argument is the release limit in
// milliseconds. Its password is $VELTRIX_MCP_PASSWORD; it listens on a port
// of 127.0.0.1 the system chooses and, like the program, says where on
// standard error. Each read that takes its time says "reading {name}"
// there first. A read that pays no heed looks every 5 ms whether the
// program's static objects are being destroyed under it (a static object
// whose destructor says so and then waits 200 ms), and says "read on past
// the static destructors" once it sees it: the process is to end without
// running them while a thread is still inside its code.
//
//   veltrix_mcp_stop_server CAPTURES RELEASE_MS

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/standalone/http_serving.hpp"

namespace {

// Set by the destructor of `destroying`, never destroyed itself.
std::atomic<bool> statics_destroyed{false};

struct DestroyedLast {
  ~DestroyedLast() {
    statics_destroyed.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
} destroying;

void stuck_read() {
  for (int i = 0; i < 12'000; ++i) {
    if (statics_destroyed.load()) {
      const char said[] = "read on past the static destructors\n";
      (void)!::write(2, said, sizeof said - 1);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  namespace mcp = veltrix::mcp;
  if (argc < 3 || !std::getenv("VELTRIX_MCP_PASSWORD")) {
    std::cerr << "usage: VELTRIX_MCP_PASSWORD=... veltrix_mcp_stop_server CAPTURES RELEASE_MS\n";
    return 2;
  }
  auto store = std::make_shared<mcp::captures::Store>(
      std::vector<std::filesystem::path>{std::filesystem::path(argv[1])},
      [](const std::filesystem::path& path) {
        const std::string name = path.filename().string();
        if (!name.starts_with("slow") && !name.starts_with("stuck")) return;
        std::cerr << ("reading " + name + "\n") << std::flush;
        if (name.starts_with("slow"))
          std::this_thread::sleep_for(std::chrono::milliseconds(25));
        else
          stuck_read();
      });
  mcp::server::BenchServer::Setup setup{.store = store,
                                        .drives = mcp::drives::Drives::make(),
                                        .gdtf_dir = std::nullopt,
                                        .models_dir = std::nullopt};
  mcp::http::HttpConfig config;
  config.password = std::getenv("VELTRIX_MCP_PASSWORD");
  mcp::http::EndpointSettings settings;
  settings.release_limit = std::chrono::milliseconds(std::stoi(argv[2]));
  mcp::standalone::ProgramEnd end;
  auto served = mcp::standalone::serve_mcp_until_stopped(
      nullptr, std::move(config), [setup] { return std::make_unique<mcp::server::BenchServer>(setup); },
      setup.drives, settings, end);
  if (!served) {
    std::cerr << served.error().message << "\n";
    return 1;
  }
  if (!end.whole) mcp::standalone::end_process(0);
  return 0;
}
