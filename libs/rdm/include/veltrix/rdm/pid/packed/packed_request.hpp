#pragma once
// GET requests of PACKED_PID_SUB (0x0058) and PACKED_PID_INDEX (0x0059).

#include <cstdint>
#include <vector>

namespace veltrix::rdm::pid::packed {

// A `count` of 0xFFFF asks for everything from `first` onward.
inline constexpr std::uint16_t kCountAll = 0xFFFF;

// One PID of a range of sub-devices. 8 bytes: pid, index, first, count.
struct PackedSubRequest {
  std::uint16_t pid = 0;
  std::uint16_t index = 0;  // the GET's argument (a sensor number...), 0 if none
  std::uint16_t first = 0;  // first sub-device
  std::uint16_t count = 0;

  std::vector<std::uint8_t> encode() const;
  friend bool operator==(const PackedSubRequest&, const PackedSubRequest&) = default;
};

// One indexed PID at a range of indices. 6 bytes: pid, first, count.
struct PackedIndexRequest {
  std::uint16_t pid = 0;
  std::uint16_t first = 0;
  std::uint16_t count = 0;

  std::vector<std::uint8_t> encode() const;
  friend bool operator==(const PackedIndexRequest&, const PackedIndexRequest&) = default;
};

}  // namespace veltrix::rdm::pid::packed
