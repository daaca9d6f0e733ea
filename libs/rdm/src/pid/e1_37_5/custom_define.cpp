/*
 * Converts between a code byte followed by label text and its struct. Empty data is refused
 * because the code is required, while a code with no text after it is accepted.
 */
#include "veltrix/rdm/pid/e1_37_5/custom_define.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

Result<CustomDefine, ParamError> CustomDefine::decode(std::span<const std::uint8_t> data) {
  if (data.empty()) return ParamError::too_short(1, 0);
  if (data.size() > 1 + text::kLabelMax)
    return ParamError::too_long(text::kLabelMax, data.size() - 1);
  return CustomDefine{data[0], text::decode_unbounded_text(data.subspan(1))};
}

std::vector<std::uint8_t> CustomDefine::encode() const {
  // Original bytes win over the displayed text, so a label that was decoded with raw bytes is sent
  // back unchanged. The code is then put in front of them.
  std::vector<std::uint8_t> out = label.raw ? *label.raw : text::encode_label(label.shown);
  out.insert(out.begin(), code);
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_5
