#pragma once
// PacketError: why an RDM message could not be encoded or decoded, with the
// offending values. message() gives the sentence.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace veltrix::rdm {

class PacketError {
 public:
  enum class Kind : std::uint8_t {
    TooShort,             // fewer than 26 bytes
    BadStartCode,         // START code not 0xCC or sub-START code not 0x01
    LengthTooSmall,       // message length byte below 24
    Truncated,            // message length + checksum run past the bytes given
    PdlMismatch,          // PDL + 24 differs from the message length
    ParamDataTooLong,     // more than 231 bytes of parameter data to encode
    Checksum,             // checksum does not match the bytes
    UnknownCommandClass,  // command class not one of the six of E1.20
  };

  static PacketError too_short(std::size_t count) { return {Kind::TooShort, count, 0}; }
  // `byte` is the first of the two start codes that is wrong.
  static PacketError bad_start_code(std::uint8_t byte) { return {Kind::BadStartCode, byte, 0}; }
  static PacketError length_too_small(std::uint8_t message_length) {
    return {Kind::LengthTooSmall, message_length, 0};
  }
  static PacketError truncated(std::uint8_t declared, std::size_t available) {
    return {Kind::Truncated, declared, available};
  }
  static PacketError pdl_mismatch(std::uint8_t pdl, std::uint8_t message_length) {
    return {Kind::PdlMismatch, pdl, message_length};
  }
  static PacketError param_data_too_long(std::size_t length) {
    return {Kind::ParamDataTooLong, length, 0};
  }
  static PacketError checksum(std::uint16_t computed, std::uint16_t found) {
    return {Kind::Checksum, computed, found};
  }
  static PacketError unknown_command_class(std::uint8_t command_class) {
    return {Kind::UnknownCommandClass, command_class, 0};
  }

  Kind kind() const { return kind_; }
  // The byte count of TooShort, the data length of ParamDataTooLong, the
  // offending byte of BadStartCode, LengthTooSmall and UnknownCommandClass.
  std::size_t value() const { return a_; }
  // Truncated: the message length byte and the byte count given.
  std::size_t declared() const { return a_; }
  std::size_t available() const { return b_; }
  // PdlMismatch: the PDL byte and the message length byte.
  std::size_t pdl() const { return a_; }
  std::size_t message_length() const { return b_; }
  // Checksum: the sum over the bytes and the checksum the message carries.
  std::uint16_t computed() const { return static_cast<std::uint16_t>(a_); }
  std::uint16_t found() const { return static_cast<std::uint16_t>(b_); }

  std::string message() const;

  friend bool operator==(const PacketError&, const PacketError&) = default;
  friend std::ostream& operator<<(std::ostream& os, const PacketError& e);

 private:
  PacketError(Kind kind, std::size_t a, std::size_t b) : kind_(kind), a_(a), b_(b) {}

  Kind kind_;
  std::size_t a_;
  std::size_t b_;
};

}  // namespace veltrix::rdm
