#pragma once
// One HTTP answer as the assistant server's routes and gate make it: status,
// headers with lower-case names, and the body.

#include <string>
#include <utility>
#include <vector>

namespace veltrix::mcp::http {

struct Response {
  unsigned status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first value of a header (name in lower case), or null.
  const std::string* header(std::string_view name) const;
  void set_header(std::string name, std::string value);

  // A plain-text answer ("text/plain; charset=utf-8").
  static Response text(unsigned status, std::string body);
  // A JSON answer ("application/json").
  static Response json(unsigned status, std::string body);
  // An answer with no body.
  static Response empty(unsigned status);
};

}  // namespace veltrix::mcp::http
