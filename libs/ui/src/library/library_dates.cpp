// Moments on the library sheets, written by ICU.

#include "library/library_dates.hpp"

#include <unicode/datefmt.h>

#include <memory>

#include "veltrix/client/format/icu_locale.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

// Writes a Unix time in milliseconds as a medium date in the current locale, and adds a time
// unless the style is kNone. ICU's UDate also counts milliseconds from 1970, so the number needs a
// cast and no scaling.
QString written(std::int64_t unix_ms, icu::DateFormat::EStyle time) {
  const icu::Locale locale = client::icu_locale(current_locale_tag());
  std::unique_ptr<icu::DateFormat> format(
      time == icu::DateFormat::kNone ? icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale)
                                     : icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, time, locale));
  // ICU's factories return null when they fail; the caller then gets an empty text.
  if (!format) return QString();
  icu::UnicodeString out;
  format->format(static_cast<UDate>(unix_ms), out);
  // The length is passed because ICU's buffer need not end in a null character.
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.getBuffer()), out.length());
}

}  // namespace

QString medium_date(std::int64_t unix_ms) { return written(unix_ms, icu::DateFormat::kNone); }

QString medium_date_short_time(std::int64_t unix_ms) { return written(unix_ms, icu::DateFormat::kShort); }

}  // namespace veltrix::ui
