// The application log over the engine's log in a folder of the test's own.

#include "veltrix/client/services/app_log.hpp"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <fstream>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace app_log_test {

namespace applog = state::applog;

TEST(AppLog, TheEarlierFailureUntilItIsDismissed) {
  testing::TempDir dir;
  testing::EnvVar log_dir("VELTRIX_LOG_DIR", dir.path().c_str());
  const applog::Panic panic{1'700'000'000'123,    "app",       "1.0.0", "unnamed",
                            "index out of range", std::nullopt};
  std::ofstream(applog::panic_file(dir.path(), "app")) << json::write(panic);

  EXPECT_EQ(AppLog::start(), panic);  // when the application object is made
  EXPECT_EQ(AppLog::start(), panic);  // and again when the main window shows
  AppLog::info("connected");
  AppLog::error("");
  AppLog::dismiss_internal_error();
  EXPECT_EQ(AppLog::start(), std::nullopt);
  AppLog::dismiss_internal_error();  // nothing left to dismiss: still no failure

  // The report: written off the GUI thread into the chosen folder.
  testing::TempDir dest;
  const auto report =
      testing::result_of(AppLog::write_report(dest.path(), "the widget went away", std::nullopt));
  EXPECT_EQ(report.parent_path(), dest.path());
  EXPECT_TRUE(std::filesystem::exists(report));
  std::ofstream(dest.path() / "a-file") << "not a folder";
  const auto nowhere = dest.path() / "a-file" / "reports";
  try {
    testing::result_of(AppLog::write_report(nowhere, std::nullopt, std::nullopt));
    ADD_FAILURE() << "a report was written below a file";
  } catch (const ClientError& e) {
    EXPECT_TRUE(e.message().starts_with(nowhere.string() + ": ")) << e.message();
  }
}

TEST(AppLog, OperatingSystemAndTheFailuresTime) {
  struct utsname names {};
  ASSERT_EQ(::uname(&names), 0);
  const std::string os = AppLog::os();
  EXPECT_TRUE(os.starts_with("Linux ")) << os;
  EXPECT_TRUE(os.ends_with(std::string("kernel ") + names.release)) << os;

  applog::Panic panic;
  panic.at_unix_ms = 1500;
  EXPECT_EQ(panic_time(panic).time_since_epoch(), std::chrono::milliseconds(1500));
}

}  // namespace app_log_test
}  // namespace veltrix::client
