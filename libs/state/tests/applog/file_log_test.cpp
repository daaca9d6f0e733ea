/*
 * Checks the application's log file: how a line is formatted and cleaned, which levels pass for
 * which target, when the file is rotated, and that lines are lost quietly when the folder cannot
 * be made. The formatting and level tests write no file; the others write into a temporary folder
 * and read the result back from disk.
 */
#include "veltrix/state/applog/file_log.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/state/atomic/file.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::applog {
namespace file_log_test {
namespace fs = std::filesystem;
using core::log::Level;

constexpr std::uint64_t kAt = 1'767'323'045'006;  // 2026-01-02T03:04:05.006Z

TEST(FileLog, FormatsOneCleanedLine) {
  // Formatting replaces the home folder with ~, so HOME is pinned to make the expected lines the
  // same on every machine.
  testing::EnvVar home("HOME", "/home/tech");
  struct Case {
    Level level;
    std::string_view target;
    std::string_view message;
    std::string_view line;
  };
  // Level names are padded to five characters, so INFO and WARN get an extra space. Further lines
  // of a message are indented by four spaces, which tells them from a new entry, and a carriage
  // return is written out as a backslash and an r.
  const Case cases[] = {
      {Level::Info, "veltrix", "app 0.14.0 started on linux x86_64",
       "2026-01-02T03:04:05.006Z INFO  veltrix: app 0.14.0 started on linux x86_64\n"},
      {Level::Error, "app", "one\ntwo\nthree",
       "2026-01-02T03:04:05.006Z ERROR app: one\n    two\n    three\n"},
      {Level::Warn, "veltrix::artnet", "a\rb in /home/tech/x token=abc",
       "2026-01-02T03:04:05.006Z WARN  veltrix::artnet: a\\rb in ~/x token=[redacted]\n"},
      {Level::Debug, "x", "", "2026-01-02T03:04:05.006Z DEBUG x: \n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileLog::format(kAt, c.level, c.target, c.message), c.line);
  EXPECT_EQ(FileLog::format(0, Level::Trace, "t", "m"), "1970-01-01T00:00:00.000Z TRACE t: m\n");
}

TEST(FileLog, OwnTargetsFromInfoOthersFromWarn) {
  FileLog log("/nonexistent", "app");
  struct Case {
    Level level;
    std::string_view target;
    bool written;
  };
  // The word application merely begins with app, so it needs Warn like a foreign target, while
  // veltrix::rdm counts as the program's own because :: follows the name.
  const Case cases[] = {
      {Level::Info, "app", true},          {Level::Info, "veltrix", true},
      {Level::Info, "veltrix::rdm", true}, {Level::Info, "application", false},
      {Level::Warn, "hyper", true},        {Level::Error, "hyper", true},
      {Level::Info, "hyper", false},       {Level::Debug, "app", false},
      {Level::Trace, "veltrix", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(log.enabled(c.level, c.target), c.written);
  }
}

// A failed read gives a text that no test expects, so the comparison fails with a readable
// message.
std::string slurp(const fs::path& p) {
  auto r = state::atomic::read_file(p);
  return r ? *r : "<missing>";
}

TEST(FileLog, RotatesAtExactly512KiB) {
  testing::TempDir dir;
  const fs::path current = dir.path() / "app.log";
  const fs::path first = dir.path() / "app.1.log";
  const fs::path second = dir.path() / "app.2.log";
  {
    std::ofstream(current) << std::string(kRotateAt - 1, 'a');
    FileLog log(dir.path(), "app");
    log.append("x\n", true);
    EXPECT_EQ(fs::file_size(current), kRotateAt + 1);  // one byte short: not rotated
    EXPECT_FALSE(fs::exists(first));
    // Now at or past the limit (size taken from the open handle): rotated
    // before the next line; there was no generation 1.
    log.append("y\n", true);
    EXPECT_EQ(slurp(current), "y\n");
    EXPECT_EQ(fs::file_size(first), kRotateAt + 1);
    EXPECT_FALSE(fs::exists(second));
  }
  {
    // The file already holds exactly kRotateAt bytes when the log is opened, so the first append
    // must rotate: app.1.log moves over app.2.log, then app.log becomes app.1.log.
    std::ofstream(current, std::ios::trunc) << std::string(kRotateAt, 'b');
    std::ofstream(second) << "oldest";
    FileLog log(dir.path(), "app");
    log.append("z\n", true);
    EXPECT_EQ(slurp(current), "z\n");
    EXPECT_EQ(slurp(first), std::string(kRotateAt, 'b'));
    EXPECT_EQ(fs::file_size(second), kRotateAt + 1);  // the earlier generation 1; "oldest" is gone
  }
}

TEST(FileLog, CreatesTheFolderAndLosesLinesItCannotWrite) {
  testing::TempDir dir;
  FileLog log(dir.path() / "a" / "b", "app");
  log.append("line\n", true);
  EXPECT_EQ(slurp(dir.path() / "a" / "b" / "app.log"), "line\n");

  std::ofstream(dir.path() / "file") << "not a folder";
  // A regular file stands where the parent folder should be, so the logs folder cannot be created.
  FileLog blocked(dir.path() / "file" / "logs", "app");
  blocked.append("lost\n", true);  // no error reaches the caller
  blocked.append("lost\n", false);
}

}  // namespace file_log_test
}  // namespace veltrix::state::applog
