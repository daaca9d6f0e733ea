// Locale text: ICU's case mapping in the current locale.

#include "veltrix/ui/rig/locale_text.hpp"

#include <QtCore/QLocale>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace veltrix::ui {
namespace {

icu::UnicodeString unicode(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

icu::Locale current_icu_locale() {
  return icu::Locale(QLocale().bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toStdString().c_str());
}

}  // namespace

bool contains_ignoring_case(const QString& text, const QString& query) {
  if (query.isEmpty()) return true;
  // Upper-casing in the locale maps "ß" to "SS" and keeps Turkish dotted i apart.
  const icu::Locale locale = current_icu_locale();
  icu::UnicodeString haystack = unicode(text);
  icu::UnicodeString needle = unicode(query);
  haystack.toUpper(locale).foldCase();
  needle.toUpper(locale).foldCase();
  return haystack.indexOf(needle) >= 0;
}

}  // namespace veltrix::ui
