/*
 * Converts a poll reply between its fields and the fixed byte layout of the datagram, and
 * interprets the port bytes as a list of output ports. Encoding appends fields strictly in wire
 * order, so each field's position depends on all those before it, while decoding reads the same
 * fields by absolute offset; a change to one side has to be matched on the other. The output list
 * is worked out afresh from the reply's own arrays on each call, so it follows whatever those
 * hold.
 */
#include <algorithm>

#include "veltrix/artnet/packet.hpp"
#include "wire_io.hpp"

namespace veltrix::artnet {

using namespace wire_io;

namespace {

// The text ends at the first zero byte, and a field without one is read at its full width.
Text text_field(ByteView d, std::size_t at, std::size_t width) {
  const ByteView field = d.subspan(at, width);
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return rdm::pid::text::decode_unbounded_text(field.first(static_cast<std::size_t>(end - field.begin())));
}

Quad quad(ByteView d, std::size_t at) { return {d[at], d[at + 1], d[at + 2], d[at + 3]}; }

void put(Bytes& out, const Quad& q) { out.insert(out.end(), q.begin(), q.end()); }

}  // namespace

void put_fixed_text(Bytes& out, const Text& text, std::size_t width) {
  // With a width of 0, the unsigned width - 1 below would wrap to a huge number.
  if (width == 0) return;
  ByteView bytes = text.raw ? ByteView(*text.raw)
                            : ByteView(reinterpret_cast<const std::uint8_t*>(text.shown.data()),
                                       text.shown.size());
  // At least one zero ends the field. At width 18, a 20-byte name is cut to 17 bytes and one zero,
  // and a 5-byte name gets 13 zeros.
  bytes = bytes.first(std::min(bytes.size(), width - 1));
  out.insert(out.end(), bytes.begin(), bytes.end());
  put_zeros(out, width - bytes.size());
}

Bytes ArtPollReply::encode() const {
  Bytes out = header(opcode::kPollReply, kSize);
  put(out, ip);
  // The port and esta_man go low byte first, unlike the other 16-bit fields.
  put_le16(out, port);
  put_be16(out, vers_info);
  out.push_back(net_switch);
  out.push_back(sub_switch);
  put_be16(out, oem);
  out.push_back(ubea_version);
  out.push_back(status1);
  put_le16(out, esta_man);
  put_fixed_text(out, short_name, 18);
  put_fixed_text(out, long_name, 64);
  put_fixed_text(out, node_report, 64);
  put_be16(out, num_ports);
  put(out, port_types);
  put(out, good_input);
  put(out, good_output_a);
  put(out, sw_in);
  put(out, sw_out);
  out.push_back(acn_priority);
  out.push_back(sw_macro);
  out.push_back(sw_remote);
  put_zeros(out, 3);
  out.push_back(style);
  out.insert(out.end(), mac.begin(), mac.end());
  // Absent optional fields are written as zeros to keep later offsets in place, so after a round
  // trip they come back as present and zero.
  put(out, bind_ip.value_or(Quad{}));
  out.push_back(bind_index.value_or(0));
  out.push_back(status2.value_or(0));
  put(out, good_output_b.value_or(Quad{}));
  out.push_back(status3.value_or(0));
  const auto uid = default_resp_uid.value_or(rdm::Uid{}).to_bytes();
  out.insert(out.end(), uid.begin(), uid.end());
  put_be16(out, user.value_or(0));
  put_be16(out, refresh_rate.value_or(0));
  out.push_back(background_queue_policy.value_or(0));
  // The subtraction is unsigned, so the fields above must not add up to more than kSize.
  put_zeros(out, kSize - out.size());
  return out;
}

// Offsets count from the start of the datagram, header included. Nothing up to the end of the MAC
// is checked here, so `d` must hold at least 207 bytes.
ArtPollReply ArtPollReply::decode_body(ByteView d) {
  ArtPollReply r;
  r.ip = quad(d, 10);
  r.port = le16(d, 14);
  r.vers_info = be16(d, 16);
  r.net_switch = d[18];
  r.sub_switch = d[19];
  r.oem = be16(d, 20);
  r.ubea_version = d[22];
  r.status1 = d[23];
  r.esta_man = le16(d, 24);
  r.short_name = text_field(d, 26, 18);
  r.long_name = text_field(d, 44, 64);
  r.node_report = text_field(d, 108, 64);
  r.num_ports = be16(d, 172);
  r.port_types = quad(d, 174);
  r.good_input = quad(d, 178);
  r.good_output_a = quad(d, 182);
  r.sw_in = quad(d, 186);
  r.sw_out = quad(d, 190);
  r.acn_priority = d[194];
  r.sw_macro = d[195];
  r.sw_remote = d[196];
  // Bytes 197 to 199 are skipped: encode fills them with zeros.
  r.style = d[200];
  std::copy_n(d.begin() + 201, 6, r.mac.begin());
  // Each optional field is there when the datagram reaches its last byte.
  const std::size_t n = d.size();
  // A datagram of 212 bytes gives bind_ip and bind_index and leaves the later fields empty, which
  // keeps absent apart from zero.
  if (n >= 211) r.bind_ip = quad(d, 207);
  if (n >= 212) r.bind_index = d[211];
  if (n >= 213) r.status2 = d[212];
  if (n >= 217) r.good_output_b = quad(d, 213);
  if (n >= 218) r.status3 = d[217];
  if (n >= 224) r.default_resp_uid = rdm::Uid::from_bytes(d.subspan(218).first<rdm::Uid::kWireSize>());
  if (n >= 226) r.user = be16(d, 224);
  if (n >= 228) r.refresh_rate = be16(d, 226);
  if (n >= 229) r.background_queue_policy = d[228];
  return r;
}

std::vector<OutputPort> ArtPollReply::outputs() const {
  std::vector<OutputPort> ports;
  for (std::uint8_t k = 0; k < 4; ++k) {
    if (!(port_types[k] & 0x80)) continue;
    const std::uint8_t good = good_output_a[k];
    OutputPort p;
    p.outputting = good & 0x80;
    p.merging = good & 0x08;
    p.merge_ltp = good & 0x02;
    p.sacn = good & 0x01;
    // For example, sub_switch 0x03 and sw_out 0x05 give the low byte 0x35.
    p.port_address = address_from(net_switch, static_cast<std::uint8_t>(((sub_switch & 0x0F) << 4) |
                                                                        (sw_out[k] & 0x0F)));
    // Both bits are set when the feature is off, hence the negation.
    if (good_output_b) {
      p.rdm = !((*good_output_b)[k] & 0x80);
      p.discovering = !((*good_output_b)[k] & 0x20);
    }
    p.index = k;
    p.protocol = port_types[k] & 0x3F;
    ports.push_back(p);
  }
  return ports;
}

}  // namespace veltrix::artnet
