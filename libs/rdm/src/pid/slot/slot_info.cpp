#include "veltrix/rdm/pid/slot/slot_info.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::slot {
namespace {

std::optional<ParamError> check_records(std::size_t size, std::size_t record) {
  if (size % record == 0) return std::nullopt;
  return ParamError::wrong_length(size + (record - size % record), size);
}

}  // namespace

Result<std::vector<SlotInfo>, ParamError> decode_slot_info(std::span<const std::uint8_t> data) {
  if (auto e = check_records(data.size(), 5)) return *e;
  std::vector<SlotInfo> slots;
  slots.reserve(data.size() / 5);
  byte_io::Reader in(data);
  while (in.remaining() >= 5) {
    SlotInfo s;
    s.slot_offset = in.u16();
    s.slot_type = in.u8();
    s.slot_label_id = SlotId{in.u16()};
    slots.push_back(s);
  }
  return slots;
}

std::vector<std::uint8_t> encode_slot_info(const std::vector<SlotInfo>& slots) {
  using namespace byte_io;
  std::vector<std::uint8_t> out;
  out.reserve(slots.size() * 5);
  for (const auto& s : slots) {
    put_u16(out, s.slot_offset);
    put_u8(out, s.slot_type);
    put_u16(out, s.slot_label_id.value);
  }
  return out;
}

Result<std::vector<DefaultSlotValue>, ParamError> decode_default_slot_values(
    std::span<const std::uint8_t> data) {
  if (auto e = check_records(data.size(), 3)) return *e;
  std::vector<DefaultSlotValue> slots;
  slots.reserve(data.size() / 3);
  byte_io::Reader in(data);
  while (in.remaining() >= 3) {
    DefaultSlotValue s;
    s.slot_offset = in.u16();
    s.default_value = in.u8();
    slots.push_back(s);
  }
  return slots;
}

std::vector<std::uint8_t> encode_default_slot_values(const std::vector<DefaultSlotValue>& slots) {
  using namespace byte_io;
  std::vector<std::uint8_t> out;
  out.reserve(slots.size() * 3);
  for (const auto& s : slots) {
    put_u16(out, s.slot_offset);
    put_u8(out, s.default_value);
  }
  return out;
}

}  // namespace veltrix::rdm::pid::slot
