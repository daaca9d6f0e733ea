/*
 * Decodes and encodes descriptions made of a fixed head followed by text that runs to the end of
 * the data. The text has no length field, so its size is whatever remains after the head, and both
 * decoders bound it by the label limit. Encoding goes through one helper that prefers the original
 * bytes of the text over its displayed form.
 */
#include "veltrix/rdm/pid/e1_37_1/setting_description.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

namespace io = byte_io;

namespace {

// Raw bytes, when present, go out unchanged, so text that had to be altered for display can still
// be sent back exactly. Otherwise the displayed text is encoded as a label.
void put_description(io::Bytes& out, const text::Text& description) {
  if (description.raw) {
    out.insert(out.end(), description.raw->begin(), description.raw->end());
  } else {
    const auto bytes = text::encode_label(description.shown);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
}

}  // namespace

Result<SettingDescription, ParamError> SettingDescription::decode(
    std::span<const std::uint8_t> data) {
  constexpr std::size_t kHead = 1;
  if (data.size() < kHead) return ParamError::too_short(kHead, data.size());
  // The error counts the text alone, leaving out the head, so the limit and the reported size are
  // comparable.
  if (data.size() > kHead + text::kLabelMax)
    return ParamError::too_long(text::kLabelMax, data.size() - kHead);
  return SettingDescription{data[0], text::decode_unbounded_text(data.subspan(kHead))};
}

std::vector<std::uint8_t> SettingDescription::encode() const {
  // Braces make a vector holding the one byte `setting`; parentheses would make that many zero
  // bytes.
  io::Bytes out{setting};
  put_description(out, description);
  return out;
}

Result<ModulationFrequencyDescription, ParamError> ModulationFrequencyDescription::decode(
    std::span<const std::uint8_t> data) {
  constexpr std::size_t kHead = 5;
  if (data.size() < kHead) return ParamError::too_short(kHead, data.size());
  if (data.size() > kHead + text::kLabelMax)
    return ParamError::too_long(text::kLabelMax, data.size() - kHead);
  // All-ones means the frequency is not given and becomes nullopt; encode writes the same marker
  // back.
  const std::uint32_t hz = io::u32_at(data, 1);
  return ModulationFrequencyDescription{
      data[0], hz == 0xFFFFFFFF ? std::nullopt : std::optional<std::uint32_t>(hz),
      text::decode_unbounded_text(data.subspan(kHead))};
}

std::vector<std::uint8_t> ModulationFrequencyDescription::encode() const {
  io::Bytes out{setting};
  io::put_u32(out, frequency.value_or(0xFFFFFFFF));
  put_description(out, description);
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_1
