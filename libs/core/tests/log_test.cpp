/*
 * Runs the logging facade through its whole life in one test: before registration, at
 * registration, and with records filtered by level and by logger. The order matters, since a
 * registered logger cannot be replaced.
 */
#include "veltrix/core/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace veltrix::core {
namespace log_test {

// The facade is process-wide: this is the only test that registers a logger.
TEST(LogFacade, OneLoggerTakesRecordsUpToTheMaximumLevel) {
  struct Recorder final : log::Logger {
    std::vector<std::string> lines;
    bool enabled(log::Level, std::string_view target) const override { return target != "skip"; }
    void log(log::Level level, std::string_view target, std::string_view message) override {
      lines.push_back(std::string(log::name(level)) + " " + std::string(target) + " " +
                      std::string(message));
    }
    void flush() override {}
  };
  // Static because the facade keeps the pointer after the test returns.
  static Recorder first;
  static Recorder second;
  // Dropped twice over: the maximum still is Off and no logger is set.
  log::info("veltrix", "before any logger");  // goes nowhere
  ASSERT_TRUE(log::set_logger(first));
  EXPECT_FALSE(log::set_logger(second));
  EXPECT_EQ(log::logger(), &first);

  log::set_max_level(log::Level::Info);
  EXPECT_TRUE(log::enabled(log::Level::Info));
  EXPECT_FALSE(log::enabled(log::Level::Debug));
  log::info("veltrix", "kept");
  log::debug("veltrix", "above the maximum");
  // Error passes the Info maximum, so only the recorder's refusal of the target "skip" keeps it
  // out.
  log::error("skip", "refused by the logger");
  log::warn("app", "kept too");
  EXPECT_EQ(first.lines, (std::vector<std::string>{"INFO veltrix kept", "WARN app kept too"}));
  EXPECT_TRUE(second.lines.empty());
}

}  // namespace log_test
}  // namespace veltrix::core
