#pragma once
// Comparing names GDTF treats case-blind only in ASCII (file names,
// FixtureTypeIDs, "None" offsets).

#include <algorithm>
#include <string_view>

namespace veltrix::knowledge::gdtf {

inline bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace veltrix::knowledge::gdtf
