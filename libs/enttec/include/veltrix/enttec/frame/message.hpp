#pragma once
// frame::Message: one message to or from a USB DMX widget, and its frame on
// the serial line:
//
//   offset  size  field
//   0       1     start    0x7E
//   1       1     label    what the message is (3 parameters, 5 heard on the
//                          line, 6 DMX, 7 RDM, 10 serial number, 11 discovery)
//   2       2     length   payload length n, little-endian, 0..600
//   4       n     payload
//   4+n     1     end      0xE7

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"

namespace veltrix::enttec::frame {

inline constexpr std::uint8_t kStart = 0x7E;
inline constexpr std::uint8_t kEnd = 0xE7;
// The largest payload either side accepts (not 512 or 513).
inline constexpr std::size_t kMaxPayload = 600;
// Start, label and length before the payload; the end byte after it.
inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kOverhead = kHeaderSize + 1;

// A payload longer than kMaxPayload: nothing is encoded.
struct PayloadTooLong {
  std::size_t length = 0;
  // "PayloadTooLong(601)"
  std::string debug() const;
  friend bool operator==(const PayloadTooLong&, const PayloadTooLong&) = default;
};

struct Message {
  std::uint8_t label = 0;
  std::vector<std::uint8_t> payload;

  // The frame bytes (payload size + 5), or PayloadTooLong over 600 bytes.
  Result<std::vector<std::uint8_t>, PayloadTooLong> encode() const;

  friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace veltrix::enttec::frame
