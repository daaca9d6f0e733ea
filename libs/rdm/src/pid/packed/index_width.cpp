/*
 * Builds the index argument in the width a parameter uses: no bytes, one, or two with the high
 * byte first.
 */
#include "veltrix/rdm/pid/packed/index_width.hpp"

namespace veltrix::rdm::pid::packed {

std::optional<std::vector<std::uint8_t>> arg(IndexWidth width, std::uint16_t index) {
  switch (width) {
    case IndexWidth::NoIndex:
      // An empty vector means "send no index"; nullopt means the index doesn't fit the width, as
      // with 256 in one byte.
      if (index != 0) return std::nullopt;
      return std::vector<std::uint8_t>{};
    case IndexWidth::OneByte:
      if (index > 0xFF) return std::nullopt;
      return std::vector<std::uint8_t>{static_cast<std::uint8_t>(index)};
    case IndexWidth::TwoBytes:
      return std::vector<std::uint8_t>{static_cast<std::uint8_t>(index >> 8),
                                       static_cast<std::uint8_t>(index)};
  }
  return std::nullopt;
}

}  // namespace veltrix::rdm::pid::packed
