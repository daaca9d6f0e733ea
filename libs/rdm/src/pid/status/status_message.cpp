#include "veltrix/rdm/pid/status/status_message.hpp"

#include <cstdio>

#include "pid/byte_io.hpp"
#include "veltrix/rdm/pid/slot/slot_id.hpp"

namespace veltrix::rdm::pid::status {
namespace {

constexpr std::size_t kRecord = 9;

std::string hex4(std::uint16_t v) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
  return buf;
}

std::string slot_name(std::int16_t value) {
  const auto id = static_cast<std::uint16_t>(value);
  if (auto name = slot::SlotId{id}.name()) return std::string(*name);
  return "Slot 0x" + hex4(id);
}

}  // namespace

void StatusMessage::encode_into(std::vector<std::uint8_t>& out) const {
  using namespace byte_io;
  put_u16(out, sub_device);
  put_u8(out, status_type);
  put_u16(out, status_message_id);
  put_i16(out, data_value_1);
  put_i16(out, data_value_2);
}

std::string StatusMessage::render(std::string_view template_text) const {
  const std::int16_t values[2] = {data_value_1, data_value_2};
  std::size_t used = 0;
  std::string out;
  out.reserve(template_text.size() + 16);
  for (std::size_t i = 0; i < template_text.size(); ++i) {
    const char c = template_text[i];
    const char marker = i + 1 < template_text.size() ? template_text[i + 1] : '\0';
    if (c != '%' || used == 2 || (marker != 'L' && marker != 'x' && marker != 'd')) {
      out += c;  // the following character is read afresh
      continue;
    }
    const std::int16_t v = values[used++];
    if (marker == 'L') {
      out += slot_name(v);
    } else if (marker == 'x') {
      out += "0x" + hex4(static_cast<std::uint16_t>(v));
    } else {
      out += std::to_string(v);
    }
    ++i;
  }
  return out;
}

std::string StatusMessage::slot_label() const {
  return slot_name(data_value_1);
}

Result<std::vector<StatusMessage>, ParamError> decode_status_messages(
    std::span<const std::uint8_t> data) {
  if (data.size() % kRecord != 0) return ParamError::not_multiple(kRecord, data.size());
  std::vector<StatusMessage> messages;
  messages.reserve(data.size() / kRecord);
  byte_io::Reader in(data);
  while (in.remaining() >= kRecord) {
    StatusMessage m;
    m.sub_device = in.u16();
    m.status_type = in.u8();
    m.status_message_id = in.u16();
    m.data_value_1 = in.i16();
    m.data_value_2 = in.i16();
    messages.push_back(m);
  }
  return messages;
}

std::vector<std::uint8_t> encode_status_messages(const std::vector<StatusMessage>& messages) {
  std::vector<std::uint8_t> out;
  out.reserve(messages.size() * kRecord);
  for (const auto& m : messages) m.encode_into(out);
  return out;
}

}  // namespace veltrix::rdm::pid::status
