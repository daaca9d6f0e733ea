#pragma once
// LockState: the LOCK_STATE (0x0641) reply, 2 bytes kept as they arrive.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

struct LockState {
  std::uint8_t state = 0;  // the lock state in force
  std::uint8_t count = 0;  // how many lock states the device has

  static constexpr std::size_t kSize = 2;

  static Result<LockState, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const LockState&, const LockState&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_1
