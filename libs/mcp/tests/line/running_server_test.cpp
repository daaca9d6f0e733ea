/*
 * Checks the JSON file that records a server's url, process id, token and proof: where it lives,
 * how it is written and when it is cleared away. The tests use real files in temporary folders and
 * real process ids, because the results depend on mode bits, the umask and which processes are
 * alive.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "veltrix/state/atomic/file.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/file_override.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::line {
namespace running_server_test {

using veltrix::testing::EnvVar;
using veltrix::testing::TempDir;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs. It does not create folders.
void put(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(RunningServerFile, PathFromTheEnvironmentOrTheDataFolder) {
  TempDir home;
  // Holds for both blocks, so the second also shows that VELTRIX_SERVER_FILE wins over the data
  // folder.
  EnvVar xdg("XDG_DATA_HOME", (home.path() / "data").c_str());
  {
    EnvVar file("VELTRIX_SERVER_FILE", "");
    EXPECT_EQ(server_file_path(), home.path() / "data" / "Veltrix" / "mcp-server.json");
  }
  {
    EnvVar file("VELTRIX_SERVER_FILE", "relative/x.json");
    EXPECT_EQ(server_file_path(), std::filesystem::path("relative/x.json"));
  }
}

TEST(RunningServerFile, WrittenInOrderWithANewlinePrivateWhateverTheUmask) {
  TempDir dir;
  const auto path = dir.path() / "a" / "b" / "mcp-server.json";
  // Under this umask a plainly created file would get 0666 & ~022 = 0644, so the 0600 expected
  // below has to come from the writer. The umask belongs to the whole process, hence the restore.
  const mode_t old = ::umask(022);
  put(dir.path() / "x", "");  // nothing to do with us
  ASSERT_TRUE(std::filesystem::create_directories(path.parent_path()));
  // A leftover under the temporary name must neither block the write nor survive it.
  put(dir.path() / "a" / "b" / "mcp-server.json.part", "left by a crashed write");
  auto s = write_server_file(path, "http://127.0.0.1:5000", "TOKEN", "PROOF");
  ::umask(old);
  ASSERT_TRUE(s) << s.error().message();

  auto text = state::atomic::read_file(path);
  ASSERT_TRUE(text);
  // Comparing the whole text fixes the key order, the indent and the final newline.
  EXPECT_EQ(*text, "{\n  \"url\": \"http://127.0.0.1:5000\",\n  \"pid\": " +
                       std::to_string(::getpid()) +
                       ",\n  \"token\": \"TOKEN\",\n  \"proof\": \"PROOF\"\n}\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));

  // Missing folders are made.
  const auto deep = dir.path() / "new" / "deeper" / "server";
  ASSERT_TRUE(write_server_file(deep, "u", "t", "p"));
  EXPECT_TRUE(std::filesystem::exists(deep));

  // A folder that cannot be written: the error, and nothing half-written.
  {
    // Without the write bit no file can be created inside, while read and execute still let the
    // emptiness check list the folder.
    const auto locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    // Mode bits do not stop a process with the right to override them, such as root, so the
    // refusal below means something only while this guard works.
    const veltrix::testing::WithoutFileOverride held_to_modes;
    ASSERT_TRUE(held_to_modes.works());
    EXPECT_FALSE(write_server_file(locked / "mcp-server.json", "u", "t", "p"));
    EXPECT_TRUE(std::filesystem::is_empty(locked)) << "nothing half-written";
  }
}

TEST(RunningServerFile, StaleFilesAreClearedLiveOnesKept) {
  TempDir dir;
  // A process id that is certainly gone: a child that has been reaped.
  const pid_t child = ::fork();
  // `_exit` skips the exit handlers and buffered output inherited from the test. The wait then
  // matters: an unreaped child would still hold its process id.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);

  auto record = [](long pid) {
    return "{\"url\":\"http://127.0.0.1:1\",\"pid\":" + std::to_string(pid) +
           ",\"token\":\"t\",\"proof\":\"p\"}";
  };
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no file
    bool removed;
  };
  // Text that does not parse as a record is removed, but bytes that are not UTF-8 leave the file
  // alone. Zero needs its own case because `kill` takes it to mean the caller's process group, not
  // one process.
  const std::vector<Case> cases = {
      {"gone", record(child), true},
      {"this process", record(::getpid()), false},
      {"parent, alive", record(::getppid()), false},
      {"not JSON", std::string("{"), true},
      {"other shape", std::string("[1,2]"), true},
      {"pid zero", record(0), true},
      {"no file", std::nullopt, false},
      {"not text", std::string("\xFF\xFE"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.path() / "mcp-server.json";
    // The cases share one path, so each starts without the file; removing a missing file is no
    // error.
    std::filesystem::remove(path);
    if (c.text) put(path, *c.text);
    EXPECT_EQ(clear_stale_server_file(path), c.removed);
    EXPECT_EQ(std::filesystem::exists(path), c.text && !c.removed);
  }
}

}  // namespace running_server_test
}  // namespace veltrix::mcp::line
