// The part files bench processes left when they were cut off mid-write,
// removed at start-up from every folder the bench writes by atomic replace:
// only that exact name, only of processes that are gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "gone_process.hpp"
#include "veltrix/session/recovery.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace stale_parts_test {

namespace fs = std::filesystem;
using checks::gone_pid;

TEST(StaleParts, GoneProcessesPartsGoFromEveryFolderLiveOnesAndOtherNamesStay) {
  // The data folder of this test (the test home's); the settings elsewhere.
  const char* home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(home, nullptr);
  const fs::path data = fs::path(home) / "Veltrix";
  testing::TempDir config;
  const fs::path settings = config.path() / "Veltrix";

  const std::string gone = std::to_string(gone_pid());
  const std::string stale = ".veltrix-" + gone + "-3.part";
  // The test's parent stands for a bench process still writing.
  const std::string live = ".veltrix-" + std::to_string(::getppid()) + "-3.part";
  struct Case {
    fs::path file;
    bool removed;
  };
  const Case cases[] = {
      {settings / stale, true},
      {settings / live, false},
      {settings / ("settings.json" + stale), false},  // not that exact name
      {settings / (".veltrix-" + gone + "-3.part.json"), false},
      {data / stale, true},
      {data / "logs" / stale, true},
      {data / "logs" / live, false},
      {data / "gdtf" / stale, true},
      {data / "templates" / stale, true},
      {data / "running" / stale, true},
      {data / "captures" / stale, true},
      {data / "captures" / "7FF1-00000042" / stale, true},
      {data / "captures" / "7FF1-00000042" / live, false},
  };
  for (const Case& c : cases) {
    fs::create_directories(c.file.parent_path());
    std::ofstream(c.file) << "{\"half\": ";
  }
  // A link named as a part goes itself; what it points to stays.
  const fs::path target = config.path() / "target.json";
  std::ofstream(target) << "{}";
  fs::create_symlink(target, data / (".veltrix-" + gone + "-4.part"));

  (void)interrupted({settings});

  for (const Case& c : cases) EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
  EXPECT_FALSE(fs::is_symlink(data / (".veltrix-" + gone + "-4.part")));
  EXPECT_TRUE(fs::exists(target));
}

}  // namespace stale_parts_test
}  // namespace veltrix::session
