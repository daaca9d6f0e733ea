/*
 * Reads and writes the supported-parameters payload as a plain list of 16-bit IDs, leaving all
 * checks to id_list.
 */
#include "veltrix/rdm/pid/config/supported_parameters.hpp"

#include "pid/id_list.hpp"

namespace veltrix::rdm::pid::config {

Result<std::vector<std::uint16_t>, ParamError> decode_supported_parameters(
    std::span<const std::uint8_t> data) {
  return id_list::decode(data);
}

std::vector<std::uint8_t> encode_supported_parameters(const std::vector<std::uint16_t>& pids) {
  return id_list::encode(pids);
}

}  // namespace veltrix::rdm::pid::config
