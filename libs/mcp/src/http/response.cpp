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

Response Response::text(unsigned status, std::string body) {
  return {status, {{"content-type", "text/plain; charset=utf-8"}}, std::move(body)};
}

Response Response::json(unsigned status, std::string body) {
  return {status, {{"content-type", "application/json"}}, std::move(body)};
}

Response Response::empty(unsigned status) { return {status, {}, {}}; }

}  // namespace veltrix::mcp::http
