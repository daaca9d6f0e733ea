#pragma once
// The Model Context Protocol as the bench speaks it: JSON-RPC 2.0 messages,
// the revisions it knows, and the interface a server offers the protocol
// layer (`Service`). A transport carries messages in and out and gives each
// call its context (`CallContext`): the cancellation token, the peer for
// requests to the client and, over HTTP, the request head.

#include <any>
#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"

namespace veltrix::mcp::protocol {

// The revisions this implementation knows, oldest first.
inline constexpr std::array<std::string_view, 5> kRevisions = {
    "2024-11-05", "2025-03-26", "2025-06-18", "2025-11-25", "2026-07-28"};
// What an initialize request gets when it asks for no revision of the first
// four (the newest included).
inline constexpr std::string_view kFallbackRevision = "2025-11-25";
// The revision answered to a client that asks for `requested`.
std::string_view negotiate(std::string_view requested);

// JSON-RPC error codes.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kResourceNotFound = -32002;

// A protocol error, written {code, message} without data.
struct RpcError {
  int code = kInternalError;
  std::string message;
  friend bool operator==(const RpcError&, const RpcError&) = default;
};

// Shared by the call and whoever may cancel it (the client's cancellation,
// the end of the session).
class CancellationToken {
 public:
  CancellationToken() : state_(std::make_shared<std::atomic<bool>>(false)) {}
  void cancel() const { state_->store(true, std::memory_order_release); }
  bool cancelled() const { return state_->load(std::memory_order_acquire); }

 private:
  std::shared_ptr<std::atomic<bool>> state_;
};

// The client at the other end of a session: requests and notifications to
// it (elicitation, progress) and what it declared when it initialized. A
// call's peer sends them as part of that call, so that a transport which
// answers each request on a stream of its own (HTTP) carries them there.
class Peer {
 public:
  virtual ~Peer() = default;
  // Sends a request to the client; the future holds its result or error.
  // Ended with an error when the session ends first.
  virtual std::future<Result<nlohmann::json, RpcError>> request(std::string method,
                                                                nlohmann::json params) = 0;
  // Sends a notification to the client; a peer with nowhere to send it drops it.
  virtual void notify(std::string method, nlohmann::json params);
  // The client's initialize parameters (null before initialize).
  virtual nlohmann::json client_params() const = 0;
};

// True when the client declared form elicitation: "elicitation" as {} or
// with a "form" member ("url" alone is no form).
bool declares_form_elicitation(const nlohmann::json& client_params);

struct CallContext {
  CancellationToken token;
  std::shared_ptr<Peer> peer;
  // The request's "_meta.progressToken" (a string or an integer); null when
  // the client asked for no progress.
  nlohmann::json progress_token;
  // Over HTTP: the request the call came in, as a shared_ptr<const
  // http::Request> (the live tools' cancellation check reads its hang_up
  // flag); empty otherwise.
  std::any http_request;
};

// Tells the client how far the call has come ("notifications/progress"),
// when it asked to be told; `total` and `message` only when given.
// `progress` must grow from one report to the next.
void report_progress(const CallContext& context, double progress, std::optional<double> total = {},
                     std::string message = {});

// What a server offers the protocol layer. Calls may run concurrently.
class Service {
 public:
  virtual ~Service() = default;
  // The initialize answer without its revision: "capabilities",
  // "serverInfo", "instructions".
  virtual nlohmann::json server_info() const = 0;
  // The tools/list answer as JSON text.
  virtual std::string list_tools() const = 0;
  // A tools/call: the answer's JSON text, or a protocol error.
  virtual Result<std::string, RpcError> call_tool(std::string_view name,
                                                  const nlohmann::json& arguments,
                                                  CallContext& context) = 0;
  // Whether a call of the tool `name` may hold the line (wait for it, work
  // it). Calls that do not only read (captures, help pages, schemas) and run
  // in a lane of their own, never behind calls that hold the line. A service
  // that does not say treats every tool call as one that may.
  virtual bool holds_line(std::string_view name) const;
  // Whether a call of the tool `name`, one that does not hold the line, is
  // quick: it reads only the few files the server keeps and never waits (for
  // the line, the client or a lock held long), so that the thread that
  // brings its request runs it and writes its answer, with no hop to another
  // thread. A service that does not say runs every call in a lane.
  virtual bool quick(std::string_view name) const;
  // The same for one call with its arguments: a call that is refused at
  // once (an unknown tool, arguments that do not read) is as quick. A
  // service that does not say asks `quick`.
  virtual bool quick_call(std::string_view name, const nlohmann::json& arguments) const;
  // Whether resources/list is as quick: answered at once on the thread that
  // brings it. When not, it runs in the reading lane as resources/read does.
  // A service that does not say answers it at once.
  virtual bool quick_resource_list() const;
  // resources/list and resources/read.
  virtual Result<std::string, RpcError> list_resources() const;
  virtual Result<std::string, RpcError> read_resource(std::string_view uri) const;
};

}  // namespace veltrix::mcp::protocol
