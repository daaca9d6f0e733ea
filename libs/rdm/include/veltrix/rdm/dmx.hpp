#pragma once
// DmxFrame: the levels a transport puts on the line when the bench drives DMX,
// slots 1 to length (24 to 512). The start code is not part of the frame;
// transports add the null start code when they send it.
//
//   auto frame = DmxFrame::from_levels(levels);  // length = count, at least 24
//   if (!frame.set(100, 255)) { /* slot 0 or above 512 */ }
//   frame.ending_at(fixture_last_slot);         // cut to the slots that matter
//
// Invariant: every level past the length is zero (no operation leaves one set).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace veltrix::rdm {

class DmxFrame {
 public:
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kMinLength = 24;  // the shortest frame the system sends

  // All slots zero, length 24.
  DmxFrame() = default;

  // The first 512 levels (a longer sequence is cut), the rest zero; the length
  // is the count copied, but at least 24.
  static DmxFrame from_levels(std::span<const std::uint8_t> levels);

  // Stores the level of a slot (numbered from 1) and grows the length to
  // cover it. Slot 0 and slots above 512 return false and change nothing.
  [[nodiscard]] bool set(std::uint16_t slot, std::uint8_t level);

  // How many slots go on the wire.
  std::size_t length() const { return length_; }
  // The level of slot 1 to 512 (0 past the length); 0 for any other number.
  std::uint8_t level(std::uint16_t slot) const;
  // The levels of slots 1 to length, in order.
  std::span<const std::uint8_t> levels() const { return std::span(levels_).first(length_); }
  // (slot, level) for every slot within the length whose level is not zero.
  std::vector<std::pair<std::uint16_t, std::uint8_t>> active() const;

  // The same levels with the length cut or grown to the larger of the last
  // non-zero slot, `slot` and 24 (at most 512); levels past it are zeroed.
  DmxFrame ending_at(std::uint16_t slot) const;

  friend bool operator==(const DmxFrame&, const DmxFrame&) = default;

 private:
  std::array<std::uint8_t, kSlots> levels_{};
  std::uint16_t length_ = kMinLength;
};

}  // namespace veltrix::rdm
