#include "veltrix/rdm/pid/slot/slot_description.hpp"

#include "pid/described.hpp"

namespace veltrix::rdm::pid::slot {

Result<SlotDescription, ParamError> SlotDescription::decode(std::span<const std::uint8_t> data) {
  if (auto e = described::check_length(data, 2)) return *e;
  byte_io::Reader in(data);
  SlotDescription d;
  d.slot_offset = in.u16();
  d.description = text::decode_unbounded_text(in.rest());
  return d;
}

std::vector<std::uint8_t> SlotDescription::encode() const {
  std::vector<std::uint8_t> out;
  byte_io::put_u16(out, slot_offset);
  described::put_description(out, description);
  return out;
}

}  // namespace veltrix::rdm::pid::slot
