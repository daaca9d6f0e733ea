// The release feed's fetch, signature check and reading.

#include "veltrix/session/app_feed.hpp"

#include "veltrix/knowledge/library/http.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/session/constants.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace lib = knowledge::library;

// The pointer is never read; its type only picks this overload. The record is built on the first
// call and kept for the rest of the run, so the returned reference stays valid.
const ::veltrix::json::Codec& json_codec(const AppRelease*) {
  using T = AppRelease;
  static const auto record =
      ::veltrix::json::Record<T>("AppRelease", "The newest release of Veltrix the maker publishes.")
          .field("version", &T::version, "Its version, numbers separated by full stops.")
          .field("build", &T::build, "Its build number.")
          .field("page", &T::page, "The HTTPS address of its download page.");
  return record;
}

// Fetches the feed, then its signature from the same address with ".sig" added, and parses the
// feed only once the signature has passed. A failure at any step ends the check with its own
// Error::failed text.
AppRelease app_feed_check(std::string_view url, double timeout_s, const std::optional<LibraryTrust>& trust) {
  if (url.empty()) throw Error::failed("no update feed set");
  const std::string address(url);
  lib::HttpOptions options;
  if (trust) options.ca_file = trust->ca_file;
  lib::Http http(request_timeout(timeout_s), std::move(options));
  auto feed = http.get(address);
  if (!feed) throw Error::failed("the update feed at " + address + " could not be fetched: " + feed.error());
  auto signature = http.get(address + ".sig");
  if (!signature)
    throw Error::failed("the update feed's signature at " + address + ".sig could not be fetched: " +
                        signature.error());
  // Works on the feed's bytes as fetched, before anything reads them as JSON. With a trust given,
  // its manifest keys decide; an empty result means accepted, a value is the reason for refusal.
  const std::optional<std::string> refused = trust ? app_feed_verify_with(*feed, *signature, trust->manifest_keys)
                                                   : app_feed_verify(*feed, *signature);
  if (refused) throw Error::failed("the update feed at " + address + " is not signed by Veltrix: " + *refused);
  auto release = ::veltrix::json::read<AppRelease>(*feed);
  if (!release)
    throw Error::failed("the update feed at " + address + " does not read as a release: " +
                        release.error().message());
  if (!release->page.starts_with("https://"))
    throw Error::failed("the update feed at " + address + " gives a download page that is not an HTTPS address: " +
                        release->page);
  return std::move(*release);
}

}  // namespace veltrix::session
