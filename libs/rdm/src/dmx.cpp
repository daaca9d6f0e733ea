/*
 * Holds the levels of one DMX frame together with the length to send. Slots are numbered from 1 in
 * the interface, while levels_ is indexed from 0, so the methods convert by one.
 */
#include "veltrix/rdm/dmx.hpp"

#include <algorithm>

namespace veltrix::rdm {

DmxFrame DmxFrame::from_levels(std::span<const std::uint8_t> levels) {
  DmxFrame frame;
  // Levels beyond kSlots are dropped, and a short input still gets a length of at least
  // kMinLength.
  const std::size_t n = std::min(levels.size(), kSlots);
  std::copy_n(levels.begin(), n, frame.levels_.begin());
  frame.length_ = static_cast<std::uint16_t>(std::max(n, kMinLength));
  return frame;
}

bool DmxFrame::set(std::uint16_t slot, std::uint8_t level) {
  if (slot == 0 || slot > kSlots) return false;
  levels_[slot - 1] = level;
  // Setting a slot past the end lengthens the frame, even when the level is 0; the length never
  // shrinks here.
  length_ = std::max(length_, slot);
  return true;
}

std::uint8_t DmxFrame::level(std::uint16_t slot) const {
  if (slot == 0 || slot > length_) return 0;
  return levels_[slot - 1];
}

std::vector<std::pair<std::uint16_t, std::uint8_t>> DmxFrame::active() const {
  std::vector<std::pair<std::uint16_t, std::uint8_t>> out;
  for (std::uint16_t i = 0; i < length_; ++i) {
    if (levels_[i] != 0) out.emplace_back(static_cast<std::uint16_t>(i + 1), levels_[i]);
  }
  return out;
}

DmxFrame DmxFrame::ending_at(std::uint16_t slot) const {
  std::size_t last = kSlots;
  while (last > 0 && levels_[last - 1] == 0) --last;
  // Non-zero levels are never cut off: if slot 40 is lit and slot is 10, the length is at least
  // 40.
  const std::size_t length = std::min(std::max({last, std::size_t{slot}, kMinLength}), kSlots);
  DmxFrame out = *this;
  out.length_ = static_cast<std::uint16_t>(length);
  std::fill(out.levels_.begin() + static_cast<std::ptrdiff_t>(length), out.levels_.end(), 0);
  return out;
}

}  // namespace veltrix::rdm
