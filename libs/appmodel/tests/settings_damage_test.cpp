// A damaged settings file on a bad disk day: whatever is in the folder, the
// program starts on what it can read, keeps every byte it could not read,
// says so once in the log naming the file, and tells the views when a
// change will not be kept. Each case lays the damage, starts a model on it,
// changes one setting and flushes; then what is on disk, what was logged and
// what the model shows are checked.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "model_fixture.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/first_line.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/update/app_updater.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/testing/file_override.hpp"

namespace veltrix::appmodel {
namespace settings_damage_test {

namespace fs = std::filesystem;

const std::string kStored =
    R"({"textScale": 1.3, "repairSheetShop": "Bench 4, Ghent", "checkAppUpdates": false})";

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Everything below `folder` as it stands: each entry's kind, and a file's
// bytes or a link's target, symbolic links not followed.
std::map<std::string, std::string> on_disk(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().lexically_relative(folder).string();
    const fs::file_status st = it->symlink_status();
    if (fs::is_symlink(st))
      out[name] = "link to " + fs::read_symlink(it->path()).string();
    else if (fs::is_regular_file(st))
      out[name] = "file " + contents(it->path());
    else if (fs::is_directory(st))
      out[name] = "folder";
    else
      out[name] = "other";
  }
  return out;
}

bool set_immutable(const fs::path& folder, bool on) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// A folder nothing can be written into, for as long as it stands: its
// write bits taken away and, for a test run as root (whom the bits do not
// stop), the file system's immutable flag. `works` is false where neither
// holds (root on a file system without the flag).
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    fs::permissions(folder_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::geteuid() == 0) immutable_ = set_immutable(folder_, true);
    const fs::path probe = folder_ / ".probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    works_ = fd < 0;
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
    }
  }
  ~ReadOnlyFolder() {
    if (immutable_) set_immutable(folder_, false);
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
  }
  bool works() const { return works_; }

 private:
  fs::path folder_;
  bool immutable_ = false;
  bool works_ = false;
};

enum class Disk {
  Untouched,           // every byte as it was
  Written,             // the change is in the file, with what it held
  SetAsideAndWritten,  // the old bytes under a stamped name beside it, the change in a new file
};

enum class Lock { None, FileUnreadable, FolderReadOnly };

struct Case {
  const char* name;
  std::function<void(const fs::path& folder, const fs::path& path)> lay;
  Lock lock;
  Disk disk;
  const char* note;                  // a part of the one log line; none: nothing logged
  const char* problem;               // a part of what the model shows; none: nothing shown
  std::optional<double> text_scale;  // what the model reads of the file
};

