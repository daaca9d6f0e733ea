// New documents and journals under fresh names, never replacing a file, from
// one process and from two at once.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/file_override.hpp"
#include "veltrix/testing/temp_dir.hpp"

// Handed to posix_spawn below as the child's whole environment, so the two race variables set just
// before each spawn reach that child.
extern char** environ;

namespace veltrix::stores::captures {
namespace file_new_test {

namespace fs = std::filesystem;

// This is 22:13:20.123 UTC on 14 November 2023. File names carry whole seconds only, so the 123 ms
// drop out and each call with kAt asks for the same stamp, 20231114T221320Z.
constexpr std::uint64_t kAt = 1'700'000'000'123;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A directory is iterated in no particular order; the set makes comparisons independent of it. The
// iterator throws when the folder doesn't exist, so call this only after something has created it.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(FileNew, NumbersNamesOfOneSecondAndReplacesNothing) {
  testing::TempDir dir;
  // Neither "deep" nor the unit's folder exists yet, so the first file_new has to create both
  // levels.
  const fs::path unit = dir.path() / "deep" / "7FF1-0000002A";
  std::vector<fs::path> placed;
  for (const char* body : {"one", "two", "three"}) {
    auto path = Captures::file_new(unit, kAt, "snapshot", "json", body);
    ASSERT_TRUE(path) << path.error().message();
    placed.push_back(*path);
  }
  EXPECT_EQ(placed, (std::vector<fs::path>{unit / "20231114T221320Z-snapshot.json",
                                           unit / "20231114T221320Z-2-snapshot.json",
                                           unit / "20231114T221320Z-3-snapshot.json"}));
  // Read after two more calls with the same stamp, so a later call that reused the first name
  // would show here as "two" or "three".
  EXPECT_EQ(slurp(placed[0]), "one");
  EXPECT_EQ(slurp(placed[2]), "three");
  // No part file is left beside them, and files get 0666 less the umask.
  EXPECT_EQ(names_in(unit).size(), 3u);
  // The umask can be read only by setting it, so it is set to 0 and put straight back. With a mask
  // of 022 the file below is expected at 0644 and the folder at 0755.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(placed[1]).permissions(), static_cast<fs::perms>(0666 & ~mask));
  EXPECT_EQ(fs::status(unit).permissions(), static_cast<fs::perms>(0777 & ~mask));
}

TEST(FileNew, FailuresLeaveNothingBehind) {
  testing::TempDir dir;
  const fs::path blocker = dir.path() / "file";
  std::ofstream(blocker) << "x";
  // The parent of the wanted folder is a regular file, so the folder can't be made and the
  // system's own error code has to come through.
  const auto under_file = Captures::file_new(blocker / "unit", kAt, "note", "json", "{}");
  ASSERT_FALSE(under_file);
  EXPECT_EQ(under_file.error().code(), ENOTDIR);
  {
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    // Read and execute without write: the folder can be entered and listed, but no entry can be
    // created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // A process allowed to override file modes, as root commonly is, would write here regardless,
    // and no EACCES would come. The object has to stay in scope across the file_new call.
    const veltrix::testing::WithoutFileOverride held_to_modes;
    ASSERT_TRUE(held_to_modes.works());
    const auto refused = Captures::file_new(locked, kAt, "note", "json", "{}");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), EACCES);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(names_in(locked).empty());
  }
}

TEST(OpenFresh, CreatesNewEmptyJournals) {
  testing::TempDir dir;
  const fs::path unit = dir.path() / "7FF1-0000002A";
  auto first = Captures::open_fresh(unit, kAt, "monitor");
  auto second = Captures::open_fresh(unit, kAt, "monitor");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->path, unit / "20231114T221320Z-monitor.jsonl");
  EXPECT_EQ(second->path, unit / "20231114T221320Z-2-monitor.jsonl");
  // Only the second journal is written to. The first staying at 0 bytes shows that the two handles
  // belong to different files.
  ASSERT_TRUE(second->file.write_all("{\"t\":1}\n"));
  EXPECT_EQ(fs::file_size(first->path), 0u);
  EXPECT_EQ(slurp(second->path), "{\"t\":1}\n");
}

// Two processes place documents of the same unit, kind and second at once:
// the test program runs this case twice, side by side.
constexpr int kPerProcess = 40;

// Each body is unique: the letter tells the process and the length tells the index, from 20001
// bytes for i = 0 to 20040 for i = 39, newline included. A file cut short or mixed from two
// writers therefore equals none of them.
std::string body(char who, int i) { return std::string(20000 + i, who) + "\n"; }

TEST(FileNewRace, PlacesItsShare) {
  const char* folder = std::getenv("VELTRIX_RACE_FOLDER");
  const char* who = std::getenv("VELTRIX_RACE_WHO");
  // In an ordinary run of the test program the variables aren't set, so this case skips itself and
  // does its work only in the spawned children.
  if (folder == nullptr || who == nullptr) GTEST_SKIP() << "a part of FileNew.TwoProcessesAtOnce";
  // Both children poll for this file, so that neither gets through its share while the other is
  // still starting. The wait ends only when the parent creates it.
  const fs::path go = fs::path(folder) / "go";
  while (!fs::exists(go)) ::usleep(500);
  for (int i = 0; i < kPerProcess; ++i) {
    ASSERT_TRUE(Captures::file_new(fs::path(folder) / "7FF1-0000002A", kAt, "snapshot", "json", body(who[0], i)));
  }
}

TEST(FileNew, TwoProcessesAtOnce) {
  testing::TempDir dir;
  std::vector<pid_t> children;
  posix_spawn_file_actions_t quiet;  // the children's reports are the files they place
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The variables are set anew in each round, and posix_spawn copies the environment, so the first
  // child keeps "a" when the second gets "b".
  for (const char* who : {"a", "b"}) {
    testing::EnvVar folder("VELTRIX_RACE_FOLDER", dir.path().c_str());
    testing::EnvVar name("VELTRIX_RACE_WHO", who);
    // The filter limits the child to the one racing case; without it the child would run this test
    // too and spawn children of its own. The strings are arrays because argv takes pointers to
    // mutable characters.
    char filter[] = "--gtest_filter=FileNewRace.PlacesItsShare";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, "/proc/self/exe", &quiet, nullptr, argv, environ), 0);
    children.push_back(pid);
  }
  ::posix_spawn_file_actions_destroy(&quiet);
  // Created only after both spawns have succeeded; earlier, the first child could finish before
  // the second exists.
  std::ofstream(dir.path() / "go") << "";
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A skipped case also exits with 0, so this alone doesn't prove that a child placed anything;
    // the file count and contents below do.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const fs::path unit = dir.path() / "7FF1-0000002A";
  std::set<std::string> expected, found;
  for (char who : {'a', 'b'})
    for (int i = 0; i < kPerProcess; ++i) expected.insert(body(who, i));
  std::set<std::string> names = names_in(unit);
  EXPECT_EQ(names.size(), 2u * kPerProcess);
  for (const std::string& name : names) found.insert(slurp(unit / name));
  // Equal contents would collapse in a set, so 80 names together with 80 distinct bodies mean that
  // each body was placed exactly once.
  EXPECT_EQ(found, expected);  // every document whole, none lost
}

}  // namespace file_new_test
}  // namespace veltrix::stores::captures
