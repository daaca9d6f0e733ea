#pragma once
// Text a device wrote: labels, descriptions, tags, URLs, serial numbers.
//
// On the wire such a text is a plain byte string that ought to be printable
// ASCII. The decoders accept any bytes: they trim trailing NULs and white
// space, show only the printable ASCII characters (0x20 to 0x7E), and keep the
// bytes exactly as they arrived whenever something had to be left out, so a
// report can show both and no character is invented or silently lost.
//
//   Text t = decode_unbounded_text(bytes);   // "Spot\x01 1" -> shown "Spot 1"
//   if (t.raw) report(t.shown, *t.raw_hex());
//
// Every function here is pure: no state, no I/O, no locale.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::text {

// Longest label E1.20 allows, in bytes.
inline constexpr std::size_t kLabelMax = 32;

struct Text {
  // What the bench shows. After any decoder below: printable ASCII only.
  std::string shown;
  // Every byte as received, untrimmed; present only when a byte that was not
  // printable ASCII was left out of `shown`, or when `read_back` cut it.
  // Never empty when present.
  std::optional<std::vector<std::uint8_t>> raw;

  // Re-reads text stored earlier (a JSON string's UTF-8 bytes) as device text
  // no longer than `cap` bytes: decoded as device text, then cut to `cap`
  // with trailing spaces removed; a cut text keeps the input in `raw`.
  static Text read_back(std::span<const std::uint8_t> bytes, std::size_t cap);
  static Text read_back(std::string_view stored, std::size_t cap);

  // `shown`, giving up `raw`.
  std::string into_display() && { return std::move(shown); }
  // How many bytes of `raw` were left out of `shown` as not printable
  // (trimmed NULs and line ends not counted); 0 without `raw`.
  std::size_t dropped() const;
  // `raw` as upper-case hex pairs separated by single spaces ("43 48 B0").
  std::optional<std::string> raw_hex() const;

  friend bool operator==(const Text&, const Text&) = default;
};

// Writes `shown` unchanged.
std::ostream& operator<<(std::ostream& out, const Text& text);

// JSON: written as the string `shown` (never `raw`), described as a plain
// string. Stored text is read back by the field's rule (stored::opt_text);
// a Text read without one is read back as device text of at most 7623 bytes.
const json::Codec& json_codec(const Text*);

// A device text of any length. Trailing NUL, TAB, LF, FF, CR and space and
// leading spaces are trimmed; if what remains holds anything but printable
// ASCII, `shown` keeps only its printable bytes (spaces then trimmed again)
// and `raw` keeps the whole input.
Text decode_unbounded_text(std::span<const std::uint8_t> bytes);

// A label: as decode_unbounded_text, but more than 32 bytes is
// ParamError::too_long(32, length).
Result<Text, ParamError> decode_label(std::span<const std::uint8_t> bytes);

// A text whose spaces matter (tags): nothing is trimmed; bytes that are not
// printable ASCII are left out of `shown` and the input kept in `raw`.
Text decode_verbatim_text(std::span<const std::uint8_t> bytes);

// The parameter data of a label for a SET: the text's UTF-8 bytes unchanged,
// at most 32 of them. A longer text is cut at the last character boundary at
// or below byte 32, so a multi-byte character is never split.
std::vector<std::uint8_t> encode_label(std::string_view text);

}  // namespace veltrix::rdm::pid::text
