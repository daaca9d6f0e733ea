/*
 * Converts the enhanced self-test status between bytes and a list of entries: a 2-byte head, then
 * zero or more 6-byte entries running to the end of the data.
 */
#include "veltrix/rdm/pid/config/self_test_enhanced.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::config {
namespace {
constexpr std::size_t kHead = 2;
// One byte each for number and state, two each for flags and result code.
constexpr std::size_t kEntry = 6;
}  // namespace

Result<SelfTestEnhanced, ParamError> SelfTestEnhanced::decode(std::span<const std::uint8_t> data) {
  if (data.size() < kHead) return ParamError::too_short(kHead, data.size());
  // The size test above keeps this unsigned subtraction from wrapping. With 14 bytes, 12 remain
  // and make 2 entries; with 13, the 11 left over are rejected.
  const std::size_t rest = data.size() - kHead;
  if (rest % kEntry != 0) return ParamError::not_multiple(kEntry, rest);
  byte_io::Reader in(data);
  SelfTestEnhanced s;
  s.result_label_pid = in.u16();
  s.entries.reserve(rest / kEntry);
  while (in.remaining() >= kEntry) {
    SelfTestEntry e;
    e.number = in.u8();
    e.state = in.u8();
    e.flags = in.u16();
    e.result_code = in.u16();
    s.entries.push_back(e);
  }
  return s;
}

std::vector<std::uint8_t> SelfTestEnhanced::encode() const {
  using namespace byte_io;
  std::vector<std::uint8_t> out;
  out.reserve(kHead + entries.size() * kEntry);
  put_u16(out, result_label_pid);
  for (const auto& e : entries) {
    put_u8(out, e.number);
    put_u8(out, e.state);
    put_u16(out, e.flags);
    put_u16(out, e.result_code);
  }
  return out;
}

// Returns a copy of the first entry that carries the all-tests number, or nullopt if there is
// none.
std::optional<SelfTestEntry> SelfTestEnhanced::all() const {
  for (const auto& e : entries)
    if (e.number == SelfTestEntry::kAllTests) return e;
  return std::nullopt;
}

}  // namespace veltrix::rdm::pid::config
