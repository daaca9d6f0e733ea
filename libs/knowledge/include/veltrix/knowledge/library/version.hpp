#pragma once
// The version of a published parameter library, "YYYYMMDD.N": a date and a
// serial within it, ordered by date and then serial.
//
//   auto v = Version::parse("20261102.2");   // {20261102, 2}
//   v->to_string() == "20261102.2"
//
// Reading refuses a serial of 0 or with leading zeros, a date part that is
// not eight digits (from 20000000, month 1-12, day 1-31; no calendar check)
// and anything else, with ParseVersionError. In JSON a version is its text.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::library {

// "\"{text}\" is not a library version (YYYYMMDD.N)", the text quoted with escapes.
struct ParseVersionError {
  std::string text;
  std::string message() const;
};

struct Version {
  std::uint32_t date = 0;  // YYYYMMDD
  std::uint32_t n = 0;

  static Result<Version, ParseVersionError> parse(std::string_view text);
  std::string to_string() const;

  friend auto operator<=>(const Version&, const Version&) = default;
};

const json::Codec& json_codec(const Version*);

}  // namespace veltrix::knowledge::library
