// Every test program runs away from the technician's own folders: before the
// first test, and again before each test, HOME and the XDG configuration,
// data, state, cache and runtime folders point into a fresh folder of their
// own below one temporary folder of the program, and the engine's folder variables
// (captures, logs, markers, model files, caches, the server file) are unset
// so that they follow the data folder. What the tests leave goes with the
// program's temporary folder when it ends. A test or fixture that sets its
// own folders (testing::EnvVar) still does so over these.
//
// Linked into every test program as an object of its own: nothing names it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "veltrix/testing/remove_tree.hpp"

namespace veltrix::testing::test_home {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEngineFolders[] = {
    "VELTRIX_CAPTURES_DIR", "VELTRIX_LOG_DIR",     "VELTRIX_RUNNING_DIR",
    "VELTRIX_GDTF_DIR",     "VELTRIX_SHARE_CACHE", "VELTRIX_SERVER_FILE",
};

// Whether this process is the child GoogleTest starts to run one death
// test: it keeps the folders its parent's test gave it (it may end without
// running any destructor, which would leave a folder of its own behind).
bool death_test_child() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return arguments.find("--gtest_internal_run_death_test") != std::string::npos;
}

class TestHome final : public ::testing::EmptyTestEventListener {
 public:
  TestHome() {
    if (death_test_child()) return;
    std::string pattern = (fs::temp_directory_path() / "veltrix-tests-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    // Set once here, so later changes only replace values already there.
    for (const char* name : kEngineFolders) ::unsetenv(name);
    point_to("program");
  }
  ~TestHome() override {
    if (!root_.empty()) testing::remove_tree(root_);
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  void OnTestStart(const ::testing::TestInfo&) override { point_to("test-" + std::to_string(++tests_)); }

 private:
  void point_to(const std::string& name) {
    if (root_.empty()) return;
    const fs::path top = root_ / name;
    std::error_code ec;
    fs::create_directories(top / "home", ec);
    // The runtime folder as the desktop gives it, the owner's alone: without
    // one Qt makes (and leaves) one of its own in the temporary folder.
    fs::create_directories(top / "runtime", ec);
    fs::permissions(top / "runtime", fs::perms::owner_all, ec);
    ::setenv("HOME", (top / "home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (top / "runtime").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (top / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (top / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (top / "state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (top / "cache").c_str(), 1);
  }

  fs::path root_;
  unsigned long tests_ = 0;
};

// The listener is handed to GoogleTest, which owns it; the folder goes when
// the program's static objects do, after every job a test left has ended.
struct Installed {
  TestHome* home = new TestHome;
  Installed() { ::testing::UnitTest::GetInstance()->listeners().Append(home); }
  ~Installed() {
    // GoogleTest deletes its listeners only when its own instance goes, which
    // is never; the folder is removed here instead.
    ::testing::UnitTest::GetInstance()->listeners().Release(home);
    delete home;
  }
};

[[maybe_unused]] const Installed kInstalled;

}  // namespace
}  // namespace veltrix::testing::test_home
