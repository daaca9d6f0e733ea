// Serves one BenchServer over stdio, for tests that drive it with an outside
// client. The markers folder is $VELTRIX_RUNNING_DIR (read by the server
// itself); the captures folder, when given, is the first argument. No line,
// GDTF folder or model files: only the reading tools are offered.
//
//   veltrix_mcp_stdio_server [captures folder]

#include <chrono>
#include <filesystem>

#include "veltrix/mcp/protocol/stdio.hpp"
#include "veltrix/mcp/server/bench_server.hpp"

int main(int argc, char** argv) {
  namespace mcp = veltrix::mcp;
  std::shared_ptr<const mcp::captures::Store> store;
  if (argc > 1)
    store = std::make_shared<mcp::captures::Store>(
        std::vector<std::filesystem::path>{std::filesystem::path(argv[1])});
  mcp::server::BenchServer server(
      {.store = store, .gdtf_dir = std::nullopt, .models_dir = std::nullopt});
  mcp::protocol::serve_stdio(server, 0, 1,
                             {.input_ended = [drives = server.setup().drives] { drives->close(); }});
  // Every call has ended with the input; what still holds the line goes now.
  server.setup().drives->stop_and_wait(std::chrono::seconds(30));
  return 0;
}
