/*
 * Carries the sign-in, the catalogue list and the file downloads over HTTP. Each request goes
 * through call, which returns the raw response body or sorts the failure into "not signed in" or a
 * text. One agent with cookies serves them all, so a session opened by login can be used by the
 * later list and download.
 */
#include "veltrix/knowledge/share/transport.hpp"

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::share {
namespace {

// The sign-in body: members in this order, written compactly.
struct LoginRequest {
  std::string password;
  std::string user;
};

// Unlike the other codecs, this one writes a secret in plain text; its output is meant for the
// request body only.
const json::Codec& json_codec(const LoginRequest*) {
  static const auto record =
      json::Record<LoginRequest>("LoginRequest", "The GDTF Share sign-in request.")
          .field("password", &LoginRequest::password, "The password, as typed.")
          .field("user", &LoginRequest::user, "The user name.");
  return record;
}

library::HttpOptions agent_options(const HttpShareOptions& o) {
  library::HttpOptions h;
  h.ca_file = o.ca_file;
  h.max_body = o.max_body;
  // Without cookies the session from login would be lost before the next request.
  h.cookies = true;
  return h;
}

}  // namespace

// The agent is built from options_, not from the parameter, which has been moved from by then.
// options_ must therefore stay declared before agent_.
HttpShare::HttpShare(HttpShareOptions options)
    : options_(std::move(options)), agent_(options_.timeout, agent_options(options_)) {}

// Accepts a base with or without a closing slash.
std::string HttpShare::address(const std::string& name) const {
  if (!options_.base.empty() && options_.base.back() == '/') return options_.base + name;
  return options_.base + "/" + name;
}

Result<std::string, ShareTransportError> HttpShare::call(const library::HttpRequest& request) {
  auto body = agent_.perform(request);
  if (body) return std::move(*body);
  const library::HttpFailure& f = body.error();
  switch (f.kind) {
    case library::HttpFailure::Kind::Status:
      // Kept apart from other statuses so that a caller can ask for a sign-in instead of reporting
      // a fault.
      if (f.status == 401 || f.status == 403) return err(ShareTransportError::not_signed_in());
      return err(ShareTransportError::failed("http status: " + std::to_string(f.status)));
    case library::HttpFailure::Kind::TooLarge:
      return err(ShareTransportError::failed("the response body is larger than request limit: " +
                                             std::to_string(options_.max_body)));
    case library::HttpFailure::Kind::Other:
      break;
  }
  return err(ShareTransportError::failed(f.text));
}

// Success means only that the request went through; the answer in the body is for the caller to
// judge.
Result<std::string, ShareTransportError> HttpShare::login(const state::secrets::Account& account) {
  library::HttpRequest request;
  request.url = address("login.php");
  request.body = json::write(LoginRequest{account.password, account.user});
  request.headers = {"Content-Type: application/json"};
  return call(request);
}

Result<std::string, ShareTransportError> HttpShare::list() {
  return call({address("getList.php"), std::nullopt, {}});
}

// The id is a number, so it needs no escaping in the query.
Result<std::string, ShareTransportError> HttpShare::download(std::uint64_t rid) {
  return call({address("downloadFile.php?rid=" + std::to_string(rid)), std::nullopt, {}});
}

}  // namespace veltrix::knowledge::share
