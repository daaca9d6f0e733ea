#include "veltrix/rdm/pid/text/layout_controls.hpp"

#include <array>

#include "pid/text/utf8.hpp"

namespace veltrix::rdm::pid::text {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Sorted and disjoint.
constexpr std::array<Range, 28> kLayoutControls{{
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},
    {0x2800, 0x2800},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
}};

bool is_white_space_control(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool holds_layout_control(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = utf8::next(text, at);
    if (is_layout_control(c.code)) return true;
    at += c.size;
  }
  return false;
}

}  // namespace

bool is_layout_control(char32_t c) {
  // Binary search over the fixed ranges: at most five comparisons.
  std::size_t lo = 0, hi = kLayoutControls.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (c < kLayoutControls[mid].first) {
      hi = mid;
    } else if (c > kLayoutControls[mid].last) {
      lo = mid + 1;
    } else {
      return true;
    }
  }
  return false;
}

Cleaned without_layout_controls(std::string_view text) {
  if (!holds_layout_control(text)) return Cleaned::unchanged(text);
  utf8::Builder out(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto c = core::utf8::decode(text, at);
    if (!is_layout_control(c.code)) {
      out.keep(text.substr(at, c.size), c.well_formed());
    } else if (is_white_space_control(c.code) && !out.ends_in(' ')) {
      out.add(' ');
    }
    at += c.size;
  }
  return Cleaned::rebuilt(std::move(out).take());
}

}  // namespace veltrix::rdm::pid::text
