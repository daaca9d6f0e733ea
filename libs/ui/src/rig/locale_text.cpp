// Locale text: ICU's case mapping and list formatting in the current locale.

#include "veltrix/ui/rig/locale_text.hpp"

#include <memory>
#include <vector>

#include <QtCore/QLocale>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace veltrix::ui {
namespace {

icu::UnicodeString unicode(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString qt_text(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale current_locale() {
  return icu::Locale(QLocale().bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toStdString().c_str());
}

}  // namespace

bool contains_ignoring_case(const QString& text, const QString& query) {
  if (query.isEmpty()) return true;
  // Upper-casing in the locale maps "ß" to "SS" and keeps Turkish dotted i apart.
  const icu::Locale locale = current_locale();
  icu::UnicodeString haystack = unicode(text);
  icu::UnicodeString needle = unicode(query);
  haystack.toUpper(locale).foldCase();
  needle.toUpper(locale).foldCase();
  return haystack.indexOf(needle) >= 0;
}

QString and_list(const QStringList& items) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::ListFormatter> format(icu::ListFormatter::createInstance(current_locale(), status));
  if (U_FAILURE(status) || !format) return items.join(QStringLiteral(", "));
  std::vector<icu::UnicodeString> parts;
  parts.reserve(static_cast<std::size_t>(items.size()));
  for (const QString& item : items) parts.push_back(unicode(item));
  icu::UnicodeString joined;
  format->format(parts.data(), static_cast<int32_t>(parts.size()), joined, status);
  if (U_FAILURE(status)) return items.join(QStringLiteral(", "));
  return qt_text(joined);
}

}  // namespace veltrix::ui
