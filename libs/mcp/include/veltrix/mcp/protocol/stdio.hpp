#pragma once
// The stdio transport: one JSON-RPC message per line in on `in_fd`, one per
// line out on `out_fd`. Quick calls (Service::quick) run on the reading
// thread between messages; what that thread answers itself leaves in one
// write once it has handled the lines it read, before it waits for more
// (the answers to requests sent together go together). The other calls run
// in the session's lanes and write their answers as they end. At the end of input the calls still running are
// answered before it returns, as long as they end within the release limit:
// `input_ended` is the server's cue to end its line work early (calls on the
// line stop short and report what they did, calls waiting for it are
// refused); whatever still runs at the limit is cancelled and
// answered with an error that says so (Session::finish). Once the reading
// has ended or the stop descriptor turned readable, a write the client takes
// nothing of for a second gives up, and the output counts as gone, so that
// a client that reads no more cannot hold the server past its stop. Reading takes
// time linear in what is read, however long a line. True when the client initialized the session
// before its input ended.

#include <chrono>
#include <cstddef>
#include <functional>

#include "veltrix/mcp/protocol/service.hpp"

namespace veltrix::mcp::protocol {

struct StdioSettings {
  // Called once when the input ends, before the calls still running are waited for.
  std::function<void()> input_ended = {};
  // How long those calls get to end and answer: the five seconds the
  // application gives the engine to release its lines when it quits.
  std::chrono::milliseconds release_limit{5000};
  // A descriptor that turns readable when the server is to stop (a signal
  // came): the reading ends as at the end of input. None when negative.
  int stop_fd = -1;
  // The longest line read, its line feed aside: as much as the body of a
  // request over HTTP. A longer one is answered with a parse error (id
  // null) and skipped to its end; the session goes on.
  std::size_t line_limit = 4u << 20;
};

bool serve_stdio(Service& service, int in_fd = 0, int out_fd = 1, StdioSettings settings = {});

}  // namespace veltrix::mcp::protocol
