/*
 * Pairs bad messages with the id their answer must carry, and builds that answer. A test sends
 * `message` and compares the reply with `invalid_request_answer(id)`.
 */
#pragma once
// Ill-formed JSON-RPC envelopes and the id each must be answered with
// (-32600 Invalid Request), shared by the tests of every transport.

#include <nlohmann/json.hpp>
#include <vector>

namespace veltrix::mcp::protocol::testing {

struct IllFormed {
  const char* message;
  nlohmann::json id;  // null: the message carries no usable id
};

inline const std::vector<IllFormed>& ill_formed_envelopes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The first twelve messages carry a string or integer id, which is echoed, even the
  // negative -8. In the rest the id is a fraction, a boolean, an object, null or absent, and the
  // answer's id is null.
  static const std::vector<IllFormed> cases = {
      {R"({"jsonrpc":"1.0","id":1,"method":"ping"})", 1},
      {R"({"jsonrpc":"2.0","id":2,"method":5})", 2},
      {R"({"id":3,"method":"ping"})", 3},
      {R"({"jsonrpc":2.0,"id":4,"method":"ping"})", 4},
      {R"({"jsonrpc":"2.0","id":"five","method":null})", "five"},
      {R"({"jsonrpc":"2.0","id":6,"method":["ping"]})", 6},
      {R"({"jsonrpc":"2.0","id":7,"method":"ping","params":5})", 7},
      {R"({"jsonrpc":"2.0","id":-8,"method":"ping","params":"x"})", -8},
      {R"({"jsonrpc":"2.0","id":9})", 9},
      {R"({"jsonrpc":"2.0","id":10,"method":"ping","result":{}})", 10},
      {R"({"jsonrpc":"1.0","id":11,"method":"tools/call","params":{"name":"count"}})", 11},
      {R"({"jsonrpc":"2.0","id":12,"method":{"name":"initialize"}})", 12},
      {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})", nullptr},
      {R"({"jsonrpc":"2.0","id":true,"method":"ping"})", nullptr},
      {R"({"jsonrpc":"2.0","id":{"n":1},"method":"ping"})", nullptr},
      {R"({"jsonrpc":"2.0","id":null,"method":"ping"})", nullptr},
      {R"({"jsonrpc":"2.0","method":7})", nullptr},
      {R"({"jsonrpc":"2.0"})", nullptr},
      {R"({})", nullptr},
  };
  return cases;
}

// A null id stays in the answer as an explicit `"id": null`; it is not left out.
inline nlohmann::json invalid_request_answer(const nlohmann::json& id) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", -32600}, {"message", "Invalid Request"}}}};
}

}  // namespace veltrix::mcp::protocol::testing
