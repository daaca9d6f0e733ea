#pragma once
// The call of one tool's route: the arguments decoded into the parameter
// record P (a refusal is the protocol error), then the handler, whose answer
// or error text becomes the tool result. A handler takes the parameters, and
// the call's context when it works the line.

#include <functional>
#include <type_traits>

#include "veltrix/mcp/server/bench_server.hpp"

namespace veltrix::mcp::server {

template <class P, class Handler>
auto call_of(Handler handler) {
  return [handler](const BenchServer& server, const nlohmann::json& arguments,
                   protocol::CallContext& context) -> Result<std::string, protocol::RpcError> {
    auto params = decode_arguments<P>(arguments);
    if (!params) return err(params.error());
    if constexpr (std::is_invocable_v<Handler, const BenchServer&, P, protocol::CallContext&>)
      return tool_result_of(std::invoke(handler, server, std::move(*params), context));
    else
      return tool_result_of(std::invoke(handler, server, *params));
  };
}

}  // namespace veltrix::mcp::server
