#pragma once
// BackupSettingValue: one of the application's settings as a backup carries
// it: a flag, a number, a text, or a value of some other kind (written as
// JSON null). Flags and numbers stay apart both ways: a stored true is never
// the number 1, and a stored 10 is the number 10.0.
//
//   auto value = BackupSettingValue::from_setting(settings.value("backupKeep").value());
//   value->to_json()                                  // 10.0
//   BackupSettingValue::shown("a\tb")                 // "a\u{9}b"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace veltrix::appmodel {

class BackupSettingValue {
 public:
  enum class Kind { Bool, Number, String, Other };

  // Other.
  BackupSettingValue() = default;
  static BackupSettingValue flag(bool value) { return BackupSettingValue(value); }
  static BackupSettingValue number(double value) { return BackupSettingValue(value); }
  static BackupSettingValue text(std::string value) { return BackupSettingValue(std::move(value)); }
  static BackupSettingValue other() { return {}; }

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  std::optional<bool> as_flag() const;
  std::optional<double> as_number() const;
  std::optional<std::string> as_text() const;

  // Read from JSON: a boolean, a number or a string keeps its kind; null, an
  // array or an object is Other. Never fails.
  static BackupSettingValue from_json(const nlohmann::json& value);
  // Written to JSON: Other as null.
  nlohmann::json to_json() const;

  // From the settings store: a flag, a number (as a double) or a text; none
  // for any other kind, which the caller leaves out. Never Other.
  static std::optional<BackupSettingValue> from_setting(const nlohmann::json& stored);
  // The value the settings store keeps; none for Other.
  std::optional<nlohmann::json> setting() const;

  // A text as shown to the technician, with nothing invisible or
  // layout-changing left to hide: each line break becomes " · " and every
  // space other than U+0020, control, format, private-use or unassigned code
  // point is written \u{HEX}.
  static std::string shown(std::string_view text);

  friend bool operator==(const BackupSettingValue&, const BackupSettingValue&) = default;

 private:
  template <class T>
  explicit BackupSettingValue(T value) : value_(std::move(value)) {}
  // In the order of Kind.
  std::variant<bool, double, std::string, std::monostate> value_ = std::monostate{};
};

// The settings a backup carries, by key.
using BackupSettings = std::map<std::string, BackupSettingValue>;

}  // namespace veltrix::appmodel
