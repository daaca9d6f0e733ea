#pragma once
// The plain text parameters of E1.37-5: the URLs (MANUFACTURER_URL 0x00D0,
// PRODUCT_URL 0x00D1, FIRMWARE_URL 0x00D2, METADATA_JSON_URL 0x0054),
// SERIAL_NUMBER (0x00D3) and LIST_TAGS (0x0651).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

// Longest SERIAL_NUMBER reply, in bytes.
inline constexpr std::size_t kSerialNumberMax = 231;

// The data up to its first NUL (filler after it is dropped), as device
// text. No length limit.
text::Text decode_url(std::span<const std::uint8_t> data);

// TooLong (231, length) above 231 bytes; otherwise the whole data as device text.
Result<text::Text, ParamError> decode_serial_number(std::span<const std::uint8_t> data);

// The NUL-separated tags, empty pieces skipped, each kept verbatim (spaces
// matter). A last tag without its NUL counts. Never fails.
std::vector<text::Text> decode_tags(std::span<const std::uint8_t> data);

// Each tag up to its first NUL character, as a label (at most 32 bytes),
// followed by one NUL.
std::vector<std::uint8_t> encode_tags(std::span<const std::string> tags);

}  // namespace veltrix::rdm::pid::e1_37_5
