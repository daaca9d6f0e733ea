#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "veltrix/client/format/c_numeric.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::client {
namespace {

// Under a German LC_ALL the C library writes "2,5"; once the numeric locale
// is back to "C", engine numbers keep their point.
TEST(CNumeric, AGermanLocaleLeavesEngineNumbersWithAPoint) {
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (german == nullptr) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed here";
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

}  // namespace
}  // namespace veltrix::client
