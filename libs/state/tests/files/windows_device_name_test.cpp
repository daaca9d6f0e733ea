#include "veltrix/state/files/windows_device_name.hpp"

#include <gtest/gtest.h>

namespace veltrix::state::files {
namespace windows_device_name_test {

TEST(WindowsDeviceName, ReservedNamesUpToTheFirstDot) {
  struct Case {
    std::string_view name;
    bool reserved;
  };
  const Case cases[] = {
      {"con.json", true},
      {"Con .txt", true},  // trailing spaces before the dot are dropped
      {"nul.tar.gz", true},
      {"COM1", true},
      {"com0", true},
      {"LPT\u00B3", true},
      {"lpt\u00B9.gdtf", true},
      {"prn", true},
      {"Aux", true},
      {"conin$", true},
      {"CONOUT$.log", true},
      {"clock$", true},
      {"COM10", false},
      {"console", false},
      {" CON", false},  // leading spaces stay
      {"CON\t", false},  // only U+0020 is trimmed
      {".con", false},
      {"", false},
      {"COM", false},
      {"LPT\u2074", false},  // superscript four is not a port
      {"COM\u0661", false},  // nor an Arabic-Indic digit
      {"CO\xFFM1", false},
      {"n\u00FCl", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(windows_device_name(c.name), c.reserved) << '"' << c.name << '"';
  }
}

TEST(WindowsDeviceName, UpperCasesWithFullUnicodeRules) {
  // The dotless i (U+0131) upper-cases to I, which plain ASCII folding would miss.
  EXPECT_TRUE(windows_device_name("con\u0131n$.txt"));
}

}  // namespace windows_device_name_test
}  // namespace veltrix::state::files
