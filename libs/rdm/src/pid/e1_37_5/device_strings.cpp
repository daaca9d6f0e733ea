/*
 * Handles the text messages that are not plain labels: a URL, a serial number and a list of tags.
 * Each treats zero bytes its own way: a URL ends at the first one, and tags are separated by them.
 */
#include "veltrix/rdm/pid/e1_37_5/device_strings.hpp"

#include <algorithm>

namespace veltrix::rdm::pid::e1_37_5 {

text::Text decode_url(std::span<const std::uint8_t> data) {
  const auto nul = std::find(data.begin(), data.end(), std::uint8_t{0});
  // Without a zero byte, find returns the end and the whole data is the URL.
  return text::decode_unbounded_text(data.first(static_cast<std::size_t>(nul - data.begin())));
}

Result<text::Text, ParamError> decode_serial_number(std::span<const std::uint8_t> data) {
  if (data.size() > kSerialNumberMax) return ParamError::too_long(kSerialNumberMax, data.size());
  return text::decode_unbounded_text(data);
}

std::vector<text::Text> decode_tags(std::span<const std::uint8_t> data) {
  std::vector<text::Text> tags;
  std::size_t start = 0;
  // Runs one step past the data so that a last tag without a terminator is still collected. Empty
  // tags are skipped: `a 0 0 b` gives "a" and "b".
  for (std::size_t at = 0; at <= data.size(); ++at) {
    if (at < data.size() && data[at] != 0) continue;
    if (at > start) tags.push_back(text::decode_verbatim_text(data.subspan(start, at - start)));
    start = at + 1;
  }
  return tags;
}

std::vector<std::uint8_t> encode_tags(std::span<const std::string> tags) {
  std::vector<std::uint8_t> out;
  for (const auto& tag : tags) {
    // A zero inside a tag would split it in two for the reader, so the tag is cut there.
    const std::string_view kept = std::string_view(tag).substr(0, tag.find('\0'));
    const auto bytes = text::encode_label(kept);
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.push_back(0);
  }
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_5
