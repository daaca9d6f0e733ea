#pragma once
// Protocol requests over HTTP as the benchmarks send them on a raw keep-alive
// connection (the test client's RawClient), behind the benchmarks' password:
// a POST of one message, and a session opened by initialize.

#include <chrono>
#include <string>

#include "../libs/mcp/tests/http/http_client.hpp"

namespace veltrix::bench {

inline constexpr const char* kMcpPassword = "abcd-efgh-jkmn-pqrs";

// A POST of `body` to /mcp, in `session` unless it is empty.
inline std::string mcp_post(const std::string& body, const std::string& session) {
  std::string out = std::string("POST /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer ") +
                    kMcpPassword + "\r\nContent-Type: application/json\r\nAccept: application/json" +
                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  if (!session.empty()) out += "Mcp-Session-Id: " + session + "\r\n";
  return out + "\r\n" + body;
}

// Opens a session (initialize, then the initialized notification) and gives
// its id; empty when none was opened.
inline std::string open_mcp_session(veltrix::mcp::testing::RawClient& client) {
  using namespace std::chrono_literals;
  client.send(mcp_post(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{)"
                       R"("protocolVersion":"2025-06-18","capabilities":{},)"
                       R"("clientInfo":{"name":"b","version":"1"}}})",
                       ""));
  const std::string opened = client.receive(10s);
  const auto at = opened.find("mcp-session-id: ");
  if (at == std::string::npos) return "";
  const std::string session = opened.substr(at + 16, 32);
  client.send(mcp_post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", session));
  client.receive(10s);
  return session;
}

}  // namespace veltrix::bench
