#pragma once
// IntKind: the ten integer types of a parameter description ("int8" ...
// "uint128"), with their widths, signedness and big-endian reading.
//
// Every integer of a description (label values, range bounds, values read
// from parameter data) is held as a signed 128-bit Int128.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrix::rdm::pid::metadata {

using Int128 = __int128;
using UInt128 = unsigned __int128;

enum class IntKind : std::uint8_t {
  S8,
  S16,
  S32,
  S64,
  S128,  // "int8" ... "int128"
  U8,
  U16,
  U32,
  U64,
  U128,  // "uint8" ... "uint128"
};

// The kind's type word, e.g. "uint16".
std::string_view word(IntKind kind);
// The kind named exactly (letters and case) by `word`, if any.
std::optional<IntKind> int_kind_from_word(std::string_view word);
// Width in bytes: 1, 2, 4, 8 or 16.
std::size_t width(IntKind kind);
bool is_signed(IntKind kind);

// The smallest and largest value the kind holds in the signed 128-bit model
// ("uint128" tops out at 2^127 - 1).
Int128 min_value(IntKind kind);
Int128 max_value(IntKind kind);

// The value of the first width(kind) bytes of `bytes`, big-endian, two's
// complement for signed kinds. The caller guarantees bytes.size() >= width.
// A "uint128" of 2^127 or more comes back as its (negative) signed pattern.
Int128 read(IntKind kind, std::span<const std::uint8_t> bytes);

// `value` in decimal, over the whole signed 128-bit range.
std::string to_decimal(Int128 value);
std::string to_decimal(UInt128 value);

}  // namespace veltrix::rdm::pid::metadata
