#pragma once
// EncodeError: an Art-Net packet the bench was asked to build that Art-Net
// cannot carry. Each case renders one sentence naming the count given.

#include <cstddef>
#include <cstdint>
#include <string>

namespace veltrix::artnet {

struct EncodeError {
  enum class Kind : std::uint8_t {
    TooManyAddresses,  // ArtTodRequest with more than 32 Port-Addresses
    MixedNets,         // ArtTodRequest whose Port-Addresses differ in Net
    TooManyUids,       // ArtTodData with more than 255 UIDs
    NoStartCode,       // an RDM request to wrap that does not begin with 0xCC
    DmxLength,         // ArtDmx with 0 or more than 512 slots
  };

  Kind kind = Kind::NoStartCode;
  std::size_t count = 0;  // the count given, where the kind names one

  static EncodeError too_many_addresses(std::size_t n) { return {Kind::TooManyAddresses, n}; }
  static EncodeError mixed_nets() { return {Kind::MixedNets, 0}; }
  static EncodeError too_many_uids(std::size_t n) { return {Kind::TooManyUids, n}; }
  static EncodeError no_start_code() { return {Kind::NoStartCode, 0}; }
  static EncodeError dmx_length(std::size_t n) { return {Kind::DmxLength, n}; }

  std::string message() const;

  friend bool operator==(const EncodeError&, const EncodeError&) = default;
};

}  // namespace veltrix::artnet
