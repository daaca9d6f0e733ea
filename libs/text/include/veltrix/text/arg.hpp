#pragma once
// Arg: one named value of a message. Numbers stay numbers so that a sentence
// can be rendered again with the reader's own number conventions; text is
// either a key the translation selects on ("standby", "yes") or a fixture's own
// words, quoted verbatim.

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace veltrix::json {
class Codec;
}

namespace veltrix::text {

class Arg {
 public:
  enum class Kind { Int, Float, Text };

  // Int 0; what a reader starts from.
  Arg() : v_(std::int64_t{0}) {}

  // Integers of any width become Int (unsigned values zero-extended, 64-bit
  // values keep their bits); floating values become Float; a truth value
  // becomes the Text "yes" or "no"; text is copied (or taken over).
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Arg(T v)
      : v_(static_cast<std::int64_t>(v)) {}  // NOLINT(google-explicit-constructor)
  template <std::floating_point T>
  Arg(T v) : v_(static_cast<double>(v)) {}            // NOLINT(google-explicit-constructor)
  Arg(bool v) : v_(std::string(v ? "yes" : "no")) {}  // NOLINT(google-explicit-constructor)
  Arg(const char* v) : v_(std::string(v)) {}          // NOLINT(google-explicit-constructor)
  Arg(std::string_view v) : v_(std::string(v)) {}     // NOLINT(google-explicit-constructor)
  Arg(std::string v) : v_(std::move(v)) {}            // NOLINT(google-explicit-constructor)

  Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  bool is_int() const noexcept { return kind() == Kind::Int; }
  bool is_float() const noexcept { return kind() == Kind::Float; }
  bool is_text() const noexcept { return kind() == Kind::Text; }
  bool is_number() const noexcept { return !is_text(); }

  // Accessors for the kind held; calling the wrong one is a programming error.
  std::int64_t as_int() const { return std::get<0>(v_); }
  double as_float() const { return std::get<1>(v_); }
  const std::string& as_text() const { return std::get<2>(v_); }
  // The value of a number argument as a double (an Int converted).
  double as_number() const { return is_int() ? static_cast<double>(as_int()) : as_float(); }

  // Same kind and: equal integers, the same 64-bit pattern for floats (0.0 and
  // -0.0 differ, a NaN equals the same NaN), byte-equal texts.
  friend bool operator==(const Arg& a, const Arg& b) noexcept;

 private:
  std::variant<std::int64_t, double, std::string> v_;
};

// Prints the argument as its JSON form would write it (Text quoted).
std::ostream& operator<<(std::ostream& os, const Arg& a);

// JSON form: the bare number or string. Read back, an integer that fits 64
// signed bits is an Int, any other number a Float, a string a Text; anything
// else is refused with "data did not match any variant of untagged enum Arg".
// A non-finite Float is written as null (which no reader accepts).
const json::Codec& json_codec(const Arg*);

}  // namespace veltrix::text
