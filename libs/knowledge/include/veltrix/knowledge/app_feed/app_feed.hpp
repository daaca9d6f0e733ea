#pragma once
// The application's update feed: accepted only with a detached Ed25519
// signature by the update-feed key, the library's signature check with a
// key of its own (the manifest's key is not enough).
//
//   if (auto ok = app_feed::verify(feed, sig); !ok) show(ok.error());

#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"

namespace veltrix::knowledge::app_feed {

// Success, or why not ("signature is not by a key this build trusts, or the
// manifest was altered", ...), against the built-in update-feed key.
Status<std::string> verify(std::string_view feed, std::string_view signature);

// The same against the given keys (hex texts).
Status<std::string> verify_with(std::string_view feed, std::string_view signature,
                                const std::vector<std::string>& keys);

}  // namespace veltrix::knowledge::app_feed
