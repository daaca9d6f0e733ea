/*
 * Runs scheduled backups against a temporary data folder and output folder, and checks which older
 * archives are pruned afterwards. The fixture plants archives by name and records them in the
 * ledger, which is the state that planting, writing and pruning share. A run first decides whether
 * it may write at all, then writes, then prunes down to the number to keep; each test looks at the
 * returned result, the files on disk and the ledger together.
 */
#include "veltrix/stores/backup/scheduled.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veltrix/stores/backup/ledger.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::stores::backup {
namespace scheduled_test {
namespace fs = std::filesystem;

constexpr std::uint64_t kNow = 1'704'164'645'000;  // 2024-01-02T03:04:05Z

// Marks a file immutable (or clears the mark), so that removing it fails even
// for root. False where the file system does not allow it.
bool set_immutable(const fs::path& path, bool on) {
  // A read-only descriptor is enough for the flag calls. Setting the mark also needs a privilege,
  // so an ordinary user gets false here as well.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Only the one bit changes; the file's other flags are written back as they were read.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

class BackupPrune : public ::testing::Test {
 protected:
  // The output folder must be there beforehand: canonical() throws on a missing path, and a
  // scheduled run reports a missing folder instead of creating it.
  void SetUp() override { fs::create_directories(out); }

  // An archive this bench wrote earlier, recorded in the ledger.
  fs::path earlier(const std::string& stamp, bool recorded = true) {
    const fs::path p = fs::canonical(out) / ("veltrix-backup-" + stamp + ".zip");
    std::ofstream(p) << "zip";
    if (recorded) {
      // Read, append and save, so that archives planted before this one stay listed.
      auto ledger = Ledger::read(data);
      ledger.written.push_back(p.string());
      EXPECT_TRUE(Ledger::save(ledger.written, data));
    }
    return p;
  }

  // Members are initialised from top to bottom, and each path below is built from this one.
  testing::TempDir dir;
  fs::path data = dir.path() / "data";
  fs::path out = dir.path() / "out";
  // Keeps three archives and falls due at 00:00, which kNow, at 03:04:05, has already passed.
  Schedule schedule{Frequency::Daily, out.string(), 3, TimeOfDay{0}, Weekday::Friday};
};

TEST_F(BackupPrune, KeepsTheNewestOfThisBench) {
  std::vector<fs::path> mine;
  for (const char* s : {"20231228T000000Z", "20231229T000000Z", "20231230T000000Z", "20231231T000000Z",
                        "20231231T000000Z-2"}) {
    mine.push_back(earlier(s));
  }
  const fs::path by_hand = earlier("20231201T000000Z", false);
  // Stamped later than kNow. It is listed in the ledger, yet it must neither be deleted nor use up
  // one of the three places.
  const fs::path future = earlier("20250101T000000Z");
  fs::create_directory(out / "veltrix-backup-20231101T000000Z.zip");
  fs::create_symlink(mine[0], out / "veltrix-backup-20231102T000000Z.zip");
  {
    auto ledger = Ledger::read(data);
    // With both names listed in the ledger, only their being a directory and a link can keep them.
    // The link's path is joined by hand, since canonical() on the whole path would give mine[0].
    ledger.written.push_back((fs::canonical(out) / "veltrix-backup-20231101T000000Z.zip").string());
    ledger.written.push_back((fs::canonical(out) / "veltrix-backup-20231102T000000Z.zip").string());
    ASSERT_TRUE(Ledger::save(ledger.written, data));
  }

  auto run = run_scheduled(data, schedule, std::nullopt, std::nullopt, kNow, Zone{});
  ASSERT_TRUE(run) << run.error().message();
  EXPECT_EQ(run->outcome, Outcome::Written);
  ASSERT_TRUE(run->written);
  // Three stay: the new archive, mine[4] and mine[3]. The others go, oldest first.
  EXPECT_EQ(run->pruned, (std::vector<std::string>{mine[0].string(), mine[1].string(), mine[2].string()}));
  EXPECT_FALSE(run->prune_failed);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(fs::symlink_status(mine[i]))) << i;
  for (const fs::path& stays : {mine[3], mine[4], by_hand, future}) EXPECT_TRUE(fs::exists(stays)) << stays;
  // The link's target, mine[0], is gone by now, so a plain exists() would follow the link and
  // report false.
  EXPECT_TRUE(fs::exists(fs::symlink_status(out / "veltrix-backup-20231102T000000Z.zip")));
  EXPECT_TRUE(fs::is_directory(out / "veltrix-backup-20231101T000000Z.zip"));
  EXPECT_TRUE(fs::exists(run->written->path));

  // The deleted ones left the ledger; the rest stay listed.
  const auto ledger = Ledger::read(data).written;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::count(ledger.begin(), ledger.end(), mine[i].string()), 0);
  EXPECT_EQ(std::count(ledger.begin(), ledger.end(), fs::canonical(run->written->path).string()), 1);

