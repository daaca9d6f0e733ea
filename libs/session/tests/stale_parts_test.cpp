// The part files bench processes left when they were cut off mid-write,
// removed at start-up from every folder the bench writes by atomic replace:
// only that exact name, only of processes that are gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "gone_process.hpp"
#include "veltrix/state/applog/report.hpp"
#include "veltrix/stores/backup/write.hpp"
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

// A save cut off by a kill leaves its part file in a folder of the
// technician's own choosing, which the start-up does not know: the next
// backup or problem report written into that folder removes the parts of
// gone processes there, and keeps a live process's and every other name.
TEST(StaleParts, TheNextWriteIntoAFolderRemovesThePartsOfGoneProcesses) {
  struct Writer {
    std::string name;
    std::function<bool(const fs::path& folder)> write;
  };
  testing::TempDir scratch;
  const fs::path data = scratch.path() / "data", logs = scratch.path() / "logs";
  fs::create_directories(logs);
  const std::vector<Writer> writers = {
      {"backup", [&](const fs::path& folder) {
         return static_cast<bool>(stores::backup::write(data, folder, std::nullopt, 1772461800000));
       }},
      {"problem report", [&](const fs::path& folder) {
         state::applog::ReportDetails details;
         details.about = state::applog::About{"veltrix", "1.0", "linux x86_64"};
         return static_cast<bool>(state::applog::write_report(logs, folder, details, 1772461800000));
       }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    const fs::path folder = scratch.path() / writer.name;
    fs::create_directories(folder);
    const fs::path stale = folder / (".veltrix-" + std::to_string(gone_pid()) + "-1.part");
    const fs::path live = folder / (".veltrix-" + std::to_string(::getppid()) + "-1.part");
    const fs::path other = folder / "veltrix-backup-20260101T000000Z.zip.part";
    for (const fs::path& file : {stale, live, other}) std::ofstream(file) << "PK half";
    ASSERT_TRUE(writer.write(folder));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    // What the write itself left: its archive, no part of its own.
    std::size_t parts = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      parts += entry.path().extension() == ".part" ? 1 : 0;
    EXPECT_EQ(parts, 2u);
  }
}

}  // namespace stale_parts_test
}  // namespace veltrix::session
