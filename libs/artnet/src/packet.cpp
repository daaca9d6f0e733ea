/*
 * Turns Art-Net datagrams into typed packets and back. Packet::decode is the way in: it checks the
 * identifier, reads the opcode and compares the size with that packet's minimum before calling its
 * decode_body. The decode_body functions index fixed offsets on the strength of that check, so a
 * caller that skips Packet::decode must make it itself. Encoders mostly start from header() and
 * append fields in wire order, so the order of the calls is the layout; ArtDmx::encode_into writes
 * by offset instead.
 */
#include "veltrix/artnet/packet.hpp"

#include <algorithm>
#include <cstring>

#include "wire_io.hpp"

namespace veltrix::artnet {

using namespace wire_io;

namespace {
// The closing zero is part of the identifier: all eight bytes are written and compared.
constexpr char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};

void put_prot_ver(Bytes& out, std::uint16_t prot_ver) { put_be16(out, prot_ver); }

// The ToD packets share one tail: 21 Net | 22 command | 23 low byte.
void put_net_command_low(Bytes& out, rdm::PortAddress a, std::uint8_t command) {
  // Nothing here sets the offsets: the caller must have appended exactly 21 bytes before this
  // call.
  out.push_back(net_of(a));
  out.push_back(command);
  out.push_back(low_of(a));
}
}  // namespace

// `length` only reserves memory. The result is 10 bytes long, and the encoder must append the rest
// itself. The opcode goes low byte first, unlike the fields written with put_be16.
Bytes header(std::uint16_t op, std::size_t length) {
  Bytes out;
  out.reserve(length);
  out.insert(out.end(), std::begin(kId), std::end(kId));
  put_le16(out, op);
  return out;
}

// ---- ArtPoll

Bytes ArtPoll::encode() const {
  Bytes out = header(opcode::kPoll, 22);
  put_prot_ver(out, prot_ver);
  out.push_back(flags);
  out.push_back(diag_priority);
  put_be16(out, target_port_address_top);
  put_be16(out, target_port_address_bottom);
  put_be16(out, esta_man);
  put_be16(out, oem);
  return out;
}

ArtPoll ArtPoll::decode_body(ByteView d) {
  // Bytes from 14 on may be missing: they read as zero, and a two-byte field
  // with only its first byte takes that byte as its high byte.
  auto byte = [&](std::size_t at) -> std::uint8_t { return at < d.size() ? d[at] : 0; };
  // A 15-byte packet whose last byte is 0x12 gives 0x1200 for the field at 14 and zero for the
  // later ones.
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>((byte(at) << 8) | byte(at + 1));
  };
  ArtPoll p;
  p.prot_ver = be16(d, 10);
  p.flags = d[12];
  p.diag_priority = d[13];
  p.target_port_address_top = u16(14);
  p.target_port_address_bottom = u16(16);
  p.esta_man = u16(18);
  p.oem = u16(20);
  return p;
}

// ---- ArtDmx

Result<ArtDmx, EncodeError> ArtDmx::create(rdm::PortAddress address, ByteView levels) {
  if (levels.empty() || levels.size() > kMaxSlots) return EncodeError::dmx_length(levels.size());
  ArtDmx dmx;
  dmx.port_address = address;
  dmx.data.reserve(levels.size() + 1);
  dmx.data.assign(levels.begin(), levels.end());
  // Keeps the slot count even: 3 levels become 4 data bytes, the last one zero. The extra byte
  // reserved above spares a second allocation for it.
  if (dmx.data.size() % 2) dmx.data.push_back(0);
  return dmx;
}

