/*
 * Holds the settings as one JSON object in memory, read once at construction and changed through
 * set. The read decides which file is used (target_, past a link) and whether changes are saved at
 * all; when they are not, no writer is made, the map still takes changes, and set and flush return
 * false. Each saved change goes to the writer, whose thread answers through a queued call to
 * written, where its last error becomes a note and the problem text. The typed getters give none
 * for a missing key and for a value of another type alike.
 */
#include "veltrix/appmodel/settings.hpp"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QMetaObject>
#include <cerrno>
#include <cstdlib>

#include "settings_writer.hpp"
#include "veltrix/appmodel/stored_time.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/state/files/stamp.hpp"

namespace veltrix::appmodel {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kAsideNames = 64;

// `from` moved to `to`, which must not exist: the system's error otherwise
// (already exists when it does).
int move_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean the flag or the call is not supported. Any other goes back as it
  // is, so an existing `to` gives EEXIST here and from link below, which is what move_aside looks
  // for.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace move: a second name, then the first one gone.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    // Kept before the second unlink, which may set errno anew. That unlink takes the new name
    // back, so the file is left under its old name alone.
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

Settings::Settings(fs::path path, std::chrono::milliseconds write_delay, QObject* parent)
    : QObject(parent), path_(std::move(path)), target_(path_) {
  // Runs before the writer is made, since it may still change target_ and clear saves_.
  read();
  if (saves_)
    writer_ = std::make_unique<SettingsWriter>(target_, write_delay, [this] {
      // Told on the GUI thread; dropped when the store is gone first.
      QMetaObject::invokeMethod(
          this, [this] { written(); }, Qt::QueuedConnection);
    });
}

Settings::~Settings() = default;  // the writer flushes as it goes

// Fills values_ only at its last line; each earlier return leaves the defaults in force. A missing
// file still allows saving, one whose content is bad is moved away first, and one that cannot be
// reached turns saving off so that it is not overwritten.
void Settings::read() {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return;  // nothing stored yet
    keep_for_session(
        "settings: " + path_.string() + " could not be read (" + core::io_message(error) +
            "); the defaults are used and changes are kept for this session only",
        "Veltrix cannot read its settings file " + path_.string() + " (" + core::io_message(error) +
            "). It runs on its defaults, and changes are kept until it quits.");
    return;
  }
  if (S_ISLNK(st.st_mode)) {
    // Read and written through the link: a dotfile manager's link stays one.
    std::error_code ec;
    fs::path resolved = fs::canonical(path_, ec);
    if (ec == std::errc::no_such_file_or_directory) {
      // A link to a file not made yet: the first write makes it.
      fs::path to = fs::read_symlink(path_, ec);
      // A relative link counts from the link's own folder: /a/b/settings.json linking to
      // ../c/s.json gives /a/b/../c/s.json, stored below as /a/c/s.json.
      resolved = to.is_absolute() ? to : path_.parent_path() / to;
      struct stat there {};
      // Only a name with nothing at it may be created. If the link leads to a second link that
      // dangles, lstat succeeds, and the error set below keeps the changes in memory.
      if (!ec && ::lstat(resolved.c_str(), &there) != 0 && errno == ENOENT) {
        target_ = resolved.lexically_normal();
        return;
      }
      ec = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (ec) {
      keep_for_session("settings: " + path_.string() + " could not be read (" + ec.message() +
                           "); the defaults are used and changes are kept for this session only",
                       "Veltrix cannot read its settings file " + path_.string() + " (" +
                           ec.message() +
                           "). It runs on its defaults, and changes are kept until it quits.");
      return;
    }
    target_ = std::move(resolved);
  }

  auto text = state::files::read_capped(target_, state::files::kDocumentCap);
  if (!text) {
    const IoError& error = text.error();
    // The file can go between the lstat and this read; that too counts as nothing stored, and
    // saving stays on.
    if (error.not_found()) return;
    // These two speak of the content, so the file is moved out of the way. Other errors, such as a
    // denied read, say nothing against the content, and the file stays where it is.
    if (error.code() == state::files::kFileTooLarge || error.code() == state::files::kInvalidData) {
      move_aside(error.message());
      return;
    }
    keep_for_session("settings: " + path_.string() + " could not be read (" + error.message() +
                         "); the defaults are used and changes are kept for this session only",
                     "Veltrix cannot read its settings file " + path_.string() + " (" +
                         error.message() +
                         "). It runs on its defaults, and changes are kept until it quits.");
    return;
  }
  std::string_view body = *text;
  if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  auto parsed = json::parse(body);
  if (!parsed) {
    move_aside(parsed.error().message());
    return;
  }
  if (!parsed->is_object()) {
    move_aside("not a JSON object");
    return;
  }
  values_ = std::move(parsed).value();
}

// Moves target_, not path_, so a link stays and the next write makes a new file where it points.
// saves_ is untouched on success.
void Settings::move_aside(const std::string& why) {
  const fs::path stem = target_.string() + ".unreadable-" + state::files::stamp(now_ms());
  fs::path aside = stem;
  int error = 0;
  // Tries the stem, then stem-2 up to stem-64, going on only while the name is taken. With all of
  // them taken, error is still EEXIST and the session-only branch below is used.
  for (int n = 1; n <= kAsideNames; ++n) {
    aside = n == 1 ? stem : fs::path(stem.string() + "-" + std::to_string(n));
    error = move_without_replacing(target_, aside);
    if (error != EEXIST) break;
  }
  if (error == 0) {
    set_aside_ = aside;
    notes_.push_back("settings: " + path_.string() + " did not read as settings (" + why +
                     "); it was moved to " + aside.string() + " and the defaults are used");
    read_problem_ = "Veltrix's settings file did not read (" + why + ") and was moved to " +
                    aside.string() + "; the defaults are used.";
    problem_ = read_problem_;
    return;
  }
  keep_for_session("settings: " + path_.string() + " did not read as settings (" + why +
                       ") and could not be moved to " + aside.string() + " (" +
                       core::io_message(error) +
                       "); it is left as it was, the defaults are used and changes are kept for "
                       "this session only",
                   "Veltrix's settings file " + path_.string() +
                       " did not read and could not be moved aside (" + core::io_message(error) +
                       "). It runs on its defaults, and changes are kept until it quits.");
}

// Has to run before the constructor tests saves_, as that test is what leaves the writer out.
void Settings::keep_for_session(std::string note, std::string problem) {
  saves_ = false;
  notes_.push_back(std::move(note));
  read_problem_ = std::move(problem);
  problem_ = read_problem_;
}

// Acts only when writing turns from working to failing or back, so a row of failed writes adds one
// note. That also makes the queued call harmless after flush has made the same one directly.
void Settings::written() {
  if (!writer_) return;
  const std::optional<IoError> error = writer_->last_error();
  if (error.has_value() == write_failing_) return;
  write_failing_ = error.has_value();
  if (error) {
    notes_.push_back("settings: " + path_.string() + " could not be saved (" + error->message() +
                     "); changes are kept for this session only");
    problem_ = "Settings cannot be saved to " + path_.string() + " (" + error->message() +
               "). Changes are kept until Veltrix quits.";
  } else {
    // Back to what the read found, not to nothing: a file moved aside is still worth telling after
    // a good write.
    problem_ = read_problem_;
  }
  Q_EMIT problem_changed();
}

// An empty XDG_CONFIG_HOME counts as unset. HOME=/home/u then gives
// /home/u/.config/Veltrix/settings.json; without HOME the path is relative to the working
// directory.
fs::path Settings::default_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (config != nullptr && *config != '\0') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr ? home : ".") / ".config";
  }
  return base / "Veltrix" / "settings.json";
}

