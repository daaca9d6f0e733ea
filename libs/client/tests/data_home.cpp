// Every test of this program that opens a session runs with a data folder of
// its own, so that captures stores, running-task markers and logs never
// reach the user's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "veltrix/testing/temp_dir.hpp"

namespace data_home {

class DataHome final : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    for (const char* name : {"VELTRIX_RUNNING_DIR", "VELTRIX_LOG_DIR", "VELTRIX_CAPTURES_DIR",
                             "VELTRIX_SERVER_FILE"}) {
      ::unsetenv(name);
    }
  }

 private:
  veltrix::testing::TempDir dir_;
};

[[maybe_unused]] auto* const kDataHome = ::testing::AddGlobalTestEnvironment(new DataHome);

}  // namespace data_home
