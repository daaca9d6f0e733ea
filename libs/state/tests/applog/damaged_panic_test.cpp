// A damaged panic record is told apart from none at all: cut short, of
// another form, 50 MB, a folder in its place. Each reads as no record with
// why, naming the file, and stays on disk as it was.

#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/state/applog/panic.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::applog {
namespace damaged_panic_test {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DamagedPanic, EachDamageIsToldNamingTheFileAndKept) {
  const std::string whole =
      R"({"at_unix_ms": 5, "program": "app", "version": "0.9.0", "thread": "main", "message": "m", "location": null})";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  // The first 40 bytes of the whole record end at "ver, inside the third key, so the JSON is never
  // closed.
  const std::vector<Case> cases = {
      {"cut short", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << whole.substr(0, 40); }},
      {"of another form", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << R"({"panic": true})"; }},
      {"50 MB",
       [](const fs::path& p) {
         { std::ofstream(p, std::ios::binary) << "{"; }
         // Grows the one-byte file to 52,428,800 bytes; the added part reads as zeros.
         fs::resize_file(p, 50ULL * 1024 * 1024);
       }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case keeps one damage from being laid over another at the same
    // record name.
    testing::TempDir dir;
    const fs::path record = panic_file(dir.path(), "app");
    c.make(record);
    // A folder has no file size to ask for, so it counts as 0 here and only its being there is
    // checked afterwards.
    const bool plain = fs::is_regular_file(record);
    const auto size = plain ? fs::file_size(record) : 0;
    // Only the two small files are compared byte for byte; the 50 MB one is compared by size.
    const std::string before = plain && size < 1024 ? text_of(record) : std::string();
    const PanicFound found = find_panic(dir.path(), "app");
    EXPECT_FALSE(found.panic);
    ASSERT_TRUE(found.unreadable);
    EXPECT_TRUE(found.unreadable->starts_with(record.string() + ": ")) << *found.unreadable;
    // last_panic gives just the record, so a damaged one looks to its caller like none.
    EXPECT_FALSE(last_panic(dir.path(), "app"));
    ASSERT_TRUE(fs::exists(record)) << "kept";
    if (plain) {
      EXPECT_EQ(fs::file_size(record), size);
      if (size < 1024) {
        EXPECT_EQ(text_of(record), before);
      }
    }
  }
}

// A missing file must give neither a record nor a reason, which tells it from damage; a whole
// record comes without a reason.
TEST(DamagedPanic, NoRecordAndAWholeOneSayNothing) {
  testing::TempDir dir;
  const PanicFound none = find_panic(dir.path(), "app");
  EXPECT_FALSE(none.panic);
  EXPECT_FALSE(none.unreadable);
  std::ofstream(panic_file(dir.path(), "app"))
      << R"({"at_unix_ms": 5, "program": "app", "version": "0.9.0", "thread": "main", "message": "m", "location": null})";
  const PanicFound found = find_panic(dir.path(), "app");
  ASSERT_TRUE(found.panic);
  EXPECT_EQ(found.panic->message, "m");
  EXPECT_FALSE(found.unreadable);
}

}  // namespace damaged_panic_test
}  // namespace veltrix::state::applog
