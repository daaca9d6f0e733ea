#pragma once
// The application's release feed: the newest release of Veltrix as the
// maker publishes it, a small JSON document beside its detached signature.
// The program never installs it; it offers the release's download page.
//
//   auto release = session::app_feed_check("https://host/linux/release.json", 20.0);
//   if (newer(release.version)) open(release.page);
//
// JSON: AppRelease {"version", "build", "page"}, for example
// {"version":"0.15.0","build":"231","page":"https://veltrix-bench.org/download"}.
// The signature is the text of the file at the feed's address followed by
// ".sig": the update-feed key's Ed25519 signature of the feed's bytes, in hex.

#include <optional>
#include <string>
#include <string_view>

#include "veltrix/session/pid_library.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

struct AppRelease {
  std::string version;  // "0.15.0"
  std::string build;    // "231"
  std::string page;     // the download page, an HTTPS address
  friend bool operator==(const AppRelease&, const AppRelease&) = default;
};

const ::veltrix::json::Codec& json_codec(const AppRelease*);

// Fetches the feed at `url` and its signature with the bench's HTTPS client
// (each request bounded by `timeout_s`, the library's rule: request_timeout),
// verifies the signature (app_feed_verify; with `trust`, against its manifest
// keys and its certificates) and reads the release. Failures throw
// session::Error Failed with a sentence that names the address: "no update
// feed set", "the update feed at {url} could not be fetched: {why}", "the
// update feed's signature at {url}.sig could not be fetched: {why}", "the
// update feed at {url} is not signed by Veltrix: {why}", "the update feed at
// {url} does not read as a release: {why}", "the update feed at {url} gives
// a download page that is not an HTTPS address: {page}".
AppRelease app_feed_check(std::string_view url, double timeout_s,
                          const std::optional<LibraryTrust>& trust = std::nullopt);

}  // namespace veltrix::session
