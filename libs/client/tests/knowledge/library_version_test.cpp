/*
 * Reads version texts into a date and a number, and checks what is accepted, what is refused, how
 * values are written back and how they sort. The accepted table holds the parsed value and the
 * rewritten text separately, because the two texts can differ for one value. The refused table
 * expects an error that quotes the input unchanged. The ordering test builds its values through
 * the same reader, so it depends on the accepted forms.
 */
#include "veltrix/client/knowledge/library_version.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace library_version_test {

using knowledge::library::Version;

TEST(LibraryVersion, ReadsTheKeptText) {
  struct Case {
    std::string_view text;
    Version version;
    std::string written;  // how the engine writes it back
  };
  // The part before the dot must be eight characters long, and a leading plus counts as one of
  // them: "+2024050" passes and gives the seven-digit 2024050. 4294967295 is the largest 32-bit
  // unsigned value and must still fit the number.
  const Case cases[] = {
      {"20240501.1", {20240501, 1}, "20240501.1"},
      {"20240501.10", {20240501, 10}, "20240501.10"},
      {"20240501.01", {20240501, 1}, "20240501.1"},  // reads back equal, not as it was
      {"20240501.+7", {20240501, 7}, "20240501.7"},
      {"20241399.1", {20241399, 1}, "20241399.1"},  // no calendar test
      {"00000000.1", {0, 1}, "0.1"},
      {"+2024050.3", {2024050, 3}, "2024050.3"},  // written back, it no longer reads
      {"20240501.4294967295", {20240501, 4294967295u}, "20240501.4294967295"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = read_library_version(c.text);
    // Stops here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, c.version);
    EXPECT_EQ(read->to_string(), c.written);
  }
  // The value writes "2024050.3", whose date part has seven characters, so the reader refuses it.
  // Text written from a parsed value is therefore not certain to read again.
  EXPECT_FALSE(read_library_version(Version{2024050, 3}.to_string()));
}

TEST(LibraryVersion, RefusesNamingTheText) {
  // Near misses, one broken rule at a time where possible. 9223372036854775808 is one past the
  // largest signed 64-bit value, and the longer run of nines passes 64 bits altogether; both must
  // be refused, not wrapped into some small number.
  for (const std::string_view text : {"20240501",
                                      "20240501.1.2",
                                      "20240501..1",
                                      ".20240501.1",
                                      "20240501.1.",
                                      ".1",
                                      "20240501.",
                                      "2024051.1",
                                      "202405011.1",
                                      "2024O501.1",
                                      "20240501.0",
                                      "20240501.-1",
                                      "20240501.+",
                                      "20240501.1a",
                                      "20240501. 1",
                                      "20240501.9223372036854775808",
                                      "20240501.99999999999999999999999",
                                      "-1234567.1",
                                      "2024 501.1",
                                      ""}) {
    SCOPED_TRACE(text);
    const auto read = read_library_version(text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message(), std::string(text) + " is not YYYYMMDD.N");
  }
}

TEST(LibraryVersion, OrdersByDateThenNumber) {
  const auto v = [](std::string_view text) { return *read_library_version(text); };
  // The number compares by value: as text, "9" would sort after "10".
  EXPECT_LT(v("20240501.9"), v("20240501.10"));
  EXPECT_LT(v("20240501.99"), v("20240502.1"));
  EXPECT_EQ(v("20240501.010"), v("20240501.10"));
  EXPECT_GT(v("20250101.1"), v("20241231.9"));
}

}  // namespace library_version_test
}  // namespace veltrix::client
