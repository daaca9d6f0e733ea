// Every recovery error names the journal it is about: a journal that is
// gone, a link that loops, a folder in its place, a journal that makes no
// walk; and nothing on disk is changed by a failed recovery.

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "captures/stored_files.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/recovery/recovery.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::recovery {
namespace errors_name_file_test {

namespace fs = std::filesystem;

TEST(RecoveryErrors, EachNamesItsFile) {
  struct Case {
    const char* what;
    const char* journal;  // the name in the unit's folder
    std::function<void(const fs::path&)> make;
    bool walk;  // filed as a walk, else closed as a monitor session
  };
  const std::vector<Case> cases = {
      {"a walk journal that is gone", "20240301T101500Z-walk.jsonl", [](const fs::path&) {}, true},
      {"a monitor journal that is gone", "20240301T101500Z-monitor.jsonl", [](const fs::path&) {}, false},
      {"a walk journal that is a link to itself", "20240301T101500Z-walk.jsonl",
       [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, true},
      {"a monitor journal that is a link to itself", "20240301T101500Z-monitor.jsonl",
       [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, false},
      {"a folder in place of a walk journal", "20240301T101500Z-walk.jsonl",
       [](const fs::path& p) { fs::create_directory(p); }, true},
      {"a walk journal that makes no walk", "20240301T101500Z-walk.jsonl",
       [](const fs::path& p) { stores::captures::test::write_text(p, "{\"kind\": \"nothing\"}\n"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const stores::captures::Captures store(dir.path());
    const fs::path folder = store.unit_folder(rdm::Uid{0x7FF1, 0x2A});
    fs::create_directories(folder);
    const fs::path journal = folder / c.journal;
    c.make(journal);
    std::string message;
    if (c.walk) {
      auto filed = file_interrupted_walk(journal);
      ASSERT_FALSE(filed);
      message = filed.error().message();
    } else {
      auto closed = close_interrupted_session(journal);
      ASSERT_FALSE(closed);
      message = closed.error().message();
    }
    EXPECT_NE(message.find(journal.string()), std::string::npos) << message;
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++left;
    EXPECT_EQ(left, fs::exists(fs::symlink_status(journal)) ? 1u : 0u) << "nothing filed, nothing removed";
  }
}

}  // namespace errors_name_file_test
}  // namespace veltrix::tasks::recovery
