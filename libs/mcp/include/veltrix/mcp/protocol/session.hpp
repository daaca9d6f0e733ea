#pragma once
// Session: one protocol session over a message transport. The transport
// hands every message it reads to `receive` (the reader keeps reading while
// calls run) and calls `finish` at the end of input; answers and requests to
// the client leave through the writer, one whole message per call, never two
// at once.
//
// Requests answered at once: initialize (the revision negotiated, the
// client's parameters kept), ping ({}), server/discover, tools/list,
// resources/list (unless the service says it is not quick now: then in the
// reading lane), resources/templates/list (empty). tools/call and
// resources/read run on call pools, concurrently: the session's own, or
// ones that every session of a server shares (CallPool). There are two
// lanes: tool calls that may hold the line (Service::holds_line) take the
// line lane; the calls that only read (the other tools, resources/read)
// take the reading lane, so a quick read never waits behind calls that
// wait for the line. A quick call (Service::quick) takes no lane: it runs
// within `receive`, on the transport's thread, and its answer goes to the
// writer there, with no hop to another thread. A notifications/cancelled cancels that call's token and no answer is sent
// for it. Any other method is -32601; a message that is no JSON, or
// that names a key twice in any object, is -32700,
// one that is no request, notification or answer -32600, and one whose id a
// request still in flight has -32600 naming it (id null: the first goes on
// and gets its own answer). Under the revisions whose JSON-RPC has batches
// (takes_batches) an array is a batch: each of its messages is taken as
// though it came alone (an initialize in it is refused), and each request
// answered on its own; under the others it is -32600. Answers to the
// session's own requests (ids "veltrix-{n}", never the client's) are routed
// back to them.
//
// A transport that answers each request on a channel of its own (HTTP)
// gives a RoutedWriter: with every message it gets the id of the client's
// request the message belongs to (the answer to it, or a request or
// notification a call sent while it ran), null for the rest, and whether
// the message is that answer (so the transport need not read it back).
//
// A tools/call whose "_meta" holds a "progressToken" carries it in its
// context (`report_progress`).
//
// `finish` cancels every call still running and every request waiting for
// the client, then waits for the calls to end; their answers are dropped.
// `settle` is the gentle end that comes first when a server stops: requests
// waiting for the client fail, and the calls get up to a time limit to end
// and answer as usual.

#include <any>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "veltrix/mcp/protocol/call_pool.hpp"
#include "veltrix/mcp/protocol/envelope.hpp"
#include "veltrix/mcp/protocol/service.hpp"

namespace veltrix::mcp::protocol {

class Session {
 public:
  using Writer = std::function<void(std::string message)>;
  using RoutedWriter =
      std::function<void(std::string message, const nlohmann::json& related, bool answer)>;

  // `threads`: how many calls that may hold the line run at once, on a pool
  // of the session's own; reading calls have a pool of kReadingThreads.
  Session(Service& service, Writer writer, std::size_t threads = 4);
  Session(Service& service, RoutedWriter writer, std::size_t threads = 4);
  // Calls run on `line_lane` and `reading_lane`, shared with other sessions
  // (one pool may serve as both, and the lanes are then one).
  Session(Service& service, RoutedWriter writer, std::shared_ptr<CallPool> line_lane,
          std::shared_ptr<CallPool> reading_lane);

  static constexpr std::size_t kReadingThreads = 2;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // `http_request`: what the call's context carries as its HTTP request (see
  // CallContext); empty for other transports.
  void receive(std::string_view message, std::any http_request = {});
  // A message the transport has already read as JSON (it looked inside).
  void receive_json(const nlohmann::json& message, std::any http_request = {});
  // One message, not a batch, whose envelope the transport has read already
  // (`envelope` is read_envelope of it), so that it is not read again.
  void receive_read(const nlohmann::json& message, const Envelope& envelope,
                    std::any http_request = {});
  void finish();
  // Answers every call still running with `unfinished` (their own answers
  // are then dropped), then finishes.
  void finish(const RpcError& unfinished);
  // Fails every request waiting for the client, then waits up to `limit`
  // (on the system's clock) for the calls to end; true when none runs any
  // more. Calls that end meanwhile answer as usual.
  bool settle(std::chrono::milliseconds limit);
  // How many calls run or wait for a thread of the pool.
  std::size_t calls() const;
  // True once the client has sent its initialize request.
  bool initialized() const;
  // The revision its initialize negotiated; empty before.
  std::string revision() const;

  // The session as the client's peer (requests to the client).
  std::shared_ptr<Peer> peer() const;

  struct State;  // the session's shared state (private to its source)

 private:
  std::shared_ptr<State> state_;
};

// What a call still running when its server stops is answered.
inline constexpr const char* kStoppedBeforeTheEnd = "the server stopped before this call ended";

// Whether the JSON-RPC of `revision` has batches (2024-11-05, 2025-03-26).
bool takes_batches(std::string_view revision);
// The refusal of a request whose id another request in flight has.
RpcError id_in_use(const nlohmann::json& id);

// Message texts, compact.
std::string result_message(const nlohmann::json& id, std::string_view result_text);
std::string error_message(const nlohmann::json& id, const RpcError& error);

}  // namespace veltrix::mcp::protocol
