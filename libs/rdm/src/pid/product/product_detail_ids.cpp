/*
 * Both directions hand the whole job to `id_list`, so the byte layout and any length errors are
 * decided there.
 */
#include "veltrix/rdm/pid/product/product_detail_ids.hpp"

#include "pid/id_list.hpp"

namespace veltrix::rdm::pid::product {

Result<std::vector<std::uint16_t>, ParamError> decode_product_detail_ids(
    std::span<const std::uint8_t> data) {
  return id_list::decode(data);
}

std::vector<std::uint8_t> encode_product_detail_ids(const std::vector<std::uint16_t>& ids) {
  return id_list::encode(ids);
}

}  // namespace veltrix::rdm::pid::product
