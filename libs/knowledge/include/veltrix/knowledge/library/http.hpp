#pragma once
// The bench's HTTPS client (libcurl): `HttpAgent` performs requests on one
// kept handle, and `Http` is the parameter library's fetcher built on it.
//
//   Http http(std::chrono::milliseconds(20'000));
//   auto body = http.get("https://host/tables/manifest.json");
//
//   HttpAgent agent(120s, {.max_body = 128u << 20, .cookies = true});
//   auto answer = agent.perform({.url = base + "login.php", .body = json, .headers = {...}});
//
// Speaks only HTTPS, for the request and for every redirect, checking the
// server against the system's trust store; sends User-Agent "veltrix/0.14.0";
// one time-out bounds the whole request; a status of 400 and above is a
// failure; the body is capped while it arrives. Nothing of a request (its
// body, its cookies) is ever logged.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/library/fetch.hpp"

namespace veltrix::knowledge::library {

inline constexpr std::size_t kMaxBody = 4 * 1024 * 1024;

struct HttpOptions {
  // Certificates to trust instead of the system's; only tests set it.
  std::optional<std::filesystem::path> ca_file;
  // The longest body taken.
  std::size_t max_body = kMaxBody;
  // Keep the cookies answers set, in memory, and send them back on later
  // requests of the same agent.
  bool cookies = false;
};

struct HttpRequest {
  std::string url;
  std::optional<std::string> body;  // a POST with this body; a GET without
  std::vector<std::string> headers;  // "Name: value"
};

// Why a request gave no body.
struct HttpFailure {
  enum class Kind : std::uint8_t {
    Status,    // the server answered 400 or above
    TooLarge,  // the body is longer than the cap
    Other,     // libcurl's failure (connection, TLS, time-out, protocol)
  };
  Kind kind = Kind::Other;
  long status = 0;   // Status only
  std::string text;  // Other: libcurl's text
};

// One libcurl handle for a series of requests, used by one request at a time
// (a request waits for the one before it).
class HttpAgent {
 public:
  HttpAgent(std::chrono::milliseconds timeout, HttpOptions options = {});
  HttpAgent(HttpAgent&&) noexcept;
  HttpAgent& operator=(HttpAgent&&) noexcept;
  ~HttpAgent();

  Result<std::string, HttpFailure> perform(const HttpRequest& request);
  // Forgets every cookie the agent holds.
  void clear_cookies();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The parameter library's fetcher: a GET on a fresh agent, failures as
// libcurl words them ("The requested URL returned error: 404", "Maximum file
// size exceeded").
class Http : public Fetch {
 public:
  explicit Http(std::chrono::milliseconds timeout, HttpOptions options = {})
      : timeout_(timeout), options_(std::move(options)) {}
  Result<std::string, std::string> get(const std::string& url) override;

 private:
  std::chrono::milliseconds timeout_;
  HttpOptions options_;
};

}  // namespace veltrix::knowledge::library
