#include "veltrix/rdm/pid/metadata/int_kind.hpp"

#include <array>
#include <cassert>

namespace veltrix::rdm::pid::metadata {

namespace {
constexpr std::array<std::string_view, 10> kWords = {
    "int8", "int16", "int32", "int64", "int128", "uint8", "uint16", "uint32", "uint64", "uint128"};
constexpr std::array<std::size_t, 10> kWidths = {1, 2, 4, 8, 16, 1, 2, 4, 8, 16};
}  // namespace

std::string_view word(IntKind kind) {
  return kWords[static_cast<std::size_t>(kind)];
}

std::optional<IntKind> int_kind_from_word(std::string_view w) {
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    if (kWords[i] == w) return static_cast<IntKind>(i);
  }
  return std::nullopt;
}

std::size_t width(IntKind kind) {
  return kWidths[static_cast<std::size_t>(kind)];
}

bool is_signed(IntKind kind) {
  return static_cast<std::size_t>(kind) < 5;
}

Int128 max_value(IntKind kind) {
  const std::size_t bits = width(kind) * 8;
  if (bits == 128) return static_cast<Int128>(~UInt128{0} >> 1);
  if (is_signed(kind)) return (Int128{1} << (bits - 1)) - 1;
  return (Int128{1} << bits) - 1;
}

Int128 min_value(IntKind kind) {
  if (!is_signed(kind)) return 0;
  return -max_value(kind) - 1;
}

Int128 read(IntKind kind, std::span<const std::uint8_t> bytes) {
  const std::size_t n = width(kind);
  assert(bytes.size() >= n);
  UInt128 u = 0;
  for (std::size_t i = 0; i < n; ++i) u = (u << 8) | bytes[i];
  if (n < 16 && is_signed(kind) && (bytes[0] & 0x80)) {
    return static_cast<Int128>(u) - (Int128{1} << (8 * n));
  }
  return static_cast<Int128>(u);
}

std::string to_decimal(UInt128 value) {
  char buf[40];
  char* p = buf + sizeof buf;
  do {
    *--p = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  return std::string(p, buf + sizeof buf);
}

std::string to_decimal(Int128 value) {
  if (value >= 0) return to_decimal(static_cast<UInt128>(value));
  return "-" + to_decimal(UInt128{0} - static_cast<UInt128>(value));
}

}  // namespace veltrix::rdm::pid::metadata
