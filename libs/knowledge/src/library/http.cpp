#include "veltrix/knowledge/library/http.hpp"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <mutex>

namespace veltrix::knowledge::library {

namespace {

struct Body {
  std::string bytes;
  std::size_t cap = kMaxBody;
  bool too_long = false;
};

std::size_t take(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t n = size * count;
  if (n > body->cap - body->bytes.size()) {
    body->too_long = true;
    return 0;  // aborts the transfer
  }
  body->bytes.append(data, n);
  return n;
}

bool curl_ready() {
  static const bool ready = [] {
    // OpenSSL (curl's TLS) frees every thread's state at the process's exit
    // unless told not to; a worker of Qt's thread pools (a detached thread,
    // waited for only until its work is done) may still be ending then, and
    // frees its own state once more: a double free as the program ends. Told
    // first, OpenSSL leaves what it holds to go with the process.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }();
  return ready;
}

struct SList {
  curl_slist* list = nullptr;
  ~SList() { curl_slist_free_all(list); }
};

}  // namespace

struct HttpAgent::Impl {
  std::chrono::milliseconds timeout;
  HttpOptions options;
  std::mutex mutex;
  CURL* curl = nullptr;
  ~Impl() {
    if (curl) curl_easy_cleanup(curl);
  }
};

HttpAgent::HttpAgent(std::chrono::milliseconds timeout, HttpOptions options)
    : impl_(std::make_unique<Impl>()) {
  impl_->timeout = timeout;
  impl_->options = std::move(options);
  if (!curl_ready()) return;
  CURL* c = impl_->curl = curl_easy_init();
  if (!c) return;
  const HttpOptions& o = impl_->options;
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "veltrix/0.14.0");
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_body));
  if (o.ca_file) curl_easy_setopt(c, CURLOPT_CAINFO, o.ca_file->c_str());
  if (o.cookies) curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // in memory, no file read
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &take);
}

HttpAgent::HttpAgent(HttpAgent&&) noexcept = default;
HttpAgent& HttpAgent::operator=(HttpAgent&&) noexcept = default;
HttpAgent::~HttpAgent() = default;

Result<std::string, HttpFailure> HttpAgent::perform(const HttpRequest& request) {
  std::lock_guard lock(impl_->mutex);
  CURL* c = impl_->curl;
  if (!c) return err(HttpFailure{HttpFailure::Kind::Other, 0, curl_easy_strerror(CURLE_FAILED_INIT)});
  char error[CURL_ERROR_SIZE] = {};
  Body body;
  body.cap = impl_->options.max_body;
  SList headers;
  for (const std::string& h : request.headers) headers.list = curl_slist_append(headers.list, h.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.list);
  if (request.body) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body->data());
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // The handle keeps no pointer to the request's body, headers or buffers.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  if (code != CURLE_OK) {
    if (status >= 400 && !body.too_long) return err(HttpFailure{HttpFailure::Kind::Status, status, {}});
    if (body.too_long || code == CURLE_FILESIZE_EXCEEDED)
      return err(HttpFailure{HttpFailure::Kind::TooLarge, 0, {}});
    return err(HttpFailure{HttpFailure::Kind::Other, 0, error[0] ? error : curl_easy_strerror(code)});
  }
  if (status >= 400) return err(HttpFailure{HttpFailure::Kind::Status, status, {}});
  return std::move(body.bytes);
}

void HttpAgent::clear_cookies() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->curl) curl_easy_setopt(impl_->curl, CURLOPT_COOKIELIST, "ALL");
}

Result<std::string, std::string> Http::get(const std::string& url) {
  HttpAgent agent(timeout_, options_);
  auto body = agent.perform({url, std::nullopt, {}});
  if (body) return std::move(*body);
  const HttpFailure& f = body.error();
  switch (f.kind) {
    case HttpFailure::Kind::Status:
      return err("The requested URL returned error: " + std::to_string(f.status));
    case HttpFailure::Kind::TooLarge:
      // libcurl's text for the same refusal when the length is announced.
      return err(std::string(curl_easy_strerror(CURLE_FILESIZE_EXCEEDED)));
    case HttpFailure::Kind::Other:
      break;
  }
  return err(f.text);
}

}  // namespace veltrix::knowledge::library
