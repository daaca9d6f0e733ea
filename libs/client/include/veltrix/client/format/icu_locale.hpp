#pragma once
// The ICU locale of a locale tag as the application passes them ("en_US" or
// "en-US"); the root locale for a tag ICU does not read.

#include <unicode/locid.h>

#include <string>
#include <string_view>

namespace veltrix::client {

inline icu::Locale icu_locale(std::string_view tag) {
  std::string bcp47(tag);
  for (char& c : bcp47)
    if (c == '_') c = '-';
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(bcp47, status);
  return U_FAILURE(status) ? icu::Locale::getRoot() : locale;
}

}  // namespace veltrix::client
