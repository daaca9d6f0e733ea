// Serves one BenchServer over stdio, for tests that drive it with an outside
// client. The markers folder is $VELTRIX_RUNNING_DIR (read by the server
// itself); with no line, only the reading tools are offered.

#include <chrono>

#include "veltrix/mcp/protocol/stdio.hpp"
#include "veltrix/mcp/server/bench_server.hpp"

int main() {
  veltrix::mcp::server::BenchServer server({});
  veltrix::mcp::protocol::serve_stdio(server);
  // Every call has ended with the input; what still holds the line goes now.
  server.setup().drives->stop_and_wait(std::chrono::seconds(30));
  return 0;
}
