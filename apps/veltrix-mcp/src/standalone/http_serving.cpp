#include "veltrix/mcp/standalone/http_serving.hpp"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "veltrix/core/log.hpp"

namespace veltrix::mcp::standalone {

namespace {

constexpr const char* kServingLogTarget = "veltrix_mcp";

}  // namespace

Status<ProgramError> serve_mcp_until_stopped(line::SharedLine line, http::HttpConfig config,
                                             http::McpEndpoint::MakeService make_service,
                                             std::shared_ptr<drives::Drives> drives,
                                             http::EndpointSettings settings, ProgramEnd& end) {
  config.stop_on_signal = true;
  auto endpoint = http::McpEndpoint::make(std::move(make_service), std::move(settings));
  auto handle = http::serve_http(std::move(line), std::move(config),
                                 {.service = endpoint->handler(), .bench_routes = {},
                                  .drives = std::move(drives),
                                  .stopping = [endpoint] { endpoint->close(); }});
  if (!handle) return ProgramError{handle.error().message(), {}};
  std::cerr << "veltrix-mcp: MCP endpoint at " << handle->url() << "\n";
  core::log::info(kServingLogTarget, "serving MCP at " + handle->url());
  handle->wait_done();
  // The server's own stop has begun the endpoint's close already; this one
  // returns at once.
  endpoint->close();
  end.whole = handle->shutdown();
  if (!end.whole) {
    // A call still inside it may yet use the endpoint, and letting it go
    // would wait for the call's pool: it is kept until the process ends.
    static auto* kept = new std::vector<std::shared_ptr<http::McpEndpoint>>();
    kept->push_back(endpoint);
  }
  return Unit{};
}

void end_process(int status) {
  if (auto* logger = core::log::logger()) logger->flush();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ::_exit(status);
}

}  // namespace veltrix::mcp::standalone
