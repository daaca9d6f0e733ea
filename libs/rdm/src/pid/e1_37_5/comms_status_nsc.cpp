/*
 * Converts the DMX512 reception counters between a fixed 19-byte message and a struct of optional
 * fields, and describes that struct to the JSON layer. The first byte is a bitmap telling which
 * fields count, yet each field keeps its place on the wire even when its bit is clear. Decoding
 * therefore uses constant offsets and consults the bitmap for presence. Encoding builds the bitmap
 * while it writes the fields, so its order of writes fixes the bit numbers too.
 */
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"

#include <cstddef>  // record.hpp uses std::max_align_t

#include "pid/byte_io.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

namespace io = byte_io;

namespace {

bool has(std::uint8_t mask, int bit) {
  return ((mask >> bit) & 1) != 0;
}

// Presence comes from the mask alone. A field whose bit is set is returned even if its bytes are
// all ones, and one whose bit is clear is dropped whatever its bytes hold.
std::optional<std::uint32_t> u32_if(std::span<const std::uint8_t> data, std::uint8_t mask, int bit,
                                    std::size_t at) {
  if (!has(mask, bit)) return std::nullopt;
  return io::u32_at(data, at);
}

std::optional<std::uint16_t> u16_if(std::span<const std::uint8_t> data, std::uint8_t mask, int bit,
                                    std::size_t at) {
  if (!has(mask, bit)) return std::nullopt;
  return io::u16_at(data, at);
}

}  // namespace

Result<CommsStatusNsc, ParamError> CommsStatusNsc::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  const std::uint8_t mask = data[0];
  // Each call pairs a bit with an offset. The offsets grow by four or two with the field sizes: 1,
  // 5, 9, 11, 13, 15, the last field ending at byte 18.
  return CommsStatusNsc{u32_if(data, mask, 0, 1),  u32_if(data, mask, 1, 5),
                        u16_if(data, mask, 2, 9),  u16_if(data, mask, 3, 11),
                        u16_if(data, mask, 4, 13), u32_if(data, mask, 5, 15)};
}

std::vector<std::uint8_t> CommsStatusNsc::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  std::uint8_t mask = 0;
  int bit = 0;
  // Advances the bit for absent fields as well, so later fields keep their numbers. With just
  // packet_count and error_count present, bits 1 and 5 are set and the mask ends as 0x22.
  auto mark = [&](bool present) {
    if (present) mask = static_cast<std::uint8_t>(mask | (1u << bit));
    ++bit;
  };
  // Holds the place of byte 0, because the mask is not known until the last field has been
  // written.
  io::put_u8(out, 0);  // the mask, filled in below
  auto put32 = [&](const std::optional<std::uint32_t>& v) {
    io::put_u32(out, v.value_or(0xFFFFFFFF));
    mark(v.has_value());
  };
  auto put16 = [&](const std::optional<std::uint16_t>& v) {
    io::put_u16(out, v.value_or(0xFFFF));
    mark(v.has_value());
  };
  // These six calls must stay in the order of bits 0 to 5 used by decode.
  put32(checksum);
  put32(packet_count);
  put16(recent_slot_count);
  put16(min_slot_count);
  put16(max_slot_count);
  put32(error_count);
  out[0] = mask;
  return out;
}

// Tests presence, not value: a checksum of 0 that was reported still makes this true.
bool CommsStatusNsc::any() const {
  return checksum || packet_count || recent_slot_count || min_slot_count || max_slot_count ||
         error_count;
}

const ::veltrix::json::Codec& json_codec(const CommsStatusNsc*) {
  using R = CommsStatusNsc;
  static const auto record =
      ::veltrix::json::Record<R>(
          "CommsStatusNsc",
          "The responder's view of the DMX512 data stream (§4.9): how many NULL\n"
          "START Code packets it has seen, how long they are, and how many were\n"
          "broken. COMMS_STATUS counts *RDM* frames; this counts the show data,\n"
          "which is what a fixture that \"flickers\" or \"doesn't respond to the\n"
          "console\" is actually listening to.\n"
          "\n"
          "Every field is optional because §4.9 lets a responder implement any\n"
          "subset — the leading bitmap says which — and an unsupported field is\n"
          "transmitted as all-ones and ignored. Counters saturate at 0xFFFFFFFE.")
          .field("checksum", &R::checksum,
                 "Sum of the slots of the most recent packet. A device that has seen\n"
                 "none reports 0.")
          .field("packet_count", &R::packet_count,
                 "Packets with at least a valid BREAK, MAB and START Code.")
          .field("recent_slot_count", &R::recent_slot_count,
                 "Slot count of the most recent packet, START Code included.")
          .field("min_slot_count", &R::min_slot_count)
          .field("max_slot_count", &R::max_slot_count)
          .field("error_count", &R::error_count,
                 "Packets with a framing error or a BREAK outside DMX512's limits.");
  return record;
}

}  // namespace veltrix::rdm::pid::e1_37_5
