#pragma once
// The two conversions the report's files write their texts with: a built-in
// English text looked up in the report's translation context, and a text
// the engine or a unit gave (UTF-8) as a QString.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <string>

namespace veltrix::ui::report_text {

inline QString tr(const char* text) {
  return QCoreApplication::translate("Report", text);
}
inline QString qs(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace veltrix::ui::report_text
