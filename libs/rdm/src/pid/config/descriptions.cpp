/*
 * Decodes and encodes the configuration records that consist of a fixed head and a trailing device
 * text. Each decode() first checks the length, then reads the head fields in wire order through a
 * Reader and takes whatever is left as the text. Each encode() writes the same fields in the same
 * order, so the two halves of a pair must be changed together. The number passed to check_length()
 * must equal the bytes the head reads consume.
 */
#include "veltrix/rdm/pid/config/descriptions.hpp"

#include "pid/described.hpp"

namespace veltrix::rdm::pid::config {

using namespace byte_io;

// With a 2-byte head, the data 00 05 41 42 gives reason code 5 and the text bytes 41 42. Exactly 2
// bytes is valid too and leaves the text with no bytes.
Result<NackDescription, ParamError> NackDescription::decode(Data data) {
  if (auto e = described::check_length(data, 2)) return *e;
  Reader in(data);
  NackDescription d;
  d.reason_code = in.u16();
  // Must follow the head reads, because rest() hands over everything unread and moves the reader
  // to the end.
  d.description = text::decode_unbounded_text(in.rest());
  return d;
}

Bytes NackDescription::encode() const {
  Bytes out;
  put_u16(out, reason_code);
  // Writes the original bytes when the decoder kept them, so text that could not be shown in full
  // still goes back out as it arrived.
  described::put_description(out, description);
  return out;
}

Result<SelfTestDescription, ParamError> SelfTestDescription::decode(Data data) {
  if (auto e = described::check_length(data, 1)) return *e;
  Reader in(data);
  SelfTestDescription d;
  d.number = in.u8();
  d.description = text::decode_unbounded_text(in.rest());
  return d;
}

Bytes SelfTestDescription::encode() const {
  Bytes out;
  put_u8(out, number);
  described::put_description(out, description);
  return out;
}

Result<PersonalityDescription, ParamError> PersonalityDescription::decode(Data data) {
  if (auto e = described::check_length(data, 3)) return *e;
  Reader in(data);
  PersonalityDescription d;
  d.number = in.u8();
  d.footprint = in.u16();
  d.description = text::decode_unbounded_text(in.rest());
  return d;
}

Bytes PersonalityDescription::encode() const {
  Bytes out;
  put_u8(out, number);
  put_u16(out, footprint);
  described::put_description(out, description);
  return out;
}

// The head is 10 bytes: 2 for the parameter ID and 4 each for the value and the highest value.
Result<EnumLabel, ParamError> EnumLabel::decode(Data data) {
  if (auto e = described::check_length(data, 10)) return *e;
  Reader in(data);
  EnumLabel d;
  d.pid = in.u16();
  d.value = in.u32();
  d.max_value = in.u32();
  d.label = text::decode_unbounded_text(in.rest());
  return d;
}

Bytes EnumLabel::encode() const {
  Bytes out;
  put_u16(out, pid);
  put_u32(out, value);
  put_u32(out, max_value);
  described::put_description(out, label);
  return out;
}

// The request carries only the ID and the value being asked about, 2 + 4 = 6 bytes, without the
// maximum and label found in the full record.
Bytes EnumLabel::encode_request(std::uint16_t pid, std::uint32_t value) {
  Bytes out;
  out.reserve(6);
  put_u16(out, pid);
  put_u32(out, value);
  return out;
}

// The 20-byte head is the 2-byte ID, six single bytes and three 4-byte limits: 2 + 6 + 12.
Result<ParameterDescription, ParamError> ParameterDescription::decode(Data data) {
  if (auto e = described::check_length(data, 20)) return *e;
  Reader in(data);
  ParameterDescription d;
  d.pid = in.u16();
  d.pdl_size = in.u8();
  // Kept as the raw byte with no range check, so an unfamiliar type doesn't make the record fail.
  d.data_type = DataType{in.u8()};
  d.command_class = in.u8();
  d.type = in.u8();
  d.unit = in.u8();
  d.prefix = in.u8();
  d.min_value = in.u32();
  d.max_value = in.u32();
  d.default_value = in.u32();
  d.description = text::decode_unbounded_text(in.rest());
  return d;
}

Bytes ParameterDescription::encode() const {
  Bytes out;
  out.reserve(20 + text::kLabelMax);
  put_u16(out, pid);
  put_u8(out, pdl_size);
  put_u8(out, data_type.value);
  put_u8(out, command_class);
  put_u8(out, type);
  put_u8(out, unit);
  put_u8(out, prefix);
  put_u32(out, min_value);
  put_u32(out, max_value);
  put_u32(out, default_value);
  described::put_description(out, description);
  return out;
}

}  // namespace veltrix::rdm::pid::config
