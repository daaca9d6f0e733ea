#pragma once
// DecodeError: a datagram that is not an Art-Net packet the bench can read.
// It has no sentence of its own: every reader drops such a datagram.

#include <cstddef>
#include <cstdint>
#include <string>

namespace veltrix::artnet {

struct DecodeError {
  enum class Kind : std::uint8_t {
    NotArtNet,  // under 10 bytes, or no "Art-Net\0" ID
    TooShort,   // shorter than the minimum of its packet kind
    Malformed,  // a count runs past the datagram, or SubCount is zero
  };

  Kind kind = Kind::NotArtNet;
  std::uint16_t opcode = 0;  // TooShort and Malformed
  std::size_t length = 0;    // TooShort: the datagram's length
  std::size_t minimum = 0;   // TooShort: the kind's minimum
  std::string reason;        // Malformed: e.g. "UidCount runs past the packet"

  static DecodeError not_artnet() { return {}; }
  static DecodeError too_short(std::uint16_t opcode, std::size_t length, std::size_t minimum) {
    return {Kind::TooShort, opcode, length, minimum, {}};
  }
  static DecodeError malformed(std::uint16_t opcode, std::string reason) {
    return {Kind::Malformed, opcode, 0, 0, std::move(reason)};
  }

  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

}  // namespace veltrix::artnet
