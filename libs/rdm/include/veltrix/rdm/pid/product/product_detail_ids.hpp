#pragma once
// PRODUCT_DETAIL_ID_LIST (0x0070) reply: a list of product detail ids, 2 bytes
// each. The same codec as SUPPORTED_PARAMETERS.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::product {

// The ids in order; an odd length gives not_multiple(2, n). No count limit.
Result<std::vector<std::uint16_t>, ParamError> decode_product_detail_ids(
    std::span<const std::uint8_t> data);
std::vector<std::uint8_t> encode_product_detail_ids(const std::vector<std::uint16_t>& ids);

}  // namespace veltrix::rdm::pid::product
