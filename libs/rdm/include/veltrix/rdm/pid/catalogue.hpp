#pragma once
// The catalogue of standard RDM parameter IDs: the name each standard gives a
// PID and which standard that is (E1.20, E1.37-1, E1.37-5, E1.37-7). Holds no
// E1.37-2 and no manufacturer-specific parameter. Every lookup is an exact
// match on the whole number, constant time, no allocation; names are static.
//
//   pid::name(0x0060)    // "DEVICE_INFO"
//   pid::named(0x0016)   // {"TEST_DATA", Standard::E1_37_5}
//   pid::name(0x8001)    // nullopt

#include <cstdint>
#include <optional>
#include <string_view>

#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::pid {

enum class Standard : std::uint8_t { E1_20, E1_37_1, E1_37_5, E1_37_7 };

// "E1.20", "E1.37-1", "E1.37-5" or "E1.37-7".
std::string_view standard_name(Standard standard);

struct Named {
  std::string_view name;  // static text, e.g. "SELFTEST_ENHANCED"
  Standard standard;
  friend bool operator==(const Named&, const Named&) = default;
};

// The name and standard of a catalogued PID; nullopt for any other number.
std::optional<Named> named(std::uint16_t pid);
// The name part of named().
std::optional<std::string_view> name(std::uint16_t pid);

// True exactly for 0x8000 to 0xFFDF, the manufacturer-specific range (the
// same range holds for slot ids).
constexpr bool is_manufacturer_specific(std::uint16_t pid) {
  return static_cast<std::int16_t>(pid) < -32;
}

}  // namespace veltrix::rdm::pid
