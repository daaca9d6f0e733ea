// Every session test runs with a data folder of its own, so that captures
// stores, running-task markers and logs never reach the user's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "veltrix/testing/temp_dir.hpp"

namespace data_home {

class DataHome final : public ::testing::Environment {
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

[[maybe_unused]] auto* const kDataHome = ::testing::AddGlobalTestEnvironment(new DataHome);

}  // namespace data_home
