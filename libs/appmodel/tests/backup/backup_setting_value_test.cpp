// Setting values as a backup carries them: kinds kept apart both ways, and
// texts shown with nothing invisible left to hide.

#include "veltrix/appmodel/backup/backup_setting_value.hpp"

#include <gtest/gtest.h>

#include "veltrix/appmodel/backup/manifest_summary.hpp"

namespace veltrix::appmodel {
namespace backup_setting_value_test {

using Value = BackupSettingValue;

// Numbers are held as doubles, so 1 is written back as 1.0. Arrays and objects read as other, and
// their content is lost: [1] comes back as null.
TEST(BackupSettingValue, JsonKeepsItsKindAndOtherIsNull) {
  struct Case {
    const char* json;
    Value read;
    const char* written;
  };
  const Case cases[] = {
      {"1", Value::number(1.0), "1.0"},     {"10", Value::number(10.0), "10.0"},
      {"2.5", Value::number(2.5), "2.5"},   {"true", Value::flag(true), "true"},
      {"\"1\"", Value::text("1"), "\"1\""}, {"null", Value::other(), "null"},
      {"[1]", Value::other(), "null"},      {"{\"a\":1}", Value::other(), "null"},
  };
  for (const Case& c : cases) {
    const Value read = Value::from_json(nlohmann::json::parse(c.json));
    EXPECT_EQ(read, c.read) << c.json;
    EXPECT_EQ(read.to_json(), nlohmann::json::parse(c.written)) << c.json;
  }
  // A flag is never the number it resembles.
  EXPECT_NE(Value::flag(true), Value::number(1.0));
  EXPECT_NE(Value::text("1"), Value::number(1.0));
}

// Unlike from_json, which reads null, arrays and objects as other, from_setting gives no value for
// them, so a caller can leave the key out.
TEST(BackupSettingValue, FromTheSettingsStoreNeverOther) {
  EXPECT_EQ(Value::from_setting(true), Value::flag(true));
  EXPECT_EQ(Value::from_setting(10), Value::number(10.0));
  EXPECT_EQ(Value::from_setting("weekly"), Value::text("weekly"));
  EXPECT_EQ(Value::from_setting(nullptr), std::nullopt);
  EXPECT_EQ(Value::from_setting(nlohmann::json::array({"a"})), std::nullopt);
  EXPECT_EQ(Value::from_setting(nlohmann::json::object()), std::nullopt);
  EXPECT_EQ(Value::number(10).setting(), nlohmann::json(10.0));
  // The way back matches: other has no setting to store, so nothing can be written for it.
  EXPECT_EQ(Value::other().setting(), std::nullopt);
}

TEST(BackupSettingValue, ShownLeavesNothingHidden) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a b", "a b"},
      {"a\nb", "a \u00B7 b"},
      {"a\r\nb", "a \u00B7 b"},
      {"a\r\rb", "a \u00B7  \u00B7 b"},
      {"a\n\nb", "a \u00B7  \u00B7 b"},
      {"\n", " \u00B7 "},
      {"a\u2028b\u0085c\u000Bd", "a \u00B7 b \u00B7 c \u00B7 d"},
      {"a\tb", "a\\u{9}b"},
      {"a\u00A0b", "a\\u{A0}b"},
      {"a\u200Bb", "a\\u{200B}b"},
      {"\u202Eevil", "\\u{202E}evil"},
      {"x\uE000", "x\\u{E000}"},
      {"\U000E0001", "\\u{E0001}"},
      {"\U0010FFFF", "\\u{10FFFF}"},
      {std::string("\x7F", 1), "\\u{7F}"},
      {"Caf\u00E9 \u65E5\u672C \u0416", "Caf\u00E9 \u65E5\u672C \u0416"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Value::shown(text), shown) << text;
}

TEST(BackupManifestSummary, TotalAndCreated) {
  EXPECT_EQ(total(stores::backup::Counts{2, 3, 4}), 9u);
  stores::backup::Manifest manifest;
  manifest.created_unix_ms = 1700000000123;
  // The manifest counts milliseconds, but the result counts seconds as a double: 1700000000123
  // becomes 1700000000.123. That fraction has no exact binary form, so the check allows for
  // rounding.
  EXPECT_DOUBLE_EQ(created(manifest).time_since_epoch().count(), 1700000000.123);
}

}  // namespace backup_setting_value_test
}  // namespace veltrix::appmodel
