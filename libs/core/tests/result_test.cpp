/*
 * Shows a fallible function returning either side of a Result by plain conversion, and the wrapper
 * needed when both sides share a type.
 */
#include "veltrix/core/result.hpp"

#include <gtest/gtest.h>

#include <string>

namespace result_test {

struct ParseError {
  std::string text;
  std::string message() const { return "not a number: \"" + text + "\""; }
  friend bool operator==(const ParseError&, const ParseError&) = default;
};

veltrix::Result<int, ParseError> parse(const std::string& s) {
  // An empty string needs its own check, because find_first_not_of finds nothing in it.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return ParseError{s};
  return std::stoi(s);
}

TEST(Result, CarriesValueOrError) {
  auto good = parse("42");
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 42);

  auto bad = parse("4x");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message(), "not a number: \"4x\"");
  EXPECT_EQ(bad.value_or(7), 7);
}

TEST(Result, SameTypeForValueAndErrorNeedsErr) {
  veltrix::Result<std::string, std::string> v = std::string("value");
  // A bare string would become the value; the constructors taking an error directly are disabled
  // when both types match.
  veltrix::Result<std::string, std::string> e = veltrix::err(std::string("error"));
  EXPECT_TRUE(v.ok());
  EXPECT_FALSE(e.ok());
  EXPECT_EQ(e.error(), "error");
}

}  // namespace result_test
