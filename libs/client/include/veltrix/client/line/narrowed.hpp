#pragma once
// An integer the model holds narrowed to the width the engine takes, or
// refused with a ClientError naming it ("channel 70000 is not within 0 to
// 65535"); a wrapped value never reaches the engine.
//
//   std::uint16_t channel = narrowed<std::uint16_t>(70000, "channel");   // throws

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {

template <std::unsigned_integral T>
T narrowed(std::int64_t value, std::string_view what) {
  if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<T>::max()) {
    throw ClientError(std::string(what) + " " + std::to_string(value) + " is not within 0 to " +
                      std::to_string(std::numeric_limits<T>::max()));
  }
  return static_cast<T>(value);
}

}  // namespace veltrix::client
