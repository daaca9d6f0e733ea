#include "veltrix/rdm/pid/text/device_text.hpp"

#include <ostream>

#include "pid/text/utf8.hpp"

namespace veltrix::rdm::pid::text {
namespace {

bool printable(std::uint8_t b) {
  return b >= 0x20 && b <= 0x7E;
}

bool end_trimmable(std::uint8_t b) {
  return b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20;
}

// The part of a device text that is shown: trailing NUL, TAB, LF, FF, CR and
// space dropped, then leading spaces.
std::span<const std::uint8_t> window(std::span<const std::uint8_t> bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && end_trimmable(bytes[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && bytes[begin] == 0x20) ++begin;
  return bytes.subspan(begin, end - begin);
}

std::string_view trim_spaces(std::string_view s) {
  const auto begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

std::string printable_only(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes)
    if (printable(b)) out += static_cast<char>(b);
  return out;
}

bool all_printable(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes)
    if (!printable(b)) return false;
  return true;
}

std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

Text decode_unbounded_text(std::span<const std::uint8_t> bytes) {
  const auto shown = window(bytes);
  if (all_printable(shown)) return {std::string(shown.begin(), shown.end()), std::nullopt};
  return {std::string(trim_spaces(printable_only(shown))),
          std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

Result<Text, ParamError> decode_label(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kLabelMax) return ParamError::too_long(kLabelMax, bytes.size());
  return decode_unbounded_text(bytes);
}

Text decode_verbatim_text(std::span<const std::uint8_t> bytes) {
  if (all_printable(bytes)) return {std::string(bytes.begin(), bytes.end()), std::nullopt};
  return {printable_only(bytes), std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

std::vector<std::uint8_t> encode_label(std::string_view text) {
  // Never split a multi-byte character that would straddle the limit.
  const auto bytes = as_bytes(text.substr(0, utf8::floor_boundary(text, kLabelMax)));
  return {bytes.begin(), bytes.end()};
}

Text Text::read_back(std::span<const std::uint8_t> bytes, std::size_t cap) {
  Text text = decode_unbounded_text(bytes);
  if (text.shown.size() > cap) {
    text.shown.resize(cap);
    text.shown.resize(text.shown.find_last_not_of(' ') + 1);  // npos + 1 == 0
    if (!text.raw) text.raw.emplace(bytes.begin(), bytes.end());
  }
  return text;
}

Text Text::read_back(std::string_view stored, std::size_t cap) {
  return read_back(as_bytes(stored), cap);
}

std::size_t Text::dropped() const {
  if (!raw) return 0;
  std::size_t count = 0;
  for (std::uint8_t b : window(*raw))
    if (!printable(b)) ++count;
  return count;
}

std::optional<std::string> Text::raw_hex() const {
  if (!raw) return std::nullopt;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(raw->size() * 3);
  for (std::uint8_t b : *raw) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const Text& text) {
  return out << text.shown;
}

}  // namespace veltrix::rdm::pid::text
