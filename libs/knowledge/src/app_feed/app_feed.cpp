// The update feed's signature check.

#include "veltrix/knowledge/app_feed/app_feed.hpp"

#include "veltrix/knowledge/library/signature.hpp"

namespace veltrix::knowledge::app_feed {

Status<std::string> verify_with(std::string_view feed, std::string_view signature,
                                const std::vector<std::string>& keys) {
  return library::verify_manifest(feed, signature, keys);
}

// The key list is fixed here to the one built-in update feed key; a caller with keys of its own
// goes through verify_with, which reuses the manifest's signature check.
Status<std::string> verify(std::string_view feed, std::string_view signature) {
  return verify_with(feed, signature, {std::string(library::kUpdateFeedKey)});
}

}  // namespace veltrix::knowledge::app_feed
