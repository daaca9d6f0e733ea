#pragma once
// The protocol over HTTP (the streamable HTTP transport): the handler that
// serve_http puts at the protocol endpoint.
//
//   auto endpoint = McpEndpoint::make([&] { return std::make_unique<BenchServer>(setup); });
//   serve_http(line, config, {endpoint->handler(), bench_routes});
//
// An initialize request (POSTed without a session) opens a session with a
// service of its own and answers with its id in "Mcp-Session-Id"; every
// later request names it (none: 400, unknown or ended: 404). A POSTed
// request is answered with its JSON-RPC answer as "application/json",
// unless the call sends the client something first (a progress
// notification, an elicitation request) and the client's Accept names
// "text/event-stream": then the answer becomes an event stream carrying
// those messages and, last, the answer. The client answers a request of
// the server's in a POST of its own; that, and any notification, gets 202.
// A client that takes no event streams is offered no elicitation, and a
// request to it fails at once. DELETE ends the session (its calls are
// cancelled and waited for); GET opens no stream here (405). Each call's
// context carries its request (shared_ptr<const Request>, whose hang_up
// tells that the client went). `close` (also the server's
// Services::stopping) ends every session and so every stream.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/protocol/service.hpp"

namespace veltrix::mcp::http {

class McpEndpoint : public std::enable_shared_from_this<McpEndpoint> {
 public:
  using MakeService = std::function<std::unique_ptr<protocol::Service>()>;

  static std::shared_ptr<McpEndpoint> make(MakeService make_service);
  ~McpEndpoint();  // ends every session

  // The handler for Services::service; it keeps the endpoint alive.
  Handler handler();
  // Ends every session: their calls are cancelled and waited for.
  void close();
  std::size_t sessions() const;

  struct Open;  // one session (private to the source)

 private:
  explicit McpEndpoint(MakeService make_service) : make_service_(std::move(make_service)) {}
  void serve(Request request, Reply reply);

  MakeService make_service_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<Open>> open_;
  bool closed_ = false;
};

}  // namespace veltrix::mcp::http
