/*
 * Hands out fixed values such as addresses and a time limit through plain functions, and wraps the
 * signature check of the app feed. The two verify functions turn the library's result inside out:
 * nothing means that the feed passed, and a text tells why it did not.
 */
#include "veltrix/session/constants.hpp"

#include "veltrix/knowledge/app_feed/app_feed.hpp"
#include "veltrix/state/applog/install.hpp"

namespace veltrix::session {

std::string version() { return std::string(state::applog::program_version()); }
std::uint64_t release_limit_ms() { return 5000; }
std::string report_address() { return "reports@veltrix-bench.org"; }
std::string share_site() { return "https://gdtf-share.com/"; }
std::string app_feed_default_url() { return "https://updates.veltrix-bench.org/windows/"; }
std::string pid_library_default_url() {
  return "https://raw.githubusercontent.com/veltrix-bench/pid-library/main/tables/";
}
std::string pid_library_repository() { return "https://github.com/veltrix-bench/pid-library"; }

std::optional<std::string> app_feed_verify(std::string_view feed, std::string_view signature) {
  auto checked = knowledge::app_feed::verify(feed, signature);
  if (checked) return std::nullopt;
  return checked.error();
}

std::optional<std::string> app_feed_verify_with(std::string_view feed, std::string_view signature,
                                                const std::vector<std::string>& keys) {
  // The keys to check against come from the caller here, while app_feed_verify passes none of its
  // own.
  auto checked = knowledge::app_feed::verify_with(feed, signature, keys);
  if (checked) return std::nullopt;
  return checked.error();
}

}  // namespace veltrix::session