  const auto text = json::write(*run);
  EXPECT_TRUE(text.starts_with(R"({"outcome":"written","written":{"path":)")) << text;
  EXPECT_NE(text.find(R"("pruned":[")"), std::string::npos);
  EXPECT_EQ(text.find("prune_failed"), std::string::npos);

  // Keep 0 behaves as 1: only the new archive of this bench stays.
  auto again = prune(data, run->written->path, 0, kNow);
  ASSERT_TRUE(again);
  // The two survivors of the first prune go as well, again oldest first.
  EXPECT_EQ(again->deleted, (std::vector<std::string>{mine[3].string(), mine[4].string()}));
  EXPECT_TRUE(fs::exists(by_hand));
}

TEST_F(BackupPrune, AFailedRemovalStillReportsWhatWentBefore) {
  const fs::path a = earlier("20231228T000000Z");
  const fs::path b = earlier("20231229T000000Z");
  const fs::path c = earlier("20231230T000000Z");
  if (!set_immutable(b, true)) GTEST_SKIP() << "this file system cannot mark a file immutable";
  // With one to keep, all three older archives are due for removal. The first goes, the second
  // fails, and the third is still there because pruning ends at the failure.
  schedule.keep = 1;
  auto run = run_scheduled(data, schedule, std::nullopt, std::nullopt, kNow, Zone{});
  // Cleared before the first ASSERT, which could leave the test early with a file that cannot be
  // removed.
  set_immutable(b, false);
  ASSERT_TRUE(run) << run.error().message();
  // A failed prune does not turn the written backup into a failure; it is reported beside it.
  EXPECT_EQ(run->outcome, Outcome::Written);
  EXPECT_EQ(run->pruned, std::vector<std::string>{a.string()});
  ASSERT_TRUE(run->prune_failed);
  EXPECT_EQ(*run->prune_failed, "Operation not permitted");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b) && fs::exists(c));
  const auto ledger = Ledger::read(data).written;
  EXPECT_EQ(std::count(ledger.begin(), ledger.end(), a.string()), 0);
  // A file that could not be removed stays listed, so it still counts as this bench's own.
  EXPECT_EQ(std::count(ledger.begin(), ledger.end(), b.string()), 1);
}

TEST_F(BackupPrune, OutcomesBeforeWriting) {
  const std::uint64_t last = kNow - 1000;  // after today's 00:00
  auto not_due = run_scheduled(data, schedule, last, std::nullopt, kNow, Zone{});
  ASSERT_TRUE(not_due);
  // Fields without a value are left out of the JSON, so the outcome stands alone.
  EXPECT_EQ(json::write(*not_due), R"({"outcome":"not_due"})");

  Schedule no_folder = schedule;
  no_folder.folder = "";
  auto none = run_scheduled(data, no_folder, std::nullopt, std::nullopt, kNow, Zone{});
  ASSERT_TRUE(none);
  EXPECT_EQ(json::write(*none), R"({"outcome":"no_folder"})");

  Schedule gone = schedule;
  gone.folder = (dir.path() / "unplugged").string();
  auto unreachable = run_scheduled(data, gone, std::nullopt, std::nullopt, kNow, Zone{});
  ASSERT_TRUE(unreachable);
  EXPECT_EQ(json::write(*unreachable),
            R"({"outcome":"unreachable","folder":")" + gone.folder.value() + "\"}");
  // The run must not create the missing folder, and with no archive written there is no ledger
  // either.
  EXPECT_FALSE(fs::exists(dir.path() / "unplugged"));
  EXPECT_FALSE(fs::exists(data / kLedgerName));
}

}  // namespace scheduled_test
}  // namespace veltrix::stores::backup
