#pragma once
// The locale tag the report writes numbers, dates and lists in: the user's
// (Qt's default locale), with the C and POSIX locales read as US English,
// so a desktop without a language set still gets words rather than ICU's
// root patterns ("2026 M12 18").

#include <QtCore/QLocale>
#include <string>

namespace veltrix::ui {

inline std::string user_locale_tag() {
  const QLocale locale;
  if (locale.language() == QLocale::C) return "en-US";
  return locale.name().toStdString();
}

}  // namespace veltrix::ui
