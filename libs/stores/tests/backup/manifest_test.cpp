#include "veltrix/stores/backup/manifest.hpp"

#include <gtest/gtest.h>

#include <string>

#include "veltrix/json/json.hpp"

namespace veltrix::stores::backup {
namespace manifest_test {

const std::string kCounts = R"("counts":{"captures":2,"manufacturer_pids":3,"gdtf":4})";

std::string manifest(const std::string& rest) {
  return R"({"format":1,"app_version":"0.9.0","created_unix_ms":1700000000123,"platform":"linux",)" +
         rest + "}";
}

// A backup written by a newer bench reads here: a reason this build has
// never heard of is counted as unknown, and the optional parts may be absent.
TEST(BackupManifest, ReadsWhatANewerBenchWrites) {
  auto read = json::read<Manifest>(manifest(
      kCounts + R"(,"skipped":[{"path":"a","reason":"quarantined"},{"path":"b","reason":"link"}])"));
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(read->skipped, (std::vector<Skipped>{{"a", Reason::Unknown}, {"b", Reason::Link}}));
  EXPECT_EQ(read->counts, (Counts{2, 3, 4}));

  auto bare = json::read<Manifest>(manifest(kCounts));
  ASSERT_TRUE(bare) << bare.error().message();
  EXPECT_TRUE(bare->skipped.empty());
  EXPECT_FALSE(bare->settings);
}

TEST(BackupManifest, RefusesWhatItCannotRead) {
  // A reason must still be a text, and the counts are required.
  auto number_reason =
      json::read<Manifest>(manifest(kCounts + R"(,"skipped":[{"path":"a","reason":7}])"));
  EXPECT_FALSE(number_reason);
  auto no_counts = json::read<Manifest>(manifest(R"("skipped":[])"));
  ASSERT_FALSE(no_counts);
  EXPECT_NE(no_counts.error().message().find("counts"), std::string::npos)
      << no_counts.error().message();
}

}  // namespace manifest_test
}  // namespace veltrix::stores::backup
