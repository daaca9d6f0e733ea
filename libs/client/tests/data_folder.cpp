// Every client test program runs with a data folder of its own, so that
// running-task markers, logs and captures never reach the user's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "veltrix/testing/temp_dir.hpp"

namespace {

class DataFolder final : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    ::unsetenv("VELTRIX_RUNNING_DIR");
    ::unsetenv("VELTRIX_LOG_DIR");
    ::unsetenv("VELTRIX_CAPTURES_DIR");
    ::unsetenv("VELTRIX_SERVER_FILE");
  }

 private:
  veltrix::testing::TempDir dir_;
};

[[maybe_unused]] auto* const kDataFolder = ::testing::AddGlobalTestEnvironment(new DataFolder);

}  // namespace
