#pragma once
// Who put a GDTF Share revision up, as the share sheet's "Source" column
// words it. The engine has already sorted the service's free text into the
// maker, another user, or any other text (kept as it came, empty included).
//
// The three fixed labels are user-visible: the application passes them to
// its translation lookup with the English text as the key (only English
// ships); a text of the service's own is shown as it is.

#include <string>

#include "veltrix/knowledge/share/catalogue.hpp"

namespace veltrix::client {

// The service's word: "Manuf.", "User", or the other text unchanged.
std::string raw(const knowledge::share::Uploader& uploader);

// "uploaded by the manufacturer", "uploaded by another Share user", the
// other text unchanged, or "uploader not stated" when that text is empty.
std::string label(const knowledge::share::Uploader& uploader);

}  // namespace veltrix::client
