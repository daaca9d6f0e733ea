#pragma once
// The family of records made of a fixed head followed by a device text of at
// most 32 bytes (slot, NACK, self-test and personality descriptions, enum
// labels, parameter and sensor definitions).

#include <optional>
#include <span>

#include "pid/byte_io.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::pid::described {

// Why data of this length cannot hold a `head`-byte head and a description.
inline std::optional<ParamError> check_length(std::span<const std::uint8_t> data,
                                              std::size_t head) {
  if (data.size() < head) return ParamError::too_short(head, data.size());
  if (data.size() - head > text::kLabelMax)
    return ParamError::too_long(text::kLabelMax, data.size() - head);
  return std::nullopt;
}

// The description: its bytes as received when the decoder left any out,
// otherwise the shown text as a label.
inline void put_description(std::vector<std::uint8_t>& out, const text::Text& description) {
  if (description.raw) {
    byte_io::put_bytes(out, *description.raw);
  } else {
    byte_io::put_bytes(out, text::encode_label(description.shown));
  }
}

}  // namespace veltrix::rdm::pid::described
