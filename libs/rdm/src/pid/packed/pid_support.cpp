#include "veltrix/rdm/pid/packed/pid_support.hpp"

namespace veltrix::rdm::pid::packed {

PidSupport PidSupport::from_bits(std::uint8_t bits) {
  auto bit = [bits](int k) { return ((bits >> k) & 1) != 0; };
  return {bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6), bit(7)};
}

std::uint8_t PidSupport::bits() const {
  const bool flags[] = {get, set, packed_sub_get, packed_sub_set,
                        packed_index_get, packed_index_set, non_identical_sub_devices, metadata};
  std::uint8_t out = 0;
  for (int k = 0; k < 8; ++k)
    if (flags[k]) out = static_cast<std::uint8_t>(out | (1u << k));
  return out;
}

}  // namespace veltrix::rdm::pid::packed
