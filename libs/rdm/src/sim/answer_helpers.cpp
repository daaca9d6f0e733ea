/*
 * Helpers for a simulated unit's answers: they check request data or format a reply, and return a
 * NACK reason when the request cannot be met.
 */
#include "veltrix/rdm/sim/answer_helpers.hpp"

#include "veltrix/core/utf8.hpp"
#include "sim/wire.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

Result<std::vector<std::uint8_t>, NackReason> custom_define(
    const std::map<std::uint8_t, std::string>& table, std::span<const std::uint8_t> data) {
  if (data.size() != 1) return nack(NR_FORMAT_ERROR);
  const std::uint8_t code = data[0];
  const auto it = table.find(code);
  // Codes below 0x80 are refused even when the table holds them.
  if (code < 0x80 || it == table.end()) return nack(NR_DATA_OUT_OF_RANGE);
  return numbered_text(code, it->second);
}

Result<std::string, NackReason> tag_arg(std::span<const std::uint8_t> data) {
  if (data.size() > 32) return nack(NR_FORMAT_ERROR);
  std::size_t end = 0;
  while (end < data.size() && data[end] != 0) ++end;
  // The text ends at the first zero byte, or with the data when it has none.
  return core::utf8::to_valid(data.first(end));
}

Result<std::vector<std::uint8_t>, NackReason> url_bytes(const std::optional<std::string>& url) {
  if (!url) return nack(NR_UNKNOWN_PID);
  std::vector<std::uint8_t> out(url->begin(), url->end());
  // A present but empty URL therefore gives one zero byte, not a NACK.
  out.push_back(0);
  return out;
}

}  // namespace veltrix::rdm::sim
