/*
 * Checks how a crash is recorded and read back: the JSON form of a record, which texts are
 * accepted, its removal, and what the installed terminate hook leaves behind. The install tests
 * run their body in a forked child that exits or dies, and the parent then reads the log or record
 * the child left in the shared temporary folder. The out-of-memory tests also use globals that the
 * child sets for its release function.
 */
#include "veltrix/state/applog/panic.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <new>
#include <thread>

#include "veltrix/core/failure.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/state/applog/install.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::applog {
namespace panic_test {
namespace fs = std::filesystem;

TEST(Panic, WrittenPrettyWithNullLocation) {
  const Panic p{1700000000000, "app", "0.14.0", "worker", "boom", std::nullopt};
  EXPECT_EQ(json::write_pretty(p),
            "{\n  \"at_unix_ms\": 1700000000000,\n  \"program\": \"app\",\n  \"version\": "
            "\"0.14.0\",\n  \"thread\": \"worker\",\n  \"message\": \"boom\",\n  \"location\": "
            "null\n}");
}

// A record is read from an object, where location may be absent and unknown keys are skipped, or
// from an array of exactly six values. A wrong type, a missing or repeated key, or text after the
// value gives no record. The time must fit an unsigned 64-bit integer: 18446744073709551616 is one
// above the largest and is refused, as are -1 and 1.0.
TEST(Panic, LastPanicReadsOnlyValidRecords) {
  const std::string head =
      R"("at_unix_ms": 5, "program": "app", "version": "0.9.0", "thread": "main", "message": "m")";
  const Panic plain{5, "app", "0.9.0", "main", "m", std::nullopt};
  Panic located = plain;
  located.location = "src/a.cpp:3:7";
  struct Case {
    std::string text;
    std::optional<Panic> read;
  };
  const Case cases[] = {
      {"{" + head + R"(, "location": null})", plain},
      {"{" + head + "}", plain},
      {"{" + head + R"(, "location": "src/a.cpp:3:7", "extra": [1, {"x": 2}]})", located},
      {R"([5, "app", "0.9.0", "main", "m", "src/a.cpp:3:7"])", located},
      {R"([5, "app", "0.9.0", "main", "m", null])", plain},
      {R"([5, "app", "0.9.0", "main", "m"])", std::nullopt},
      {R"([5, "app", "0.9.0", "main", "m", null, 1])", std::nullopt},
      {R"({"at_unix_ms": 5, "program": "app", "version": "0.9.0", "thread": null, "message": "m"})", std::nullopt},
      {R"({"at_unix_ms": -1, "program": "app", "version": "0.9.0", "thread": "t", "message": "m"})", std::nullopt},
      {R"({"at_unix_ms": 1.0, "program": "app", "version": "0.9.0", "thread": "t", "message": "m"})", std::nullopt},
      {R"({"at_unix_ms": "5", "program": "app", "version": "0.9.0", "thread": "t", "message": "m"})", std::nullopt},
      {R"({"at_unix_ms": 18446744073709551616, "program": "a", "version": "v", "thread": "t", "message": "m"})", std::nullopt},
      {R"({"program": "app", "version": "0.9.0", "thread": "t", "message": "m"})", std::nullopt},
      {"{" + head + R"(, "message": "again"})", std::nullopt},
      {"{" + head + "} x", std::nullopt},
      {"{" + head + R"(, "location": 3})", std::nullopt},
      {"", std::nullopt},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(panic_file(dir.path(), "app"), std::ios::trunc) << c.text;
    EXPECT_EQ(last_panic(dir.path(), "app"), c.read);
  }
  EXPECT_EQ(last_panic(dir.path(), "other"), std::nullopt);  // no file
}

TEST(Panic, DismissRemovesTheRecordAndAcceptsNone) {
  testing::TempDir dir;
  std::ofstream(panic_file(dir.path(), "app")) << "{}";
  EXPECT_TRUE(dismiss_panic(dir.path(), "app"));
  EXPECT_FALSE(fs::exists(panic_file(dir.path(), "app")));
  // Nothing is left to remove, which counts as success.
  EXPECT_TRUE(dismiss_panic(dir.path(), "app"));
  fs::create_directories(panic_file(dir.path(), "dir"));
  // The entry inside matters: an empty folder could be removed like a file, a filled one cannot,
  // so dismissing has to report failure.
  fs::create_directories(panic_file(dir.path(), "dir") / "inside");
  EXPECT_FALSE(dismiss_panic(dir.path(), "dir"));
}

TEST(About, NamesThisBuild) {
  const About about = About::this_program("app");
  EXPECT_EQ(about.program, "app");
  EXPECT_EQ(about.version, "0.14.0");
  // Position 0 makes this a prefix test; the rest of the text depends on the machine.
  EXPECT_EQ(about.os.rfind("linux ", 0), 0u) << about.os;
}

TEST(DefaultDir, LogDirVariableElseLogsInTheDataFolder) {
  testing::EnvVar xdg("XDG_DATA_HOME", "/data");
  {
    testing::EnvVar log("VELTRIX_LOG_DIR", "/var/log/veltrix");
    EXPECT_EQ(default_dir(), fs::path("/var/log/veltrix"));
  }
  // An empty variable counts as unset, so the folder comes from XDG_DATA_HOME.
  testing::EnvVar log("VELTRIX_LOG_DIR", "");
  EXPECT_EQ(default_dir(), fs::path("/data/Veltrix/logs"));
  // With neither variable there is nothing to build a path from, and no fallback is made up.
  testing::EnvVar no_xdg("XDG_DATA_HOME", nullptr);
  testing::EnvVar no_home("HOME", nullptr);
  EXPECT_EQ(default_dir(), std::nullopt);
}

// install works once per process: these run it only in forked children, never
// in the test process itself.
class InstallDeathTest : public ::testing::Test {
 protected:
  // Made in the parent before the fork, so both processes know the path. The child ends without
  // running destructors, which leaves the files for the parent to read.
  testing::TempDir dir;

