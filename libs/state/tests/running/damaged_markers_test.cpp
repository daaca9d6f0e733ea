// Running-task markers of gone processes that do not read are set aside,
// byte for byte, never deleted (they may name journals of work still to
// file); a second damaged marker of the same name does not replace the
// first one set aside. And the part files of gone processes are removed,
// nothing else.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/state/running/stale_parts.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::running {
namespace damaged_markers_test {

namespace fs = std::filesystem;

std::int32_t dead_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(DamagedMarkers, SetAsideByteForByteAndNeverReplaced) {
  const std::string host_slug = slug(hostname().value_or("localhost"));
  const std::string whole = "{\n  \"host\": \"h\",\n  \"pid\": 1,\n  \"program\": \"app\",\n  \"tasks\": []\n}\n";
  const std::vector<std::pair<const char*, std::string>> damages = {
      {"cut in half", whole.substr(0, whole.size() / 2)},
      {"of another schema", "{\"host\": 7, \"tasks\": \"none\"}\n"},
      {"random bytes", std::string("\x93\x00\xFF\x12{\xC3(", 7)},
  };
  for (const auto& [what, bytes] : damages) {
    SCOPED_TRACE(what);
    testing::TempDir dir;
    const fs::path marker = dir.path() / (host_slug + "-" + std::to_string(dead_pid()) + ".json");
    put(marker, bytes);
    EXPECT_TRUE(interrupted(dir.path()).empty());
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(text_of(fs::path(marker.string() + ".unreadable")), bytes);

    put(marker, "{second");
    EXPECT_TRUE(interrupted(dir.path()).empty());
    EXPECT_EQ(text_of(fs::path(marker.string() + ".unreadable")), bytes) << "the first one set aside stays";
    EXPECT_EQ(text_of(fs::path(marker.string() + ".unreadable-2")), "{second");
    EXPECT_TRUE(interrupted(dir.path()).empty()) << "what is set aside is not listed again";
  }
}

TEST(StaleParts, OnlyPartsOfGoneProcessesGo) {
  testing::TempDir dir;
  const std::string gone = std::to_string(dead_pid());
  const std::string me = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  const fs::path stale = dir.path() / (".veltrix-" + gone + "-3.part");
  const std::vector<fs::path> kept = {
      dir.path() / (".veltrix-" + me + "-1.part"),       // this process
      dir.path() / (".veltrix-" + parent + "-1.part"),   // a live one
      dir.path() / (".veltrix-" + gone + ".part"),       // no counter
      dir.path() / (".veltrix-" + gone + "-x.part"),     // not a number
      dir.path() / ("veltrix-" + gone + "-3.part"),      // not ours
      dir.path() / (".veltrix-" + gone + "-3.part.txt"),
      dir.path() / "20240301T101500Z-snapshot.json",
  };
  put(stale, "half a document");
  for (const auto& path : kept) put(path, "kept");
  fs::create_directory(dir.path() / (".veltrix-" + gone + "-4.part"));  // a folder so named stays
  EXPECT_EQ(remove_stale_parts(dir.path()), std::vector<fs::path>{stale});
  EXPECT_FALSE(fs::exists(stale));
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_directory(dir.path() / (".veltrix-" + gone + "-4.part")));
  EXPECT_TRUE(remove_stale_parts(dir.path() / "absent").empty());
  EXPECT_EQ(part_pid(".veltrix-42-7.part"), 42);
  EXPECT_FALSE(part_pid(".veltrix-0-7.part"));
  EXPECT_FALSE(part_pid(".veltrix-2147483648-7.part"));
}

}  // namespace damaged_markers_test
}  // namespace veltrix::state::running
