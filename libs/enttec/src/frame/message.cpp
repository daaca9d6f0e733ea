/*
 * Serializes a widget message into one contiguous frame, refusing an oversized payload before
 * allocating anything.
 */
#include "veltrix/enttec/frame/message.hpp"

namespace veltrix::enttec::frame {

std::string PayloadTooLong::debug() const {
  return "PayloadTooLong(" + std::to_string(length) + ")";
}

Result<std::vector<std::uint8_t>, PayloadTooLong> Message::encode() const {
  if (payload.size() > kMaxPayload) return PayloadTooLong{payload.size()};
  std::vector<std::uint8_t> out;
  out.reserve(payload.size() + kOverhead);
  out.push_back(kStart);
  out.push_back(label);
  // The length counts payload bytes alone and goes low byte first: 300 (0x012C) becomes 2C 01.
  out.push_back(static_cast<std::uint8_t>(payload.size() & 0xFF));
  out.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(kEnd);
  return out;
}

}  // namespace veltrix::enttec::frame
