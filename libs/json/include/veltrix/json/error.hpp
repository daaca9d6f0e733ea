#pragma once
// json::Error: why a JSON text or value was refused.
//
// One error ends a read; nothing partly read is returned. The sentence is the
// reader's own ("missing field `uid`", "invalid type: null, expected u8",
// "EOF while parsing a list"...). Read from JSON text, the error also carries
// the line and column where the reader stood, and message() ends with
// " at line L column C"; read from a parsed value it has no position.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::json {

class Error {
 public:
  enum class Kind : std::uint8_t {
    Syntax,          // the text is not JSON ("expected `,` or `]`", "trailing characters", ...)
    InvalidType,     // "invalid type: {found}, expected {expected}"
    InvalidValue,    // "invalid value: {found}, expected {expected}"
    InvalidLength,   // "invalid length {n}, expected {expected}"
    MissingField,    // "missing field `{key}`"
    DuplicateField,  // "duplicate field `{key}`"
    UnknownVariant,  // "unknown variant `{name}`, expected {variants}"
    Custom,          // a field reader's own check ("Port-Address 40000 is above 32767")
  };

  struct Position {
    std::size_t line = 0;    // from 1
    std::size_t column = 0;  // bytes of the line read, 0 when none
    friend bool operator==(const Position&, const Position&) = default;
  };

  Error(Kind kind, std::string sentence) : kind_(kind), sentence_(std::move(sentence)) {}

  Kind kind() const { return kind_; }
  // The sentence without the position suffix.
  const std::string& sentence() const { return sentence_; }
  // Set only for errors raised while reading JSON text.
  const std::optional<Position>& position() const { return position_; }
  // The full text: the sentence, then " at line L column C" when positioned.
  std::string message() const;

  Error& at(Position p) {
    position_ = p;
    return *this;
  }

  friend bool operator==(const Error&, const Error&) = default;

 private:
  Kind kind_;
  std::string sentence_;
  std::optional<Position> position_;
};

}  // namespace veltrix::json
