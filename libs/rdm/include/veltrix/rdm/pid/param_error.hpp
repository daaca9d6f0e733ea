#pragma once
// ParamError: why a reply's parameter data does not have the shape its
// parameter requires. The one error of every parameter data codec.

#include <cstddef>
#include <cstdint>
#include <string>

namespace veltrix::rdm::pid {

class ParamError {
 public:
  enum class Kind : std::uint8_t { WrongLength, TooShort, TooLong, NotMultiple, BadValue };

  // Exactly `expected` bytes were needed.
  static ParamError wrong_length(std::size_t expected, std::size_t got) {
    return {Kind::WrongLength, expected, got, 0};
  }
  // At least `minimum` bytes were needed.
  static ParamError too_short(std::size_t minimum, std::size_t got) {
    return {Kind::TooShort, minimum, got, 0};
  }
  // At most `maximum` bytes are allowed.
  static ParamError too_long(std::size_t maximum, std::size_t got) {
    return {Kind::TooLong, maximum, got, 0};
  }
  // The data is a list of `record_size`-byte records.
  static ParamError not_multiple(std::size_t record_size, std::size_t got) {
    return {Kind::NotMultiple, record_size, got, 0};
  }
  // A byte holds a value the parameter does not allow there.
  static ParamError bad_value(std::uint8_t byte) { return {Kind::BadValue, 0, 0, byte}; }

  Kind kind() const { return kind_; }
  // The expected, minimum or maximum length, or the record size.
  std::size_t limit() const { return limit_; }
  // The length received.
  std::size_t got() const { return got_; }
  // The offending byte of BadValue.
  std::uint8_t byte() const { return byte_; }

  std::string message() const;

  friend bool operator==(const ParamError&, const ParamError&) = default;

 private:
  ParamError(Kind kind, std::size_t limit, std::size_t got, std::uint8_t byte)
      : kind_(kind), limit_(limit), got_(got), byte_(byte) {}

  Kind kind_;
  std::size_t limit_;
  std::size_t got_;
  std::uint8_t byte_;
};

}  // namespace veltrix::rdm::pid