TEST(SettingsDamage, NothingThatDoesNotReadIsWrittenOverAndEachCaseIsSaidOnce) {
  const auto stored = [](const fs::path&, const fs::path& path) { write(path, kStored); };
  const auto corrupt = [](const fs::path&, const fs::path& path) {
    write(path, "{\"textScale\": 1.");
  };
  const Case cases[] = {
      {"unreadable (mode 000)", stored, Lock::FileUnreadable, Disk::Untouched,
       "could not be read (Permission denied)", "cannot read its settings file", std::nullopt},
      {"a folder in its place",
       [](const fs::path&, const fs::path& path) {
         fs::create_directory(path);
         write(path / "keep", "mine");
       },
       Lock::None, Disk::Untouched, "is not a plain file", "cannot read its settings file",
       std::nullopt},
      {"a named pipe in its place",
       [](const fs::path&, const fs::path& path) { ::mkfifo(path.c_str(), 0600); }, Lock::None,
       Disk::Untouched, "is not a plain file", "cannot read its settings file", std::nullopt},
      {"a link to /dev/zero",
       [](const fs::path&, const fs::path& path) { fs::create_symlink("/dev/zero", path); },
       Lock::None, Disk::Untouched, "/dev/zero is not a plain file",
       "cannot read its settings file", std::nullopt},
      {"a link that loops",
       [](const fs::path& folder, const fs::path& path) {
         fs::create_symlink(folder / "other.json", path);
         fs::create_symlink(path, folder / "other.json");
       },
       Lock::None, Disk::Untouched, "could not be read", "cannot read its settings file",
       std::nullopt},
      {"corrupt", corrupt, Lock::None, Disk::SetAsideAndWritten, "did not read as settings (",
       "did not read", std::nullopt},
      {"not UTF-8",
       [](const fs::path&, const fs::path& path) {
         write(path, "{\"repairSheetShop\": \"\xff\"}");
       },
       Lock::None, Disk::SetAsideAndWritten, "did not read as settings (", "did not read",
       std::nullopt},
      {"over 16 MiB",
       [](const fs::path&, const fs::path& path) { write(path, std::string(17 << 20, ' ')); },
       Lock::None, Disk::SetAsideAndWritten, "is over 16 MiB", "did not read", std::nullopt},
      {"corrupt, the old set-aside name a folder",
       [](const fs::path&, const fs::path& path) {
         write(path, "[1, 2]");
         fs::create_directory(path.string() + ".unreadable");
       },
       Lock::None, Disk::SetAsideAndWritten, "not a JSON object", "did not read", std::nullopt},
      {"corrupt in a read-only folder", corrupt, Lock::FolderReadOnly, Disk::Untouched,
       "could not be moved to", "could not be moved aside", std::nullopt},
      {"readable in a read-only folder", stored, Lock::FolderReadOnly, Disk::Untouched,
       "could not be saved", "Settings cannot be saved to", 1.3},
      {"the config folder a plain file",
       [](const fs::path& folder, const fs::path&) {
         fs::remove(folder);
         write(folder, "not a folder");
       },
       Lock::None, Disk::Untouched, "could not be saved", "Settings cannot be saved to",
       std::nullopt},
      {"a byte-order mark",
       [](const fs::path&, const fs::path& path) { write(path, "\xEF\xBB\xBF" + kStored); },
       Lock::None, Disk::Written, nullptr, nullptr, 1.3},
      {"a link to a dotfile",
       [](const fs::path& folder, const fs::path& path) {
         fs::create_directories(folder.parent_path() / "dotfiles");
         write(folder.parent_path() / "dotfiles" / "veltrix.json", kStored);
         fs::create_symlink("../dotfiles/veltrix.json", path);
       },
       Lock::None, Disk::Written, nullptr, nullptr, 1.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelServicesForTest test;
    const fs::path folder = test.dir.path() / "Veltrix";
    const fs::path path = folder / "settings.json";
    fs::create_directories(folder);
    c.lay(folder, path);
    const auto before = on_disk(test.dir.path());
    std::optional<ReadOnlyFolder> read_only;
    if (c.lock == Lock::FolderReadOnly) {
      read_only.emplace(folder);
      if (!read_only->works()) {
        std::cout << "[ note ] " << c.name << ": no folder here stops writes; case left out\n";
        continue;
      }
    }
    // Root too is held to the file's bits (the model reads it on this thread).
    std::optional<veltrix::testing::WithoutFileOverride> held_to_modes;
    if (c.lock == Lock::FileUnreadable) {
      fs::permissions(path, fs::perms::none);
      held_to_modes.emplace();
      ASSERT_FALSE(std::ifstream(path).good()) << "a file of mode 000 reads here";
    }

    test.settings = std::make_shared<Settings>(path);
    {
      AppModel model(test.services());
      tell_settings_problems(model);
      EXPECT_EQ(test.settings->number("textScale"), c.text_scale);
      model.store_temperature_unit(client::TemperatureUnit::Celsius);
      EXPECT_EQ(model.temperature_unit(), client::TemperatureUnit::Celsius)
          << "kept for the session";
      test.settings->flush();
      QCoreApplication::processEvents();

      std::vector<std::string> said;
      for (const auto& [level, line] : *test.logged)
        if (line.starts_with("settings: ")) said.push_back(line);
      if (c.note) {
        ASSERT_EQ(said.size(), 1u) << (said.empty() ? "nothing said" : said.back());
        EXPECT_NE(said.front().find(c.note), std::string::npos) << said.front();
        EXPECT_NE(said.front().find(path.string()), std::string::npos) << said.front();
      } else {
        EXPECT_TRUE(said.empty()) << said.front();
      }
      const std::optional<std::string> shown = model.facts().settings_problem();
      if (c.problem) {
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->find(c.problem), std::string::npos) << *shown;
      } else {
        EXPECT_FALSE(shown) << *shown;
      }
    }
    read_only.reset();
    held_to_modes.reset();
    if (c.lock == Lock::FileUnreadable)
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    const auto after = on_disk(test.dir.path());
    switch (c.disk) {
      case Disk::Untouched:
        EXPECT_EQ(after, before);
        break;
      case Disk::Written: {
        // Written through a link: the link stays one, its file holds the change.
        EXPECT_EQ(fs::is_symlink(path), before.at("Veltrix/settings.json").starts_with("link"));
        const auto read = nlohmann::json::parse(contents(path));
        EXPECT_EQ(read.value("temperatureUnit", ""), "celsius");
        EXPECT_EQ(read.value("textScale", 0.0), 1.3);
        for (const auto& [name, was] : before)
          if (name != "Veltrix/settings.json" && !name.ends_with("veltrix.json")) {
            EXPECT_EQ(after.at(name), was);
          }
        break;
      }
      case Disk::SetAsideAndWritten: {
        ASSERT_TRUE(test.settings->set_aside());
        const fs::path aside = *test.settings->set_aside();
        EXPECT_TRUE(aside.string().starts_with(path.string() + ".unreadable-")) << aside;
        EXPECT_EQ("file " + contents(aside), before.at("Veltrix/settings.json"));
        EXPECT_EQ(nlohmann::json::parse(contents(path)).value("temperatureUnit", ""), "celsius");
        for (const auto& [name, was] : before)
          if (name != "Veltrix/settings.json") {
            EXPECT_EQ(after.at(name), was) << name;
          }
        break;
      }
    }
  }
}

