/*
 * Converts between a packed run of 16-bit ids and a vector, keeping order and duplicates. There is
 * no count on the wire: the length of the data gives it, so an odd length is refused, and empty
 * data is a valid empty list.
 */
#pragma once
// Lists of 16-bit ids (PIDs, product detail ids).

#include <span>
#include <vector>

#include "pid/byte_io.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::id_list {

inline Result<std::vector<std::uint16_t>, ParamError> decode(std::span<const std::uint8_t> data) {
  if (data.size() % 2 != 0) return ParamError::not_multiple(2, data.size());
  std::vector<std::uint16_t> ids;
  ids.reserve(data.size() / 2);
  byte_io::Reader in(data);
  while (in.remaining() >= 2) ids.push_back(in.u16());
  return ids;
}

inline std::vector<std::uint8_t> encode(const std::vector<std::uint16_t>& ids) {
  std::vector<std::uint8_t> out;
  out.reserve(ids.size() * 2);
  for (std::uint16_t id : ids) byte_io::put_u16(out, id);
  return out;
}

}  // namespace veltrix::rdm::pid::id_list
