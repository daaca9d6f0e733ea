#pragma once
// DataType: the data type code of PARAMETER_DESCRIPTION, kept as the raw byte.

#include <compare>
#include <cstdint>
#include <string_view>

namespace veltrix::rdm::pid::config {

struct DataType {
  std::uint8_t value = 0;

  // "undefined", "bit field", "string", "u8", ... "enum" (0x12); "unknown"
  // for every code from 0x13 up.
  std::string_view name() const;

  friend constexpr bool operator==(DataType, DataType) = default;
  friend constexpr auto operator<=>(DataType, DataType) = default;
};

}  // namespace veltrix::rdm::pid::config
