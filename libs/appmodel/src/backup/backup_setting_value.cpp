/*
 * Carries one setting as a flag, a number, a text or Other, converts it to and from JSON, and
 * makes text fit to show on one line. Reading a manifest through from_json accepts any JSON and
 * turns null, arrays and objects into Other, while from_setting refuses those. Other keeps no
 * content: it goes back to JSON as null.
 */
#include "veltrix/appmodel/backup/backup_setting_value.hpp"

#include <QtCore/QChar>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "veltrix/core/utf8.hpp"

namespace veltrix::appmodel {

namespace {

namespace utf8 = core::utf8;

// The range covers line feed, vertical tab, form feed and carriage return; the rest are next line
// and the line and paragraph separators.
bool line_break(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool hidden(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Separator_Space:
      // Only the plain space stays as it is. A no-break space looks the same, so it is escaped.
      return c != U' ';
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<bool> BackupSettingValue::as_flag() const {
  if (const bool* v = std::get_if<bool>(&value_)) return *v;
  return std::nullopt;
}

std::optional<double> BackupSettingValue::as_number() const {
  if (const double* v = std::get_if<double>(&value_)) return *v;
  return std::nullopt;
}

std::optional<std::string> BackupSettingValue::as_text() const {
  if (const std::string* v = std::get_if<std::string>(&value_)) return *v;
  return std::nullopt;
}

BackupSettingValue BackupSettingValue::from_json(const nlohmann::json& value) {
  if (value.is_boolean()) return flag(value.get<bool>());
  // Integers become doubles too, so whole numbers beyond 2^53 may lose their last digits.
  if (value.is_number()) return number(value.get<double>());
  if (value.is_string()) return text(value.get<std::string>());
  return other();
}

// kind() picks the branch, so the accessor read there holds a value.
nlohmann::json BackupSettingValue::to_json() const {
  switch (kind()) {
    case Kind::Bool:
      return *as_flag();
    case Kind::Number:
      return *as_number();
    case Kind::String:
      return *as_text();
    case Kind::Other:
      break;
  }
  return nullptr;
}

std::optional<BackupSettingValue> BackupSettingValue::from_setting(const nlohmann::json& stored) {
  if (stored.is_boolean() || stored.is_number() || stored.is_string()) return from_json(stored);
  return std::nullopt;
}

std::optional<nlohmann::json> BackupSettingValue::setting() const {
  if (kind() == Kind::Other) return std::nullopt;
  return to_json();
}

std::string BackupSettingValue::shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const utf8::Decoded d = utf8::decode(text, at);
    at += d.size;
    if (!d.well_formed()) {
      utf8::append(out, U'\uFFFD');
      continue;
    }
    // Tested before hidden(), which would otherwise escape these same characters as controls or
    // separators.
    if (line_break(d.code)) {
      // A carriage return and a line feed are one break.
      if (d.code == U'\r' && at < text.size() && text[at] == '\n') ++at;
      out += " \u00B7 ";
    } else if (hidden(d.code)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\u{%X}", static_cast<unsigned>(d.code));
      out += hex;
    } else {
      utf8::append(out, d.code);
    }
  }
  return out;
}

}  // namespace veltrix::appmodel
