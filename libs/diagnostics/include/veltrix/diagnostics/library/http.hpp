#pragma once
// Http: the bench's HTTPS fetcher for the parameter library (libcurl).
//
//   Http http(std::chrono::milliseconds(20'000));
//   auto body = http.get("https://host/tables/manifest.json");
//
// Speaks only HTTPS, for the request and for every redirect, checking the
// server against the system's trust store; sends User-Agent "veltrix/0.14.0";
// one time-out bounds the whole request; a status other than success is an
// error; the body is capped at 4 MiB while it arrives ("Maximum file size
// exceeded"). Errors are libcurl's texts.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "veltrix/diagnostics/library/fetch.hpp"

namespace veltrix::diagnostics::library {

inline constexpr std::size_t kMaxBody = 4 * 1024 * 1024;

struct HttpOptions {
  // Certificates to trust instead of the system's; only tests set it.
  std::optional<std::filesystem::path> ca_file;
};

class Http : public Fetch {
 public:
  explicit Http(std::chrono::milliseconds timeout, HttpOptions options = {})
      : timeout_(timeout), options_(std::move(options)) {}
  Result<std::string, std::string> get(const std::string& url) override;

 private:
  std::chrono::milliseconds timeout_;
  HttpOptions options_;
};

}  // namespace veltrix::diagnostics::library
