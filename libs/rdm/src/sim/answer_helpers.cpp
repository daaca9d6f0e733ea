#include "veltrix/rdm/sim/answer_helpers.hpp"

#include "sim/wire.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

Result<std::vector<std::uint8_t>, NackReason> custom_define(
    const std::map<std::uint8_t, std::string>& table, std::span<const std::uint8_t> data) {
  if (data.size() != 1) return nack(NR_FORMAT_ERROR);
  const std::uint8_t code = data[0];
  const auto it = table.find(code);
  if (code < 0x80 || it == table.end()) return nack(NR_DATA_OUT_OF_RANGE);
  return numbered_text(code, it->second);
}

Result<std::string, NackReason> tag_arg(std::span<const std::uint8_t> data) {
  if (data.size() > 32) return nack(NR_FORMAT_ERROR);
  std::size_t end = 0;
  while (end < data.size() && data[end] != 0) ++end;
  return lossy_utf8(data.first(end));
}

Result<std::vector<std::uint8_t>, NackReason> url_bytes(const std::optional<std::string>& url) {
  if (!url) return nack(NR_UNKNOWN_PID);
  std::vector<std::uint8_t> out(url->begin(), url->end());
  out.push_back(0);
  return out;
}

std::string lossy_utf8(std::span<const std::uint8_t> b) {
  static constexpr const char* kReplacement = "\xEF\xBF\xBD";
  std::string out;
  std::size_t i = 0;
  while (i < b.size()) {
    const std::uint8_t c = b[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Expected length and the allowed range of the second byte (Unicode
    // Table 3-7), so that overlong forms and surrogates count as invalid.
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t got = 1;
    while (got < len && i + got < b.size()) {
      const std::uint8_t n = b[i + got];
      const bool ok = got == 1 ? (n >= lo && n <= hi) : (n >= 0x80 && n <= 0xBF);
      if (!ok) break;
      ++got;
    }
    if (got == len) {
      out.append(reinterpret_cast<const char*>(b.data() + i), len);
    } else {
      out += kReplacement;  // one replacement per maximal invalid prefix
    }
    i += got;
  }
  return out;
}

}  // namespace veltrix::rdm::sim
