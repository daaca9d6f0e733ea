/*
 * Checks which file names Windows reserves for devices, first against a fixed table and then
 * against Python's own judgement of the same names. The table gives the wanted answer for each
 * name. The second test passes the names through a shell to Python and expects the same answers,
 * except for a short list where the two must differ.
 */
#include "veltrix/client/knowledge/windows_device_name.hpp"

#include <gtest/gtest.h>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::client {
namespace windows_device_name_test {

struct Case {
  std::string_view name;
  bool reserved;
};

// Names Python's pathlib (3.11) judges otherwise, each decided here on purpose:
// digit zero is a port, console names are not screened.
constexpr std::string_view kDecidedHere[] = {"COM0", "lpt0.txt", "CONIN$", "conout$.log"};

// Letter case is ignored and spaces before the first dot are dropped, so "nul .txt" is reserved,
// while a leading space or a tab makes an ordinary name. Superscript one, two and three count as
// port digits; superscript four, the half sign and an Arabic-Indic digit do not. A port takes a
// single digit, so "COM10" is free.
constexpr Case kCases[] = {
    {"con", true},           {"CON", true},          {"CON.tar.gz", true},
    {"aux.json", true},      {"nul .txt", true},     {"Nul   ", true},
    {"prn.", true},          {"com1", true},         {"COM9.x", true},
    {"COM\u00B2", true},     {"Lpt\u00B3.x", true},  {"lpt\u00B9", true},
    {"COM0", true},          {"lpt0.txt", true},     {"", false},
    {"CONSOLE", false},      {"COM10", false},       {"LPT", false},
    {"COM", false},          {"COM\u00BD", false},   {"COM\u2074", false},
    {"COM\u0661", false},    {"COM1\u0301", false},  {" con", false},
    {"con\t", false},        {".con", false},        {"acme.con", false},
    {"CONIN$", false},       {"conout$.log", false}, {"CLOCK$", false},
    {"con-lighting", false}, {"c\u00F6n", false},    {"nu\u0142", false},
};

TEST(WindowsDeviceName, ThePartBeforeTheFirstDot) {
  for (const auto& c : kCases) {
    EXPECT_EQ(is_windows_device_name(c.name), c.reserved) << '"' << c.name << '"';
  }
}

TEST(WindowsDeviceName, AgreesWithPythonsPathlibButForTheNamesDecidedHere) {
  std::string script =
      "import sys\nfrom pathlib import PureWindowsPath\nfor n in sys.stdin.read().split('\\n'):\n"
      "    print(int(PureWindowsPath(n).is_reserved()) if n else 0)\n";
  std::string names;
  // One name per line inside a single-quoted shell argument, which keeps the "$" in "CONIN$"
  // literal. A name added to the table must not contain a single quote or a line break.
  for (const auto& c : kCases) names += std::string(c.name) + "\n";
  const auto out =
      testing::command_output("printf '%s' '" + names + "' | python3 -c \"" + script + "\"");
  ASSERT_TRUE(out);
  const auto lines = testing::split(*out, '\n');
  // At least, not exactly: the newline after the last name makes Python see one more, empty name
  // and print an extra line.
  ASSERT_GE(lines.size(), std::size(kCases)) << *out;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    const bool decided_here = std::find(std::begin(kDecidedHere), std::end(kDecidedHere), c.name) !=
                              std::end(kDecidedHere);
    // For a name in the list the expected answer is turned round: "COM0" is reserved here, so
    // Python must print 0. A listed name on which both agree therefore fails the test.
    EXPECT_EQ(lines[i] == "1", c.reserved != decided_here) << '"' << c.name << '"';
  }
}

}  // namespace windows_device_name_test
}  // namespace veltrix::client
