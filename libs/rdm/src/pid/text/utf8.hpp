#pragma once
// Stepping through UTF-8 one character at a time, for the text cleaning code.
//
// Text reaching the cleaners may not be valid UTF-8 (it can come from files or
// devices). A byte that does not start a well-formed sequence (overlong forms,
// surrogates and values above U+10FFFF are not well formed) counts as one
// character of its own that is never a layout control, so cuts made at the
// boundaries this gives never split a well-formed character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "veltrix/core/utf8.hpp"

namespace veltrix::rdm::pid::text::utf8 {

struct Char {
  char32_t code;     // the scalar value; for an ill-formed byte, kIllFormed
  std::size_t size;  // bytes taken, 1 to 4
};

inline constexpr char32_t kIllFormed = core::utf8::kIllFormed;

// The character starting at byte `at` of `s` (at < s.size()); an ill-formed
// sequence yields its first byte alone.
inline Char next(std::string_view s, std::size_t at) {
  const auto c = core::utf8::decode(s, at);
  return {c.code, c.well_formed() ? c.size : 1};
}

// The largest character boundary of `s` at or below `cap` bytes.
inline std::size_t floor_boundary(std::string_view s, std::size_t cap) {
  if (s.size() <= cap) return s.size();
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t size = next(s, at).size;
    if (at + size > cap) break;
    at += size;
  }
  return at;
}

// Builds cleaned text from whole pieces of the input, each a well-formed
// character or a maximal ill-formed subpart (core::utf8::decode), copied as
// it is. Leaving out what stood between two pieces must not fuse them: an
// ill-formed subpart left open (a lead byte still waiting for continuation
// bytes, like E2 80) would take the continuation bytes that begin the next
// piece and so build a character that was never there, perhaps the very
// control just removed (E2 80 7F 8B would become U+200B). Where that would
// happen a U+FFFD goes between the two, so the result splits into exactly the
// pieces kept and cleaning it again changes nothing.
class Builder {
 public:
  explicit Builder(std::size_t reserve) { out_.reserve(reserve); }

  // The bytes keep(piece) would add.
  std::size_t cost(std::string_view piece) const {
    return piece.size() + (fuses(piece) ? core::utf8::kReplacement.size() : 0);
  }
  // Copies one piece of the input.
  void keep(std::string_view piece, bool well_formed) {
    if (fuses(piece)) out_ += core::utf8::kReplacement;
    open_ = well_formed ? kNone : out_.size();
    out_ += piece;
  }
  // Adds an ASCII character of the cleaner's own (a space, a line feed).
  void add(char c) {
    out_ += c;
    open_ = kNone;
  }

  std::size_t size() const { return out_.size(); }
  bool ends_in(char c) const { return !out_.empty() && out_.back() == c; }
  std::string take() && { return std::move(out_); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Whether `piece` would continue the ill-formed subpart the text ends in.
  bool fuses(std::string_view piece) const {
    if (open_ == kNone || piece.empty()) return false;
    const auto first = static_cast<std::uint8_t>(piece.front());
    if (first < 0x80 || first > 0xBF) return false;  // only a continuation byte can
    const std::size_t open_size = out_.size() - open_;  // 1 to 3 bytes
    char joined[4] = {};
    out_.copy(joined, open_size, open_);
    joined[open_size] = piece.front();
    return core::utf8::decode(std::string_view(joined, open_size + 1), 0).size > open_size;
  }

  std::string out_;
  std::size_t open_ = kNone;  // where the last piece starts, when it is ill-formed
};

}  // namespace veltrix::rdm::pid::text::utf8