  std::string log_text() {
    auto r = state::atomic::read_file(dir.path() / "app.log");
    return r ? *r : "";
  }
};

// Expectations in the child would not reach the parent, so the child compares the two hooks itself
// and reports through its exit status: 0 when the second install left the hook alone.
TEST_F(InstallDeathTest, TwiceWritesOneStartLineAndOneHook) {
  EXPECT_EXIT(
      {
        install(dir.path(), "app", "linux x86_64");
        const std::terminate_handler hook = std::get_terminate();
        install(dir.path(), "app", "another system");
        const bool same = std::get_terminate() == hook;
        core::log::info("hyper", "a foreign info line, not written");
        core::log::info("app", "the application's own line");
        std::_Exit(same ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string text = log_text();
  const std::string start = " INFO  veltrix: app 0.14.0 started on linux x86_64\n";
  ASSERT_NE(text.find(start), std::string::npos) << text;
  // The first and the last match are at the same place, so the start line is there exactly once.
  EXPECT_EQ(text.find(start), text.rfind(start));
  EXPECT_EQ(text.find("another system"), std::string::npos);
  EXPECT_EQ(text.find("foreign"), std::string::npos);
  EXPECT_NE(text.find(" INFO  app: the application's own line\n"), std::string::npos);
}

// An exception leaving a thread function calls std::terminate, so the hook runs on the failing
// thread and can name it. The process still ends by SIGABRT, and join never returns. The message
// holds a token to show that both the log line and the record are cleaned.
TEST_F(InstallDeathTest, AnExceptionEscapingAThreadLeavesTheLineAndTheRecord) {
  EXPECT_EXIT(
      {
        install(dir.path(), "app", "linux x86_64");
        std::thread worker([] {
          pthread_setname_np(pthread_self(), "worker");
          throw std::runtime_error("lost the line, token=abc123");
        });
        worker.join();
      },
      ::testing::KilledBySignal(SIGABRT), "terminate called");
  const std::string text = log_text();
  EXPECT_NE(text.find(" ERROR veltrix::panic: panic on thread 'worker' at an unknown place: "
                      "lost the line, token=[redacted]\n    0: "),
            std::string::npos)
      << text;
  const auto record = last_panic(dir.path(), "app");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->program, "app");
  EXPECT_EQ(record->version, "0.14.0");
  EXPECT_EQ(record->thread, "worker");
  EXPECT_EQ(record->message, "lost the line, token=[redacted]");
  EXPECT_EQ(record->location, std::nullopt);
  // The time must be in milliseconds: a present-day count of seconds is about 1.7 billion and
  // would fail this.
  EXPECT_GT(record->at_unix_ms, 1'700'000'000'000u);
}

// The call to core::fail passes no place, yet the record must point into this file, where the call
// stands.
TEST_F(InstallDeathTest, OurOwnFailureCarriesItsLocation) {
  EXPECT_EXIT(
      {
        install(dir.path(), "app", "linux x86_64");
        core::fail("table out of order");
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const auto record = last_panic(dir.path(), "app");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->thread, "main");
  EXPECT_EQ(record->message, "table out of order");
  ASSERT_TRUE(record->location);
  EXPECT_NE(record->location->find("panic_test.cpp:"), std::string::npos) << *record->location;
  EXPECT_NE(log_text().find("panic on thread 'main' at "), std::string::npos);
}

// An int is no std::exception and has no text to take, so a fixed message is used. On Linux a new
// thread inherits its creator's name, which must not be passed off as its own.
TEST_F(InstallDeathTest, AThreadNobodyNamedIsUnnamed) {
  EXPECT_EXIT(
      {
        install(dir.path(), "app", "linux x86_64");
        std::thread([] { throw 42; }).join();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const auto record = last_panic(dir.path(), "app");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->thread, "unnamed");
  EXPECT_EQ(record->message, "a panic with no message");
}

// The last release of the out-of-memory case below: leaves a file where the
// test looks, with plain calls (what a release may use).
const char* g_released_flag = nullptr;
// Opening with O_CREAT leaves an empty file whose mere existence is the signal. Neither call needs
// heap memory, which matters where memory has just run out.
void flag_release() noexcept {
  if (g_released_flag == nullptr) return;
  const int fd = ::open(g_released_flag, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

// Memory running out on a thread: the last releases run first, the line
// and record say so, and the process exits with its status, not a signal.
TEST_F(InstallDeathTest, MemoryRunningOutLetsGoFirstAndExitsWithItsOwnStatus) {
  // Built before the fork: the child stores a pointer into its own copy of this string, which
  // lives until the child exits.
  const std::string flag = (dir.path() / "released").string();
  EXPECT_EXIT(
      {
        install(dir.path(), "app", "linux x86_64");
        g_released_flag = flag.c_str();
        core::add_last_release(&flag_release);
        std::thread worker([] {
          pthread_setname_np(pthread_self(), "rig read");
          throw std::bad_alloc();
        });
        worker.join();
      },
      ::testing::ExitedWithCode(kOutOfMemoryStatus), "");
  EXPECT_TRUE(std::filesystem::exists(flag)) << "the last releases did not run";
  const auto record = last_panic(dir.path(), "app");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->program, "app");
  EXPECT_EQ(record->version, "0.14.0");
  EXPECT_EQ(record->thread, "rig read");
  EXPECT_EQ(record->message, kOutOfMemoryMessage);
  EXPECT_EQ(record->location, std::nullopt);
  EXPECT_GT(record->at_unix_ms, 1'700'000'000'000u);
  EXPECT_NE(log_text().find(std::string(" ERROR veltrix::panic: panic on thread 'rig read' at an unknown place: ") +
                            kOutOfMemoryMessage + "\n"),
            std::string::npos)
      << log_text();
}

// The last release of the case below: once it has begun, a second thread
// runs out of memory too; it goes on a moment after, the second thread in
// the handler by then, and leaves the flag.
std::atomic<bool> g_releasing{false};
std::atomic<bool> g_second_failing{false};
// The two flags fix the order: g_releasing lets the second thread go on to fail, and the release
// then polls every millisecond until that thread reports back.
void release_while_a_second_fails() noexcept {
  g_releasing.store(true);
  while (!g_second_failing.load()) {
    timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
  // The second thread raises its flag just before it throws, so these 200 ms give the exception
  // time to reach the handler while this release is still running.
  timespec moment{0, 200'000'000};
  ::nanosleep(&moment, nullptr);
  flag_release();
}

// Memory running out fails several threads at once: the one that came
// first lets go and writes its record, the others wait for it to end the
// process, which exits with its status (a second failure had ended it by a
// signal in the middle of the release, with no record).
TEST_F(InstallDeathTest, MemoryRunningOutOnTwoThreadsAtOnceLetsGoAndExitsWithItsOwnStatus) {
  const std::string flag = (dir.path() / "released").string();
  EXPECT_EXIT(
      {
        install(dir.path(), "app", "linux x86_64");
        g_released_flag = flag.c_str();
        core::add_last_release(&release_while_a_second_fails);
        std::thread first([] {
          pthread_setname_np(pthread_self(), "rig read");
          throw std::bad_alloc();
        });
        std::thread second([] {
          pthread_setname_np(pthread_self(), "line");
          // Holding back until the release has begun makes the thread named rig read the first to
          // fail, which the record is checked for.
          while (!g_releasing.load()) {
            timespec pause{0, 1'000'000};
            ::nanosleep(&pause, nullptr);
          }
          // Set before the throw, since nothing in this lambda runs after it and the release would
          // wait for ever.
          g_second_failing.store(true);
          throw std::bad_alloc();
        });
        first.join();
        second.join();
      },
      ::testing::ExitedWithCode(kOutOfMemoryStatus), "");
  EXPECT_TRUE(std::filesystem::exists(flag)) << "the last releases did not run to their end";
  const auto record = last_panic(dir.path(), "app");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->thread, "rig read");
  EXPECT_EQ(record->message, kOutOfMemoryMessage);
}

// A failure on a thread with nothing recorded before: kept in place, its
// location read back as recorded (the message cut at its room).
TEST_F(InstallDeathTest, AFailureOnAFreshThreadKeepsItsLocationAndALongMessageCut) {
  EXPECT_EXIT(
      {
        install(dir.path(), "app", "linux x86_64");
        std::thread([] {
          pthread_setname_np(pthread_self(), "fresh");
          core::fail(std::string(3000, 'm'));
        }).join();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const auto record = last_panic(dir.path(), "app");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->thread, "fresh");
  // The 3000 characters are cut to kFailureMessageSize - 1. This tests a cut only while that limit
  // is below 3000.
  EXPECT_EQ(record->message, std::string(core::kFailureMessageSize - 1, 'm'));
  ASSERT_TRUE(record->location);
  EXPECT_NE(record->location->find("panic_test.cpp:"), std::string::npos) << *record->location;
}

}  // namespace panic_test
}  // namespace veltrix::state::applog
