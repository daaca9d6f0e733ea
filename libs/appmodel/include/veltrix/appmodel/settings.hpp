#pragma once
// Settings: the application's user defaults: one JSON object in
// $XDG_CONFIG_HOME/Veltrix/settings.json (~/.config when the variable is
// unset), key to JSON value, so a flag, a number and a text stay apart
// (true is never 1, "30" never 30). Read once; every change writes the whole
// file again through the engine's atomic replace. A file that does not read
// as an object is moved aside (settings.json.unreadable) and the defaults
// used. GUI thread. Every key is declared once in setting_keys.hpp.
//
//   Settings settings(Settings::default_path());
//   settings.set(setting_keys::kBackupKeep, 30);
//   settings.flag(setting_keys::kAllowRemoteAssistants)   // none: not set, or not a flag

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::appmodel {

class Settings {
 public:
  // Reads `path` (a missing file is an empty store).
  explicit Settings(std::filesystem::path path);

  static std::filesystem::path default_path();

  // The stored value; none when the key is not set.
  std::optional<nlohmann::json> value(std::string_view key) const;
  // The value when it is of that kind, else none.
  std::optional<bool> flag(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<std::string> text(std::string_view key) const;
  std::optional<std::vector<std::string>> texts(std::string_view key) const;

  // Stores the value (null removes the key) and writes the file; false when
  // the file could not be written (the value is kept in memory all the same).
  bool set(std::string_view key, nlohmann::json value);
  bool remove(std::string_view key) { return set(key, nullptr); }

  const std::filesystem::path& path() const { return path_; }
  // Where an unreadable file was moved; none when the file read.
  const std::optional<std::filesystem::path>& set_aside() const { return set_aside_; }

 private:
  std::filesystem::path path_;
  nlohmann::json values_ = nlohmann::json::object();
  std::optional<std::filesystem::path> set_aside_;
};

}  // namespace veltrix::appmodel
