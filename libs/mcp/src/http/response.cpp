#include "veltrix/mcp/http/response.hpp"

namespace veltrix::mcp::http {

const std::string* Response::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (n == name) return &v;
  }
  return nullptr;
}

void Response::set_header(std::string name, std::string value) {
  std::erase_if(headers, [&](const auto& h) { return h.first == name; });
  headers.emplace_back(std::move(name), std::move(value));
}

namespace {

// An answer with its content type, and room for the session's header most
// answers get next (the vector then does not grow by one for it).
Response typed(unsigned status, const char* type, std::string body) {
  Response out{status, {}, std::move(body)};
  out.headers.reserve(2);
  out.headers.emplace_back("content-type", type);
  return out;
}

}  // namespace

Response Response::text(unsigned status, std::string body) {
  return typed(status, "text/plain; charset=utf-8", std::move(body));
}

Response Response::json(unsigned status, std::string body) {
  return typed(status, "application/json", std::move(body));
}

Response Response::empty(unsigned status) { return {status, {}, {}}; }

}  // namespace veltrix::mcp::http
