#pragma once
// The application's translation lookup for the few fixed texts the record
// helpers show: the English text is the key and the default, looked up in
// the translators the application installs (none: the key itself).

#include <QCoreApplication>

#include <string>
#include <string_view>

namespace veltrix::client {

// The text for `english` in the current language (English: the key itself).
inline std::string translated(std::string_view english) {
  const std::string key(english);
  return QCoreApplication::translate("veltrix::client", key.c_str()).toStdString();
}

// `pattern` with its first `placeholder` replaced by `value` (the pattern
// unchanged when it has none), for a looked-up text with one argument.
inline std::string filled(std::string pattern, std::string_view placeholder, std::string_view value) {
  if (const auto at = pattern.find(placeholder); at != std::string::npos)
    pattern.replace(at, placeholder.size(), value);
  return pattern;
}

}  // namespace veltrix::client
