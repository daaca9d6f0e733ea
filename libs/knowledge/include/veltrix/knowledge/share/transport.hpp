#pragma once
// How the GDTF Share client reaches the service: `ShareTransport`, and
// `HttpShare`, the one over HTTPS. Tests put a transport of their own in its
// place.
//
//   HttpShare http = HttpShare::default_endpoint();   // one per session: it holds the sign-in cookie
//   auto body = http.list();                           // GET {base}getList.php
//
// The service keeps a sign-in as a cookie session; the agent keeps its
// cookies in memory only, so they last as long as the transport. A status
// of 401 or 403 is "not signed in"; 400 and above "http status: {code}"; a
// body past the cap "the response body is larger than request limit:
// {cap}"; anything else is libcurl's description. A request body or a
// cookie is never logged.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/library/http.hpp"
#include "veltrix/state/secrets/secrets.hpp"
#include "veltrix/knowledge/share/share_error.hpp"

namespace veltrix::knowledge::share {

class ShareTransport {
 public:
  virtual ~ShareTransport() = default;
  // The sign-in request with this account.
  virtual Result<std::string, ShareTransportError> login(const state::secrets::Account& account) = 0;
  // The catalogue.
  virtual Result<std::string, ShareTransportError> list() = 0;
  // The file of revision `rid`.
  virtual Result<std::string, ShareTransportError> download(std::uint64_t rid) = 0;
  // Drops the service's session held by the transport (its cookies).
  virtual void forget_session() {}
};

inline constexpr const char* kShareEndpoint = "https://gdtf-share.com/apis/public/";
inline constexpr std::size_t kShareMaxBody = 128u << 20;  // 134,217,728 bytes
inline constexpr std::chrono::milliseconds kShareTimeout{120'000};

struct HttpShareOptions {
  std::string base = kShareEndpoint;  // the API root; "/" put after it when missing
  std::chrono::milliseconds timeout = kShareTimeout;
  std::size_t max_body = kShareMaxBody;
  // Certificates to trust instead of the system's; only tests set it.
  std::optional<std::filesystem::path> ca_file;
};

class HttpShare final : public ShareTransport {
 public:
  explicit HttpShare(HttpShareOptions options = {});
  // The public service, as the session uses it.
  static HttpShare default_endpoint() { return HttpShare(); }

  // POST "login.php" with {"password":…,"user":…} as compact JSON.
  Result<std::string, ShareTransportError> login(const state::secrets::Account& account) override;
  // GET "getList.php".
  Result<std::string, ShareTransportError> list() override;
  // GET "downloadFile.php?rid={rid}".
  Result<std::string, ShareTransportError> download(std::uint64_t rid) override;
  // Clears every cookie of the agent.
  void forget_session() override { agent_.clear_cookies(); }

  // `base` followed by `name`, with one "/" between them.
  std::string address(const std::string& name) const;
  // Performs one request and reads its answer.
  Result<std::string, ShareTransportError> call(const library::HttpRequest& request);

 private:
  HttpShareOptions options_;
  library::HttpAgent agent_;
};

}  // namespace veltrix::knowledge::share
