#pragma once
// SELFTEST_ENHANCED reply: the PID that names the result codes, then one
// 6-byte entry per self-test.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::config {

struct SelfTestEntry {
  static constexpr std::uint8_t kAllTests = 0xFF;

  std::uint8_t number = 0;  // 0xFF stands for all tests
  std::uint8_t state = 0;
  std::uint16_t flags = 0;
  std::uint16_t result_code = 0;

  // Bit 0: the test ends by itself. Bit 1: the test restricts DMX output.
  bool ends_by_itself() const { return (flags & 0x0001) != 0; }
  bool restricts_dmx() const { return (flags & 0x0002) != 0; }

  friend bool operator==(const SelfTestEntry&, const SelfTestEntry&) = default;
};

struct SelfTestEnhanced {
  std::uint16_t result_label_pid = 0;  // whose ENUM_LABEL names the result codes; 0 for none
  std::vector<SelfTestEntry> entries;

  // Fewer than 2 bytes: too_short(2, n); the rest not a multiple of 6:
  // not_multiple(6, length of the rest).
  static Result<SelfTestEnhanced, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  // The first entry standing for all tests, if any.
  std::optional<SelfTestEntry> all() const;

  friend bool operator==(const SelfTestEnhanced&, const SelfTestEnhanced&) = default;
};

}  // namespace veltrix::rdm::pid::config
