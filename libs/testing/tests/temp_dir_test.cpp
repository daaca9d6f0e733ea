// A test's folder goes whole while another thread removes or writes files
// in it as it goes (a line's last call taking its server file away): a file
// already gone is done, a folder written into after it was listed is
// listed again. The library's own remove_all, the removal TempDir had,
// leaves the tree behind in both races: it is the oracle that the races
// made here are the ones that bite.
#include "veltrix/testing/temp_dir.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "veltrix/testing/next_symbol.hpp"
#include "veltrix/testing/remove_tree.hpp"

namespace {

namespace fs = std::filesystem;

// While set, the removal of a file named "taken-meanwhile" finds it removed
// just before, and that of a folder named "written-meanwhile" finds a file
// written into it just before (once).
std::atomic<bool> g_racing{false};
std::atomic<bool> g_written{false};

using Unlinkat = int (*)(int, const char*, int);
using Remove = int (*)(const char*);

int next_unlinkat(int dir, const char* path, int flags) {
  static const Unlinkat next = veltrix::testing::next_symbol<Unlinkat>("unlinkat");
  return next(dir, path, flags);
}

// What another thread does just before the removal of `path` (from `dir`).
void meanwhile(int dir, const char* path) {
  if (!g_racing.load()) return;
  const std::string name = fs::path(path).filename().string();
  if (name == "taken-meanwhile") {
    next_unlinkat(dir, path, 0);
  } else if (name == "written-meanwhile" && !g_written.exchange(true)) {
    const int file = ::openat(dir, (std::string(path) + "/late").c_str(), O_CREAT | O_WRONLY, 0600);
    if (file >= 0) ::close(file);
  }
}

}  // namespace

// std::filesystem::remove (what remove_tree uses) and remove_all's own
// removal of what it listed.
extern "C" int remove(const char* path) noexcept {
  static const Remove next = veltrix::testing::next_symbol<Remove>("remove");
  meanwhile(AT_FDCWD, path);
  return next(path);
}

extern "C" int unlinkat(int dir, const char* path, int flags) noexcept {
  meanwhile(dir, path);
  return next_unlinkat(dir, path, flags);
}

namespace veltrix::testing {
namespace temp_dir_test {

void write(const fs::path& path) { std::ofstream(path) << "x"; }

TEST(TempDir, GoesWholeWhileAnotherRemovesOrWritesFilesInIt) {
  const struct {
    const char* what;
    bool writes;  // the race writes into a folder (else it takes a file)
    std::function<void(const fs::path&)> fill;
  } cases[] = {
      {"a file another removes just before", false,
       [](const fs::path& root) {
         fs::create_directories(root / "Veltrix" / "logs");
         write(root / "Veltrix" / "a");
         write(root / "Veltrix" / "taken-meanwhile");
         write(root / "Veltrix" / "z");
         write(root / "Veltrix" / "logs" / "app.log");
       }},
      {"a folder another writes into after it was listed", true,
       [](const fs::path& root) {
         fs::create_directories(root / "Veltrix" / "written-meanwhile");
         write(root / "Veltrix" / "written-meanwhile" / "first");
         write(root / "Veltrix" / "b");
       }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    // The oracle: the library's removal leaves the tree in this race.
    std::string pattern = (fs::temp_directory_path() / "veltrix-oracle-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path oracle = pattern;
    each.fill(oracle);
    g_written = false;
    g_racing = true;
    std::error_code ec;
    fs::remove_all(oracle, ec);
    g_racing = false;
    EXPECT_TRUE(fs::exists(oracle)) << "remove_all took the whole tree: the race made here did not bite";
    EXPECT_TRUE(remove_tree(oracle));
    EXPECT_FALSE(fs::exists(oracle));

    std::optional<TempDir> dir;
    dir.emplace();
    const fs::path path = dir->path();
    each.fill(path);
    g_written = false;
    g_racing = true;
    dir.reset();
    g_racing = false;
    EXPECT_EQ(g_written.load(), each.writes);
    EXPECT_FALSE(fs::exists(path)) << "the test's folder was left behind";
  }
}

// A path already gone, or gone while it was being removed, is removed.
TEST(RemoveTree, APathAlreadyGoneIsRemoved) {
  TempDir dir;
  EXPECT_TRUE(remove_tree(dir.path() / "never"));
  write(dir.path() / "taken-meanwhile");
  g_racing = true;
  const bool removed = remove_tree(dir.path() / "taken-meanwhile");
  g_racing = false;
  EXPECT_TRUE(removed);
  EXPECT_FALSE(fs::exists(dir.path() / "taken-meanwhile"));
}

}  // namespace temp_dir_test
}  // namespace veltrix::testing
