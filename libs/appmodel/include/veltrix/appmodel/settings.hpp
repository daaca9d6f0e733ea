#pragma once
// Settings: the application's user defaults: one JSON object in
// $XDG_CONFIG_HOME/Veltrix/settings.json (~/.config when the variable is
// unset), key to JSON value, so a flag, a number and a text stay apart
// (true is never 1, "30" never 30). Every key is declared once in
// setting_keys.hpp. GUI thread.
//
// Read once, like every other stored document: a plain file of at most
// 16 MiB, a leading UTF-8 byte-order mark allowed. A symbolic link (as a
// dotfile manager makes) is followed, read and written through, so the link
// stays a link. Nothing the technician set is lost because it did not read:
// - a file that does not read as settings (not JSON, not an object, not
//   UTF-8, too large) is moved aside under a stamped name beside it
//   (settings.json.unreadable-20260101T120000Z, -2, ... when taken), never
//   over an earlier one, and the defaults are used;
// - a file that cannot be read at all (no permission, a folder or a named
//   pipe in its place), or one that could not be moved aside, stays as it is:
//   the program runs on the defaults and keeps its changes for the session
//   only, never writing over it.
// Each such case is one line of `notes()` for the application log and the
// `problem()` the views show.
//
// A change is in memory at once (a read right after it sees it) and reaches
// the file from a background writer within `write_delay`, the changes of a
// burst in one atomic replace; `flush()` waits for it, and destruction
// flushes. A write changes in the file only the keys this store set: what
// another process wrote there since this one read is kept (the file is read
// again under a lock on its folder before each write). A write that fails is noted once (settings cannot be saved) until
// one succeeds again.
//
//   Settings settings(Settings::default_path());
//   settings.set(setting_keys::kBackupKeep, 30);
//   settings.flag(setting_keys::kAllowRemoteAssistants)   // none: not set, or not a flag
//   settings.time(setting_keys::kCheckedAppUpdatesAt, clock.now())  // none: never, or unusable

#include <QtCore/QObject>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::appmodel {

class SettingsWriter;

class Settings final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kWriteDelay{300};

  // Reads `path` (a missing file is an empty store).
  explicit Settings(std::filesystem::path path, std::chrono::milliseconds write_delay = kWriteDelay,
                    QObject* parent = nullptr);
  ~Settings() override;

  static std::filesystem::path default_path();

  // The stored value; none when the key is not set.
  std::optional<nlohmann::json> value(std::string_view key) const;
  // The value when it is of that kind, else none.
  std::optional<bool> flag(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<std::string> text(std::string_view key) const;
  std::optional<std::vector<std::string>> texts(std::string_view key) const;
  // A stored time in seconds since 1970 (stored_time.hpp): none when not
  // set, 0 or less, outside the clock's range, or after `now`.
  std::optional<std::chrono::system_clock::time_point> time(std::string_view key,
                                                            std::chrono::system_clock::time_point now) const;

  // Stores the value (null removes the key) and hands the file to the
  // writer; false when changes are kept for this session only, or the last
  // write failed (the value is kept in memory all the same).
  bool set(std::string_view key, nlohmann::json value);
  bool remove(std::string_view key) { return set(key, nullptr); }

  // Writes what waits now and returns once it is on disk; false when it
  // could not be written or changes are kept for this session only.
  bool flush();

  const std::filesystem::path& path() const { return path_; }
  // The folder the file is written in: that of the file a link points to.
  std::filesystem::path folder() const { return target_.parent_path(); }
  // Where an unreadable file was moved; none when the file read.
  const std::optional<std::filesystem::path>& set_aside() const { return set_aside_; }
  // False when changes are kept for this session only (a file that could
  // not be read or moved aside is never written over).
  bool saves() const { return saves_; }
  // What the views say about the settings: none while they read and save.
  const std::optional<std::string>& problem() const { return problem_; }
  // Lines for the application log, oldest first, one per case.
  const std::vector<std::string>& notes() const { return notes_; }

 Q_SIGNALS:
  // `problem` or `notes` changed.
  void problem_changed();

 private:
  void read();
  void move_aside(const std::string& why);
  void keep_for_session(std::string note, std::string problem);
  void written();

  std::filesystem::path path_;
  std::filesystem::path target_;  // path_ with its symbolic link followed
  nlohmann::json values_ = nlohmann::json::object();
  std::optional<std::filesystem::path> set_aside_;
  bool saves_ = true;
  bool write_failing_ = false;
  std::optional<std::string> read_problem_;
  std::optional<std::string> problem_;
  std::vector<std::string> notes_;
  std::unique_ptr<SettingsWriter> writer_;
};

}  // namespace veltrix::appmodel
