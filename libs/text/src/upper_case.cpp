/*
 * Upper-cases UTF-8 text through ICU with the root locale, so "i" gives "I" whatever the system's
 * language is.
 */
#include "veltrix/text/upper_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace veltrix::text {

std::string upper_case(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

}  // namespace veltrix::text
