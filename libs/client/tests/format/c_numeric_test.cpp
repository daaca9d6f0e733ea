#include "veltrix/client/format/c_numeric.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace c_numeric_test {

// The German locale, compiled into `dir` with localedef when the system has
// none installed (the C library finds it through LOCPATH).
bool use_german(const testing::TempDir& dir) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return true;
  const std::string made = (dir.path() / "de_DE.UTF-8").string();
  const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", dir.path().c_str(), 1);
  bool set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return set;
}

// Under a German LC_ALL the C library writes "2,5"; once the numeric locale
// is back to "C", engine numbers keep their point.
TEST(CNumeric, AGermanLocaleLeavesEngineNumbersWithAPoint) {
  testing::TempDir dir;
  if (!use_german(dir)) GTEST_SKIP() << "no German locale here, and localedef could not make one";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2,5");
  use_c_numeric();
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2.5");
  EXPECT_EQ(json::write(nlohmann::json(2.5)), "2.5");
  EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
  std::setlocale(LC_ALL, "C");
}

}  // namespace c_numeric_test
}  // namespace veltrix::client
