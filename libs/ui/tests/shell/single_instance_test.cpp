// The name a settings folder is known by to the single instance: one per
// folder, however it is spelt (through a link, with "..", "." or a trailing
// slash, the home's own spelt out), and another for another folder; and a
// lock just taken by a new copy, whose file still says what the copy before
// left, handed over to; a runtime folder too long for a socket beside the
// lock, the socket then in a folder private to the user; and the socket a
// killed copy left, cleared by the start that takes its lock. The hand-overs of
// the program itself are run end to end (second_start_scenarios_test).

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QtCore/QEventLoop>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/gone_pid.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/shell/single_instance.hpp"

namespace veltrix::ui {
namespace single_instance_test {

namespace fs = std::filesystem;

TEST(SingleInstance, NamesASettingsFolderByWhatItIsNotByHowItIsSpelt) {
  const testing::TempDir root;
  const fs::path home = root.path() / "home";
  const testing::EnvVar home_set("HOME", home.c_str());
  fs::create_directories(home / ".config" / "Veltrix");
  fs::create_directories(root.path() / "elsewhere" / "Veltrix");
  fs::create_directory_symlink(home / ".config", root.path() / "home-config-link");
  fs::create_directory_symlink("elsewhere", root.path() / "elsewhere-link");  // a relative link

  const auto name_for = [](const fs::path& folder) { return SingleInstance::name_for(folder).toStdString(); };
  const std::string own = "org.veltrix.Veltrix";
  const std::string other = name_for(root.path() / "elsewhere" / "Veltrix");
  const std::string not_yet = name_for(root.path() / "elsewhere" / "New");
  EXPECT_NE(other, own);
  EXPECT_NE(not_yet, other);
  struct Case {
    std::string spelling;
    std::string name;
  };
  const std::string r = root.path().string();
  const Case cases[] = {
      {r + "/home/.config/Veltrix", own},
      {r + "/home/.config/Veltrix/", own},
      {r + "/home/.config/../.config/./Veltrix", own},
      {r + "/home-config-link/Veltrix", own},
      {r + "/home-config-link/Veltrix/", own},
      {r + "/elsewhere/Veltrix/", other},
      {r + "/elsewhere-link/Veltrix", other},
      {r + "/elsewhere-link/../elsewhere/Veltrix", other},
      {r + "/elsewhere/New/", not_yet},  // a folder not made yet: the links on the way resolved
      {r + "/elsewhere-link/New", not_yet},
  };
  for (const Case& c : cases) EXPECT_EQ(name_for(c.spelling), c.name) << c.spelling;
}

// A copy that holds the lock and answers on its socket as a running copy
// does ("shown" to "show"), one asking start at a time.
class AnsweringHolder {
 public:
  AnsweringHolder(const fs::path& lock, const fs::path& socket_path) : socket_path_(socket_path) {
    lock_fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(::flock(lock_fd_, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    EXPECT_EQ(::listen(listen_fd_, 4), 0);
    answering_ = std::thread([this] {
      for (;;) {
        const int asking = ::accept(listen_fd_, nullptr, nullptr);
        if (asking < 0) return;  // shut down
        std::string line;
        char c = 0;
        while (line.find('\n') == std::string::npos && ::read(asking, &c, 1) == 1) line += c;
        if (line == "show\n") (void)!::write(asking, "shown\n", 6);
        ::close(asking);
      }
    });
  }
  ~AnsweringHolder() {
    ::shutdown(listen_fd_, SHUT_RDWR);
    answering_.join();
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
    ::close(lock_fd_);
  }
  AnsweringHolder(const AnsweringHolder&) = delete;
  AnsweringHolder& operator=(const AnsweringHolder&) = delete;

 private:
  fs::path socket_path_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::thread answering_;
};

// The lock held by a copy that has just taken it, its file still as the
// copy before left it: a start then hands over to the new copy rather than
// wait for an end that will not come (and then end unanswered).
TEST(SingleInstance, ALockJustTakenIsHandedOverToWhateverTheFileStillSays) {
  const testing::TempDir root;
  const fs::path runtime = root.path() / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const testing::EnvVar runtime_set("XDG_RUNTIME_DIR", runtime.c_str());
  const testing::EnvVar no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  const fs::path settings = root.path() / "config" / "Veltrix";
  fs::create_directories(settings);
  const std::string name = SingleInstance::name_for(settings).toStdString();
  const std::string stem = "veltrix-" + name.substr(name.rfind(".s") + 2);
  const fs::path lock = runtime / (stem + ".lock");
  const std::string gone = std::to_string(testing::gone_pid());
  struct Case {
    const char* left;  // what the lock file says
    std::string text;
  };
  const Case cases[] = {
      {"nothing yet", ""},
      {"a copy that ended while ending", gone + " ending\n"},
      {"a copy killed while running", gone + " running\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    std::ofstream(lock, std::ios::trunc) << c.text;
    const AnsweringHolder holder(lock, runtime / (stem + ".sock"));
    const SingleInstance second(settings);
    EXPECT_EQ(second.role(), SingleInstance::Role::HandedOver);
  }
}

// A runtime folder whose path leaves no room for a socket's address beside
// the lock (a socket's path holds 108 bytes), with a temporary folder of the
// test's own and no bus.
class LongRuntime {
 public:
  LongRuntime()
      : runtime_(root_.path() / "runtime" / std::string(100, 'r')),
        temporary_(root_.path() / "tmp"),
        settings_(root_.path() / "config" / "Veltrix"),
        runtime_set_("XDG_RUNTIME_DIR", runtime_.c_str()),
        temporary_set_("TMPDIR", temporary_.c_str()),
        no_bus_("DBUS_SESSION_BUS_ADDRESS", "disabled:") {
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);
    fs::create_directories(temporary_);
    fs::create_directories(settings_);
  }
  const fs::path& settings() const { return settings_; }
  const fs::path& runtime() const { return runtime_; }
  // Where a copy listens when the runtime folder is too long: a folder of the user's own there.
  fs::path apart() const { return temporary_ / ("veltrix-" + std::to_string(::geteuid())); }
  fs::path root() const { return root_.path(); }

 private:
  testing::TempDir root_;
  fs::path runtime_, temporary_, settings_;
  testing::EnvVar runtime_set_, temporary_set_, no_bus_;
};

// A second start on another thread while this one takes its events (the
// first copy's socket is answered here): the role it took.
SingleInstance::Role second_start(const fs::path& settings) {
  std::atomic<bool> done = false;
  SingleInstance::Role role = SingleInstance::Role::Unclaimed;
  // A thread of Qt's own: a start that runs listens there.
  std::unique_ptr<QThread> starting(QThread::create([&] {
    const SingleInstance second(settings);
    role = second.role();
    done = true;
  }));
  starting->start();
  QEventLoop taking;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &taking, [&] {
    if (done) taking.quit();
  });
  look.start(5);
  taking.exec();
  starting->wait();
  return role;
}

// The first copy on a long runtime folder listens where a second start
// finds it, in a folder private to the user: one there already is made
// private, one that is not a folder of the user's own is not listened in
// (said). A second start is handed over to it (its window asked for) while
// it runs; once it quits, never: the start waits and runs when it has gone.
TEST(SingleInstance, ASecondStartOnALongRuntimeFolderIsHandedOverToTheFirstInAFolderPrivateToTheUser) {
  enum class Apart { None, OpenToAll, Link, OtherUsers };
  struct Case {
    const char* what;
    Apart apart;
    bool listened;
  };
  const Case cases[] = {
      {"no folder yet", Apart::None, true},
      {"a folder of the user's open to all", Apart::OpenToAll, true},
      {"a link to a folder of the user's", Apart::Link, false},
      {"another user's folder", Apart::OtherUsers, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LongRuntime folders;
    const fs::path elsewhere = folders.root() / "elsewhere";
    fs::create_directories(elsewhere);
    if (c.apart == Apart::OpenToAll) {
      fs::create_directories(folders.apart());
      fs::permissions(folders.apart(), fs::perms::all);
    }
    if (c.apart == Apart::Link) fs::create_directory_symlink(elsewhere, folders.apart());
    if (c.apart == Apart::OtherUsers) {
      fs::create_directories(folders.apart());
      if (::chown(folders.apart().c_str(), 65534, 65534) != 0) {
        std::cout << "skipped: " << c.what << " (the test's user cannot give a folder away)\n";
        continue;
      }
    }
    ::testing::internal::CaptureStderr();
    std::optional<SingleInstance> first;
    first.emplace(folders.settings());
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(first->role(), SingleInstance::Role::First);
    if (!c.listened) {
      EXPECT_NE(said.find("a second start cannot be handed over to this one (" + folders.apart().string() + ": "),
                std::string::npos)
          << said;
      EXPECT_TRUE(fs::is_empty(elsewhere)) << "listened through the link";
      continue;
    }
    EXPECT_EQ(said, "");
    EXPECT_EQ(fs::symlink_status(folders.apart()).permissions() & fs::perms::all, fs::perms::owner_all);
    int asked = 0;
    QObject::connect(&*first, &SingleInstance::show_asked, [&] { ++asked; });
    EXPECT_EQ(second_start(folders.settings()), SingleInstance::Role::HandedOver);
    EXPECT_EQ(asked, 1);
    // Quitting, then gone: the next start runs.
    first->quit_begun();
    first.reset();
    EXPECT_EQ(second_start(folders.settings()), SingleInstance::Role::First);
    EXPECT_EQ(asked, 1);
  }
}

// A start that takes the lock a killed copy held, its lock file naming the
// socket that copy left in a temporary folder of its own (another than this
// start's): the socket goes, and only a socket: anything else the file
// names there stays.
TEST(SingleInstance, TakingTheLockClearsTheSocketAKilledCopyLeftAndNothingElse) {
  struct Case {
    const char* what;
    bool socket;  // a socket is there, or a plain file
  };
  const Case cases[] = {
      {"a socket left", true},
      {"a plain file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LongRuntime folders;
    const fs::path elsewhere = folders.root() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path left = elsewhere / "left.sock";
    if (c.socket) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, left.c_str(), sizeof address.sun_path - 1);
      ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
      ::close(fd);  // as a kill leaves it: the file stays
    } else {
      std::ofstream(left) << "not a socket\n";
    }
    const std::string name = SingleInstance::name_for(folders.settings()).toStdString();
    const fs::path lock = folders.runtime() / ("veltrix-" + name.substr(name.rfind(".s") + 2) + ".lock");
    std::ofstream(lock, std::ios::trunc) << testing::gone_pid() << " running " << left.string() << "\n";

    const SingleInstance first(folders.settings());
    ASSERT_EQ(first.role(), SingleInstance::Role::First);
    if (c.socket) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(left))) << "the killed copy's socket was left";
    } else {
      EXPECT_TRUE(fs::is_regular_file(left)) << "what was not a socket was removed";
    }
  }
}

}  // namespace single_instance_test
}  // namespace veltrix::ui
