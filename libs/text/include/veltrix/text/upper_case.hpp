#pragma once
// Upper-casing by Unicode's full, locale-independent rules ("straße" becomes
// "STRASSE", the dotless "ı" becomes "I"), for comparing file names as a
// case-blind file system would. Ill-formed UTF-8 becomes U+FFFD.

#include <string>
#include <string_view>

namespace veltrix::text {

std::string upper_case(std::string_view text);

}  // namespace veltrix::text