Bytes ArtDmx::encode() const {
  // Data set without create may be longer than a frame holds; the surplus is cut, and the length
  // field tells the cut size.
  const std::size_t n = std::min(data.size(), kMaxSlots);
  Bytes out = header(opcode::kDmx, kMinSize + n);
  put_prot_ver(out, prot_ver);
  out.push_back(sequence);
  out.push_back(physical);
  out.push_back(low_of(port_address));
  out.push_back(net_of(port_address));
  put_be16(out, static_cast<std::uint16_t>(n));
  out.insert(out.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  return out;
}

// Builds the same frame as create followed by encode with default fields, but in the caller's
// buffer, so that its capacity can be reused from frame to frame. `out` is untouched when the
// length is refused. `levels` must not point into `out`, because the resize may move its bytes.
Status<EncodeError> ArtDmx::encode_into(Bytes& out, rdm::PortAddress address, ByteView levels) {
  if (levels.empty() || levels.size() > kMaxSlots) return EncodeError::dmx_length(levels.size());
  const std::size_t n = levels.size() + levels.size() % 2;
  out.resize(kMinSize + n);
  std::uint8_t* at = out.data();
  std::memcpy(at, kId, sizeof kId);
  at[8] = static_cast<std::uint8_t>(opcode::kDmx);
  at[9] = static_cast<std::uint8_t>(opcode::kDmx >> 8);
  at[10] = static_cast<std::uint8_t>(kProtVer >> 8);
  at[11] = static_cast<std::uint8_t>(kProtVer);
  at[12] = 0;  // sequence
  at[13] = 0;  // physical
  at[14] = low_of(address);
  at[15] = net_of(address);
  at[16] = static_cast<std::uint8_t>(n >> 8);
  at[17] = static_cast<std::uint8_t>(n);
  std::memcpy(at + kMinSize, levels.data(), levels.size());
  // A reused buffer may still hold a level of the previous frame here, since resize does not clear
  // existing bytes.
  if (n != levels.size()) at[kMinSize + levels.size()] = 0;
  return Unit{};
}

ArtDmx ArtDmx::decode_body(ByteView d) {
  ArtDmx dmx;
  dmx.prot_ver = be16(d, 10);
  dmx.sequence = d[12];
  dmx.physical = d[13];
  dmx.port_address = address_from(d[15], d[14]);
  // The smallest of the declared length, the slot limit and the bytes present: a packet that
  // declares 512 but carries 100 yields 100 levels. The subtraction is unsigned and relies on the
  // minimum size checked before.
  const std::size_t n = std::min<std::size_t>({be16(d, 16), kMaxSlots, d.size() - kMinSize});
  dmx.data.assign(d.begin() + kMinSize, d.begin() + static_cast<std::ptrdiff_t>(kMinSize + n));
  return dmx;
}

// ---- ArtTodRequest

Result<Bytes, EncodeError> ArtTodRequest::encode() const {
  if (addresses.size() > kMaxAddresses) return EncodeError::too_many_addresses(addresses.size());
  // The packet has one Net byte for the whole list, so addresses of different nets cannot share a
  // request. An empty list goes out with Net 0 and count 0.
  const std::uint8_t net = addresses.empty() ? 0 : net_of(addresses.front());
  for (const auto a : addresses) {
    if (net_of(a) != net) return EncodeError::mixed_nets();
  }
  Bytes out = header(opcode::kTodRequest, 56);
  put_prot_ver(out, prot_ver);
  put_zeros(out, 2 + 7);  // filler, spare
  out.push_back(net);
  out.push_back(0);  // TodFull
  out.push_back(static_cast<std::uint8_t>(addresses.size()));
  for (const auto a : addresses) out.push_back(low_of(a));
  // Unused address places are zeroed, so the datagram has the same length whatever the count.
  put_zeros(out, kMaxAddresses - addresses.size());
  return out;
}

Result<ArtTodRequest, DecodeError> ArtTodRequest::decode_body(ByteView d) {
  // A count above the limit is lowered to it, while a count that the bytes present do not cover is
  // refused. The zero padding after the counted addresses may be absent.
  const std::size_t count = std::min<std::size_t>(d[23], kMaxAddresses);
  if (d.size() < kMinSize + count) {
    return DecodeError::malformed(opcode::kTodRequest, "AddCount runs past the packet");
  }
  ArtTodRequest r;
  r.prot_ver = be16(d, 10);
  for (std::size_t i = 0; i < count; ++i) r.addresses.push_back(address_from(d[21], d[24 + i]));
  return r;
}

// ---- ArtTodData

Result<Bytes, EncodeError> ArtTodData::encode() const {
  if (uids.size() > kMaxUids) return EncodeError::too_many_uids(uids.size());
  Bytes out = header(opcode::kTodData, kMinSize + rdm::Uid::kWireSize * uids.size());
  put_prot_ver(out, prot_ver);
  out.push_back(rdm_ver);
  out.push_back(port);
  put_zeros(out, 6);
  out.push_back(bind_index);
  put_net_command_low(out, port_address, static_cast<std::uint8_t>(command_response));
  // The total and the block number come from the caller and are not derived from `uids`, which may
  // be just one block of a longer table.
  put_be16(out, uid_total);
  out.push_back(block_count);
  out.push_back(static_cast<std::uint8_t>(uids.size()));
  for (const auto& uid : uids) {
    const auto b = uid.to_bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

Result<ArtTodData, DecodeError> ArtTodData::decode_body(ByteView d) {
  const std::size_t count = d[27];
  // The UIDs start at byte 28 and take 6 bytes each, so a count of 3 needs at least 46 bytes.
  if (d.size() < kMinSize + rdm::Uid::kWireSize * count) {
    return DecodeError::malformed(opcode::kTodData, "UidCount runs past the packet");
  }
  ArtTodData t;
  t.prot_ver = be16(d, 10);
  t.rdm_ver = d[12];
  t.port = d[13];
  t.bind_index = d[20];
  t.port_address = address_from(d[21], d[23]);
  t.command_response = static_cast<TodResponse>(d[22]);
  t.uid_total = be16(d, 24);
  t.block_count = d[26];
  t.uids.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    t.uids.push_back(rdm::Uid::from_bytes(
        d.subspan(kMinSize + rdm::Uid::kWireSize * i).first<rdm::Uid::kWireSize>()));
  }
  return t;
}

// ---- ArtTodControl

Bytes ArtTodControl::encode() const {
  Bytes out = header(opcode::kTodControl, kMinSize);
  put_prot_ver(out, prot_ver);
  put_zeros(out, 2 + 7);
  put_net_command_low(out, port_address, static_cast<std::uint8_t>(command));
  return out;
}

ArtTodControl ArtTodControl::decode_body(ByteView d) {
  ArtTodControl c;
  c.prot_ver = be16(d, 10);
  c.command = static_cast<TodCommand>(d[22]);
  c.port_address = address_from(d[21], d[23]);
  return c;
}

// ---- ArtRdm

Bytes ArtRdm::rdm_packet() const {
  // `data` may come with or without the RDM start code; the result has it in front either way.
  // Data 01 18 becomes CC 01 18, and empty data becomes the single byte CC.
  if (!data.empty() && data.front() == 0xCC) return data;
  Bytes out;
  out.reserve(data.size() + 1);
  out.push_back(0xCC);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes ArtRdm::encode() const {
  Bytes out = header(opcode::kRdm, kMinSize + data.size());
  put_prot_ver(out, prot_ver);
  out.push_back(rdm_ver);
  put_zeros(out, 1 + 5);  // filler, spare
  out.push_back(fifo_avail);
  out.push_back(fifo_max);
  put_net_command_low(out, port_address, command);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

ArtRdm ArtRdm::decode_body(ByteView d) {
  ArtRdm r;
  r.prot_ver = be16(d, 10);
  r.rdm_ver = d[12];
  r.fifo_avail = d[19];
  r.fifo_max = d[20];
  r.command = d[22];
  r.port_address = address_from(d[21], d[23]);
  // Everything after the fixed fields is RDM data. No length is checked here, and a packet of the
  // minimum size gives empty data.
  r.data.assign(d.begin() + kMinSize, d.end());
  return r;
}

// ---- ArtRdmSub

Result<ArtRdmSub, DecodeError> ArtRdmSub::decode_body(ByteView d) {
  ArtRdmSub s;
  s.prot_ver = be16(d, 10);
  s.rdm_ver = d[12];
  s.uid = rdm::Uid::from_bytes(d.subspan(14).first<rdm::Uid::kWireSize>());
  s.command_class = d[21];
  s.parameter_id = be16(d, 22);
  s.sub_device = be16(d, 24);
  s.sub_count = be16(d, 26);
  if (s.sub_count == 0) return DecodeError::malformed(opcode::kRdmSub, "SubCount is zero");
  std::size_t words = 0;
  // The command class decides whether values follow: a GET request and a SET response carry none,
  // the other two carry one 16-bit value for each sub-device counted.
  switch (s.command_class) {
    case 0x20:  // GET_COMMAND
    case 0x31:  // SET_COMMAND_RESPONSE
      break;
    case 0x21:  // GET_COMMAND_RESPONSE
    case 0x30:  // SET_COMMAND
      words = s.sub_count;
      if (d.size() < kMinSize + 2 * words) {
        return DecodeError::malformed(opcode::kRdmSub, "SubCount runs past the packet");
      }
      break;
    default:
      // With an unknown class SubCount is not relied on: the whole words present are taken, so 5
      // trailing bytes give 2 words and the odd byte is dropped.
      words = (d.size() - kMinSize) / 2;
  }
  s.words.reserve(words);
  for (std::size_t i = 0; i < words; ++i) s.words.push_back(be16(d, kMinSize + 2 * i));
  return s;
}

// ---- Packet

Result<Packet, DecodeError> Packet::decode(ByteView d) {
  // The size is tested first so that the comparison and the opcode read stay inside the datagram.
  if (d.size() < kHeaderSize || std::memcmp(d.data(), kId, sizeof kId) != 0) {
    return DecodeError::not_artnet();
  }
  const std::uint16_t op = le16(d, 8);
  std::size_t minimum = 0;
  switch (op) {
    case opcode::kPoll: minimum = ArtPoll::kMinSize; break;
    case opcode::kPollReply: minimum = ArtPollReply::kMinSize; break;
    case opcode::kDmx: minimum = ArtDmx::kMinSize; break;
    case opcode::kTodRequest: minimum = ArtTodRequest::kMinSize; break;
    case opcode::kTodData: minimum = ArtTodData::kMinSize; break;
    case opcode::kTodControl: minimum = ArtTodControl::kMinSize; break;
    case opcode::kRdm: minimum = ArtRdm::kMinSize; break;
    case opcode::kRdmSub: minimum = ArtRdmSub::kMinSize; break;
    // An opcode not handled here is no error: it is passed on by number, without its body and
    // without a size check.
    default: return Packet{OtherPacket{op}};
  }
  if (d.size() < minimum) return DecodeError::too_short(op, d.size(), minimum);
  // Lifts the result of a decoder that can fail into a Packet result, passing its error through
  // unchanged.
  auto wrap = [](auto result) -> Result<Packet, DecodeError> {
    if (!result) return result.error();
    return Packet{std::move(*result)};
  };
  switch (op) {
    case opcode::kPoll: return Packet{ArtPoll::decode_body(d)};
    case opcode::kPollReply: return Packet{ArtPollReply::decode_body(d)};
    case opcode::kDmx: return Packet{ArtDmx::decode_body(d)};
    case opcode::kTodRequest: return wrap(ArtTodRequest::decode_body(d));
    case opcode::kTodData: return wrap(ArtTodData::decode_body(d));
    case opcode::kTodControl: return Packet{ArtTodControl::decode_body(d)};
    case opcode::kRdm: return Packet{ArtRdm::decode_body(d)};
    // Only kRdmSub reaches this default, because the first switch has already returned for unknown
    // opcodes. An opcode added there needs its own case here too, or its body would be read as an
    // ArtRdmSub.
    default: return wrap(ArtRdmSub::decode_body(d));
  }
}

}  // namespace veltrix::artnet
