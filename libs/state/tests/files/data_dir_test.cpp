/*
 * Runs two tables of cases: the data folder worked out from environment variables, and the texts
 * made from Unix milliseconds. The first table sets both variables afresh for each row before
 * asking.
 */
#include "veltrix/state/files/data_dir.hpp"

#include <gtest/gtest.h>

#include "veltrix/state/files/stamp.hpp"
#include "veltrix/testing/env_var.hpp"

namespace veltrix::state::files {
namespace data_dir_test {

using testing::EnvVar;

TEST(DataDir, XdgDataHomeWhenAbsoluteElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    // Empty optional when neither variable gives a usable folder.
    std::optional<std::string> dir;
  };
  const Case cases[] = {
      {"/xdg", "/home/tech", "/xdg/Veltrix"},
      {"relative/xdg", "/home/tech", "/home/tech/.local/share/Veltrix"},
      {"", "/home/tech", "/home/tech/.local/share/Veltrix"},
      {nullptr, "/home/tech", "/home/tech/.local/share/Veltrix"},
      {nullptr, "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
      {"/xdg", nullptr, "/xdg/Veltrix"},
  };
  for (const auto& c : cases) {
    // Null and empty are separate cases, so the trace shows null as "(unset)".
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    const auto dir = data_dir();
    EXPECT_EQ(dir ? std::optional(dir->string()) : std::nullopt, c.dir);
  }
}

TEST(Stamp, UtcTextsOfUnixMilliseconds) {
  struct Case {
    // Milliseconds are cut off, not rounded: the row ending in 999 still gives second 20. The last
    // row shows that the year may grow to five digits.
    std::uint64_t ms;
    const char* iso;
    const char* stamp;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00Z", "19700101T000000Z"},
      {1'700'000'000'999, "2023-11-14T22:13:20Z", "20231114T221320Z"},
      {253'402'300'800'000, "10000-01-01T00:00:00Z", "100000101T000000Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iso8601(c.ms), c.iso);
    EXPECT_EQ(stamp(c.ms), c.stamp);
  }
}

}  // namespace data_dir_test
}  // namespace veltrix::state::files
