/*
 * Exercises the file-writing helpers on real temporary folders: replace swaps a whole document in
 * at its target, create_part makes a uniquely named part file beside a target, and place_new puts
 * a finished part under a name that must still be free. Outcomes are judged by bytes read back,
 * folder listings and permission bits. written_part makes, fills and closes a part, which the
 * PlaceNew tests then hand to place_new.
 */
#include "veltrix/state/atomic/atomic.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::atomic {
namespace atomic_test {
namespace fs = std::filesystem;

// A failed read becomes a visible text, so a missing file cannot pass for an empty one.
std::string slurp(const fs::path& p) {
  auto r = read_file(p);
  return r ? *r : "<unreadable>";
}

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// The mask drops the file type and the set-id and sticky bits: a regular file's 0100644 comes back
// as 0644.
unsigned mode_of(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

// umask can be read only by setting it, so it is set to 0 and put straight back. It belongs to the
// whole process: call this while no other thread is creating files.
unsigned umask_now() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

TEST(Replace, PutsExactlyTheBytesAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  const fs::path target = dir.path() / "doc.json";
  ASSERT_TRUE(replace(target, std::string_view("")));
  EXPECT_EQ(slurp(target), "");
  ASSERT_TRUE(replace(target, std::string_view("first")));
  ASSERT_TRUE(replace(target, std::string_view("second, longer")));
  EXPECT_EQ(slurp(target), "second, longer");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"doc.json"}));
  // An ordinary replace follows the umask: under 022 the target must have mode 0644.
  EXPECT_EQ(mode_of(target), 0666u & ~umask_now());
  ASSERT_TRUE(replace(target, std::string_view("private"), true));
  // The private flag decides the mode even though the target already existed with wider bits.
  EXPECT_EQ(mode_of(target), 0600u);
}

TEST(Replace, MissingFolderIsNotFound) {
  testing::TempDir dir;
  auto r = replace(dir.path() / "absent" / "doc.json", std::string_view("x"));
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().not_found()) << r.error().message();
}

TEST(CreatePart, SixtyFourTakenNamesInARowRefuseWithTheTarget) {
  testing::TempDir dir;
  const fs::path target = dir.path() / "doc.json";
  // This part takes one name just to learn where the process's counter stands.
  auto probe = create_part(target, false);
  ASSERT_TRUE(probe);
  // ".veltrix-{pid}-{n}.part": the next attempts use n+1, n+2, ...
  const std::string name = probe->path.filename().string();
  const std::string prefix = ".veltrix-" + std::to_string(::getpid()) + "-";
  ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
  // stoull stops at the dot, so "5.part" gives 5; the loop then takes 6 to 69, the next 64 names.
  const std::uint64_t n = std::stoull(name.substr(prefix.size()));
  for (std::uint64_t i = 1; i <= 64; ++i)
    std::ofstream(dir.path() / (prefix + std::to_string(n + i) + ".part")) << "left over";

  auto refused = create_part(target, false);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().already_exists());
  EXPECT_EQ(refused.error().message(), "no free temporary name beside " + target.string());
  // The counter moved on: the next attempt finds a free name.
  auto again = create_part(target, true);
  ASSERT_TRUE(again);
  EXPECT_EQ(mode_of(again->path), 0600u);
}

TEST(CreatePart, TwoThreadsGetTwoFiles) {
  testing::TempDir dir;
  fs::path a, b;
  std::thread t1([&] { a = create_part(dir.path() / "x", false)->path; });
  std::thread t2([&] { b = create_part(dir.path() / "x", false)->path; });
  t1.join();
  t2.join();
  // Both threads ask for the same target, so the names must differ by the counter alone.
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
}

Part written_part(const fs::path& target, std::string_view content) {
  auto part = create_part(target, true);
  EXPECT_TRUE(part);
  EXPECT_TRUE(part->file.write_all(content));
  EXPECT_TRUE(part->file.close());
  return std::move(part).value();
}

TEST(PlaceNew, NeverReplacesAnExistingTarget) {
  testing::TempDir dir;
  const fs::path target = dir.path() / "report.zip";
  std::ofstream(target) << "earlier";
  Part part = written_part(target, "new");
  auto r = place_new(part.path, target);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().already_exists());
  EXPECT_EQ(slurp(target), "earlier");
  // A refused placement leaves the part whole, which is why it can be placed again under a free
  // name below.
  EXPECT_EQ(slurp(part.path), "new");

  const fs::path free = dir.path() / "report-2.zip";
  ASSERT_TRUE(place_new(part.path, free));
  EXPECT_EQ(slurp(free), "new");
  EXPECT_EQ(mode_of(free), 0600u);
}

TEST(PlaceNew, TwoWritersRacingForOneNameGetOneSuccess) {
  testing::TempDir dir;
  const fs::path target = dir.path() / "doc";
  Part a = written_part(target, "a");
  Part b = written_part(target, "b");
  bool ok_a = false, ok_b = false;
  std::thread t1([&] { ok_a = static_cast<bool>(place_new(a.path, target)); });
  std::thread t2([&] { ok_b = static_cast<bool>(place_new(b.path, target)); });
  t1.join();
  t2.join();
  // Unequal flags mean exactly one call succeeded; both failing would be caught too.
  EXPECT_NE(ok_a, ok_b);
  EXPECT_EQ(slurp(target), ok_a ? "a" : "b");
}

// Across file systems neither a link nor a move works: the file is copied,
// keeping its permission bits.
TEST(PlaceNew, CopiesWhereLinksAreRefusedKeepingPermissionBits) {
  testing::TempDir dir;
  const fs::path other = "/dev/shm";
  struct stat a {}, b {};
  // On a single file system a hard link would succeed and the copy would not be reached, so equal
  // device numbers skip the test.
  if (::stat(other.c_str(), &a) != 0 || ::stat(dir.path().c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm to refuse a hard link";
  const fs::path temp_target = other / ("veltrix-place-new-" + std::to_string(::getpid()));
  Part part = written_part(temp_target, std::string(20000, 'z'));  // more than one chunk
  ::chmod(part.path.c_str(), 0640);
  const fs::path target = dir.path() / "copied";
  auto r = place_new(part.path, target);
  // Removed before the assertion, which leaves the test on failure: the part lies outside the
  // TempDir.
  fs::remove(part.path);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(slurp(target), std::string(20000, 'z'));
  // The copy's mode passes through the umask: 0640 stays 0640 under 022 but becomes 0600 under
  // 077.
  EXPECT_EQ(mode_of(target), 0640u & ~umask_now());
}

}  // namespace atomic_test
}  // namespace veltrix::state::atomic
