#pragma once
// NackReason: the reason code a responder gives in a NACK_REASON response.
// Either one of the standard codes, with its NR_ name and a sentence a
// technician can read, or any other 16-bit value, kept as it came.
//
//   NackReason(0x0000).to_string()
//     // "the device does not implement this parameter (NR_UNKNOWN_PID)"
//   NackReason(0x8001).to_string()  // "NACK 0x8001"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix::rdm {

class NackReason {
 public:
  // The standard reason codes. 0x001A to 0x001F are not among them.
  enum class Code : std::uint16_t {
    UnknownPid = 0x0000,
    FormatError = 0x0001,
    HardwareFault = 0x0002,
    ProxyReject = 0x0003,
    WriteProtect = 0x0004,
    UnsupportedCommandClass = 0x0005,
    DataOutOfRange = 0x0006,
    BufferFull = 0x0007,
    PacketSizeUnsupported = 0x0008,
    SubDeviceOutOfRange = 0x0009,
    ProxyBufferFull = 0x000A,
    ActionNotSupported = 0x000B,
    EndpointNumberInvalid = 0x000C,
    InvalidEndpointMode = 0x000D,
    UnknownUid = 0x000E,
    UnknownScope = 0x000F,
    InvalidStaticConfigType = 0x0010,
    InvalidIpv4Address = 0x0011,
    InvalidIpv6Address = 0x0012,
    InvalidPort = 0x0013,
    DeviceAbsent = 0x0014,
    SensorOutOfRange = 0x0015,
    SensorFault = 0x0016,
    PackingNotSupported = 0x0017,
    ErrorInPackedListTransaction = 0x0018,
    ProxyDrop = 0x0019,
    AllCallSetFail = 0x0020,
  };

  constexpr explicit NackReason(std::uint16_t value) : value_(value) {}
  constexpr NackReason(Code code) : value_(static_cast<std::uint16_t>(code)) {}

  // The 16-bit value as carried on the wire.
  constexpr std::uint16_t value() const { return value_; }
  // The standard code, or nullopt for an unlisted value.
  std::optional<Code> code() const;
  // The NR_ name of a standard code ("NR_INVALID_IPv4_ADDRESS"), or nullopt.
  std::optional<std::string_view> name() const;
  // The plain sentence of a standard code, or nullopt.
  std::optional<std::string_view> sentence() const;

  // True exactly for an unlisted value of 0x8000 or above.
  bool is_manufacturer_specific() const;

  // "{sentence} ({name})" for a standard code, "NACK 0x{:04X}" otherwise.
  std::string to_string() const;

  friend constexpr bool operator==(NackReason, NackReason) = default;

 private:
  std::uint16_t value_;
};

std::ostream& operator<<(std::ostream& os, NackReason reason);

}  // namespace veltrix::rdm