// Returns a copy, which a later set does not change.
std::optional<nlohmann::json> Settings::value(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return *found;
}

std::optional<bool> Settings::flag(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

// Whole numbers pass as well: a stored 3 reads as 3.0.
std::optional<double> Settings::number(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<std::string> Settings::text(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// One item that is not a string voids the whole list, while an empty array gives an empty list,
// not none.
std::optional<std::vector<std::string>> Settings::texts(std::string_view key) const {
  auto v = value(key);
  if (!v || !v->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : *v) {
    if (!item.is_string()) return std::nullopt;
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Seconds since the clock's epoch, accepted only above zero and not after `now`: with `now` at
// 1000 s, 900 is taken, 0 and 1001 give none.
std::optional<std::chrono::system_clock::time_point> Settings::time(
    std::string_view key, std::chrono::system_clock::time_point now) const {
  return stored_time(number(key), now);
}

// A null removes the key; the writer then finds it named as changed but absent from the map, and
// erases it from the file. The result reflects the last outcome told to written, not this write,
// which is usually still waiting.
bool Settings::set(std::string_view key, nlohmann::json value) {
  if (value.is_null()) {
    values_.erase(std::string(key));
  } else {
    values_[std::string(key)] = std::move(value);
  }
  if (!writer_) return false;
  writer_->write(values_, std::string(key));
  return !write_failing_;
}

bool Settings::flush() {
  if (!writer_) return false;
  writer_->flush();
  written();  // said now, not only once the event loop turns
  return !write_failing_;
}

}  // namespace veltrix::appmodel