// Each file set aside keeps its own copy: a second corrupt file in the same
// second goes under the next free name, never over the first.
TEST(SettingsDamage, EverySetAsideCopyIsKept) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "settings.json";
  std::vector<std::string> written;
  std::set<fs::path> asides;
  for (const char* bad : {"{\"textScale\": 1.", "[\"second\"]", "\"third\""}) {
    write(path, bad);
    written.emplace_back(bad);
    Settings settings(path);
    ASSERT_TRUE(settings.set_aside()) << bad;
    asides.insert(*settings.set_aside());
    settings.set("textScale", 1.5);
  }
  ASSERT_EQ(asides.size(), 3u);
  std::multiset<std::string> kept;
  for (const fs::path& aside : asides) kept.insert(contents(aside));
  EXPECT_EQ(kept, std::multiset<std::string>(written.begin(), written.end()));
  EXPECT_EQ(Settings(path).number("textScale"), 1.5);
}

// A stored time the clock cannot hold, or one still to come, is none: the
// backup's last success is not shown, and the daily update check asks
// again rather than wait for it.
TEST(SettingsDamage, StoredTimesOutsideTheClockReadAsNone) {
  struct Case {
    const char* name;
    double stored;
    bool from_now;  // `stored` is seconds from the clock's now
    bool reads;
  };
  const Case cases[] = {
      {"1e10", 1e10, false, false},           {"-1e10", -1e10, false, false},
      {"9.3e9", 9.3e9, false, false},         {"1e308", 1e308, false, false},
      {"-1e308", -1e308, false, false},       {"0: never", 0.0, false, false},
      {"an hour ahead", 3600.0, true, false}, {"an hour ago", -3600.0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelServicesForTest test;
    test.clock = std::make_shared<testing::SettableClock>(
        std::chrono::system_clock::time_point(std::chrono::hours(500'000)));
    const double now = std::chrono::duration<double>(test.clock->now().time_since_epoch()).count();
    const double stored = c.from_now ? now + c.stored : c.stored;
    const fs::path path = test.dir.path() / "Veltrix" / "settings.json";
    fs::create_directories(path.parent_path());
    nlohmann::json file = {{"backupLastSuccess", stored}, {"checkedAppUpdatesAt", stored}};
    write(path, file.dump());
    test.settings = std::make_shared<Settings>(path);

    AppModel model(test.services());
    EXPECT_EQ(model.backup_model().backup_last_success().has_value(), c.reads);

    int asked = 0;
    AppUpdater updater(
        test.settings, test.clock,
        [&asked](const std::string&) {
          ++asked;
          return QtFuture::makeReadyFuture(AppUpdater::Answer{std::nullopt, "offline"});
        },
        AppUpdater::Options{.current = {}, .feed_override = "http://127.0.0.1:9/feed.json", .auto_update = {}});
    updater.start();
    EXPECT_EQ(asked, c.reads ? 0 : 1) << "checked within the day: no new check; otherwise one";
  }
}

}  // namespace settings_damage_test
}  // namespace veltrix::appmodel
