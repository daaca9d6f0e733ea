#pragma once
// The fixed values the application takes from the engine: the version, how
// long a quit waits for the line to be released, the addresses of the
// services the bench links to, and the check of the application's update feed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::session {

// "0.14.0": also the version of the log's start line and of problem reports.
std::string version();
// 5000: how long the application waits for release_line at quit.
std::uint64_t release_limit_ms();
// Where technicians send problem reports.
std::string report_address();
// The GDTF Share web site.
std::string share_site();
// The application's update feed: a "/windows/" folder on the update host.
std::string app_feed_default_url();
// Nothing when `signature` (hex, white space around it ignored) is the
// update-feed key's Ed25519 signature of `feed`, else why not.
std::optional<std::string> app_feed_verify(std::string_view feed, std::string_view signature);
// The same against the given public keys (hex).
std::optional<std::string> app_feed_verify_with(std::string_view feed, std::string_view signature,
                                                const std::vector<std::string>& keys);
// The parameter library's tables ("tables/" on its "main" branch, served raw).
std::string pid_library_default_url();
// The parameter library repository's page.
std::string pid_library_repository();

}  // namespace veltrix::session
