/*
 * Fetches one URL over HTTPS into memory with a fresh libcurl handle per request. libcurl hands
 * the body to take() piece by piece, which gathers it in a Body up to the cap; get() then returns
 * the bytes or turns the failure into text.
 */
#include "veltrix/diagnostics/library/http.hpp"

#include <curl/curl.h>

#include <memory>

namespace veltrix::diagnostics::library {

namespace {

struct Body {
  std::string bytes;
  bool too_long = false;
};

// Checks the total before appending, so a body of exactly kMaxBody bytes passes and one byte more
// is refused. Returning less than was offered makes libcurl fail the transfer, and too_long
// records why.
std::size_t take(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t n = size * count;
  if (body->bytes.size() + n > kMaxBody) {
    body->too_long = true;
    return 0;  // aborts the transfer
  }
  body->bytes.append(data, n);
  return n;
}

// The static makes the global set-up run once, even when several threads make their first request
// together; its result is kept, so a failure is not retried.
bool curl_ready() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace

Result<std::string, std::string> Http::get(const std::string& url) {
  if (!curl_ready()) return err(std::string(curl_easy_strerror(CURLE_FAILED_INIT)));
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return err(std::string(curl_easy_strerror(CURLE_FAILED_INIT)));
  char error[CURL_ERROR_SIZE] = {};
  Body body;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "veltrix/0.14.0");
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  // Keeps libcurl from using signals for its time-outs, which matters in a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Without this, a status of 400 or above would count as success and the error page would be
  // returned as the body.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Refuses at once when the server announces too great a length; take() covers a body whose
  // length is not known beforehand.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBody));
  if (options_.ca_file) curl_easy_setopt(c, CURLOPT_CAINFO, options_.ca_file->c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &take);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    // Past the cap with no length announced: libcurl's text for the same refusal.
    if (body.too_long) return err(std::string(curl_easy_strerror(CURLE_FILESIZE_EXCEEDED)));
    // The buffer holds the more detailed text when libcurl filled it; otherwise the general text
    // for the code is used.
    return err(std::string(error[0] ? error : curl_easy_strerror(code)));
  }
  return std::move(body.bytes);
}

}  // namespace veltrix::diagnostics::library
