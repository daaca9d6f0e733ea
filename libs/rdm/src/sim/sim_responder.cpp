// The simulated line as a transport: the exchange of requests and replies,
// discovery branches, DMX, and the bench of three fixtures.

#include "veltrix/rdm/sim/sim_responder.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "veltrix/rdm/discovery_message.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/sim/quoted.hpp"

namespace veltrix::rdm::sim {

namespace {

// Plays an RDM line in memory: a request's bytes are decoded, handed to units they address, and at
// most one reply is encoded back with a simulated delay. send_request and send_request_patiently
// share exchange and differ in how long a delay they accept. send_discovery takes its own path and
// merges the answers of several units into one block of bytes. The units list is shared state:
// loss counters, lateness counters and jitter state advance with the traffic, so the outcome of a
// request can depend on those before it.
constexpr std::uint16_t kDiscUniqueBranch = 0x0001;
constexpr std::size_t kBranchDataSize = 12;

// Whether a request to `destination` reaches `unit`.
bool addressed(const Uid& destination, const SimDevice& unit) {
  if (!destination.is_broadcast()) return unit.uid == destination;
  // Manufacturer 0xFFFF reaches every unit; any other broadcast reaches only units with that
  // manufacturer ID.
  return destination.manufacturer_id == 0xFFFF ||
         destination.manufacturer_id == unit.uid.manufacturer_id;
}

// One step of a xorshift generator. Zero maps to zero, so a sequence has to start from a nonzero
// state; jitter_seed never returns zero.
std::uint64_t xorshift64(std::uint64_t x) {
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  return x;
}

TransportError encode_failure(const PacketError& e) {
  return TransportError::wrap(e);
}

}  // namespace

// ---- Building ----

SimResponder SimResponder::with_device(SimDevice unit) && {
  units.push_back(std::move(unit));
  return std::move(*this);
}

// Appends a second unit with the same UID, so a unicast request then reaches both. An unknown uid
// leaves the line unchanged.
SimResponder SimResponder::with_clone_of(const Uid& uid) && {
  if (const SimDevice* unit = device(uid)) {
    SimDevice copy = *unit;  // copied before the list may grow
    units.push_back(std::move(copy));
  }
  return std::move(*this);
}

// Returns the first match, so with clones on the line the later ones cannot be reached this way.
// The pointer refers into units and must not be kept across an append.
const SimDevice* SimResponder::device(const Uid& uid) const {
  for (const SimDevice& unit : units) {
    if (unit.uid == uid) return &unit;
  }
  return nullptr;
}

SimDevice* SimResponder::device_mut(const Uid& uid) {
  for (SimDevice& unit : units) {
    if (unit.uid == uid) return &unit;
  }
  return nullptr;
}

// Builds the units in the order of names. One unknown name fails the whole call, and no partial
// line is returned.
Result<SimResponder, std::string> line_of(std::span<const std::string_view> names) {
  SimResponder line;
  std::map<std::string_view, std::uint32_t> counts;
  // The device number each name takes next. Dimmers count up from 0x42 and
  // racks from 0x100, so past 190 dimmers the two would meet: a number a unit
  // of the line already has is passed over, and every unit keeps a UID of its
  // own on a line of any size (a line short of that is numbered as it always was).
  std::map<std::string_view, std::uint32_t> next;
  std::set<Uid> taken;
  for (std::string_view name : names) {
    std::uint32_t base = 0;
    SimDevice (*build)(std::uint32_t) = nullptr;
    if (name == "aura") {
      build = &SimDevice::mac_aura;
      base = 0x0A1B2C3D;
    } else if (name == "dimmer") {
      build = &SimDevice::sim_dimmer;
      base = 0x42;
    } else if (name == "rack") {
      build = &SimDevice::sim_rack;
      base = 0x100;
    } else {
      return err("unknown simulated fixture " + quoted(name) +
                 " (expected one of: aura, dimmer, rack)");
    }
    std::uint32_t& count = counts[name];
    const std::uint32_t k = count;
    count = k + 1;
    // try_emplace keeps a number stored earlier, so base counts only for the first unit of a name.
    // A second dimmer starts from 0x43.
    std::uint32_t number = next.try_emplace(name, base).first->second;
    SimDevice unit = build(number);
    while (taken.contains(unit.uid)) unit = build(++number);
    taken.insert(unit.uid);
    next[name] = number + 1;
    // The first unit of a name stays as built; later ones are altered by their ordinal, so the
    // third dimmer passes 3.
    if (k + 1 >= 2) unit = std::move(unit).as_unit_off_the_truck(k + 1);
    line.units.push_back(std::move(unit));
  }
  return line;
}

SimResponder bench() {
  static constexpr std::string_view kNames[] = {"aura", "dimmer", "rack"};
  auto line = line_of(kNames);
  // This can fail only if kNames and the names accepted by line_of drift apart, so it ends the
  // program instead of returning an error.
  if (!line) {
    std::fputs("every bench fixture name is known\n", stderr);
    std::abort();
  }
  return std::move(*line);
}

// ---- The exchange ----

Result<std::optional<SimResponder::Exchanged>, TransportError> SimResponder::exchange(
    ByteView bytes) {
  const Instant now = clock_->now();
  auto decoded = RdmPacket::decode(bytes);
  if (!decoded) {
    // A well-formed message with a wrong checksum reaches only the units that
    // answer such messages, and their reply comes at once.
    auto unchecked = RdmPacket::decode_inner(bytes, false);
    // Bytes that do not decode even without the checksum test meet silence, not an error.
    if (!unchecked) return std::optional<Exchanged>{};
    const RdmPacket& request = *unchecked;
    for (SimDevice& unit : units) {
      if (!unit.misbehaviour.breaks(Rule::ChecksumDiscarded)) continue;
      if (!addressed(request.destination, unit)) continue;
      // The first unit to reply ends the search. Loss, lateness and jitter are not applied on this
      // path, so their state does not move.
      if (auto reply = unit.respond(request, now)) {
        auto encoded = reply->encode();
        if (!encoded) return err(encode_failure(encoded.error()));
        return std::optional<Exchanged>{Exchanged{std::move(*encoded), Duration{0}}};
      }
    }
    return std::optional<Exchanged>{};
  }

  const RdmPacket& request = *decoded;
  const bool unicast = !request.destination.is_broadcast();
  std::optional<RdmPacket> kept;
  SimDevice* kept_unit = nullptr;
  for (SimDevice& unit : units) {
    if (!addressed(request.destination, unit)) continue;
    if (unit.lose) {
      const std::uint32_t every = std::max<std::uint32_t>(unit.lose->every, 1);
      // With every at 3, the third request addressed to the unit is lost and the count restarts; 0
      // is treated as 1 and loses them all. Skipping respond means the unit does not act on the
      // request either.
      if (++unit.lose->counter >= every) {
        unit.lose->counter = 0;
        continue;
      }
    }
    auto reply = unit.respond(request, now);
    // Every addressed unit that did not lose the request has run respond by now, so broadcasts and
    // clones take effect. Only the first unicast reply is sent back.
    if (reply && unicast && !kept) {
      kept = std::move(reply);
      kept_unit = &unit;
    }
  }
  if (!kept) return std::optional<Exchanged>{};

  Duration delay{0};
  if (kept_unit->late) {
    LateReplies& late = *kept_unit->late;
    const std::uint32_t every = std::max<std::uint32_t>(late.every, 1);
    // Counts only the replies this unit gets onto the line, not the requests it receives.
    if (++late.counter >= every) {
      late.counter = 0;
      delay = late.delay;
    }
  }
  // Jitter fills in only when no late delay was set, and its state stays put otherwise.
  if (delay == Duration{0} && kept_unit->jitter) {
    const std::uint64_t x = xorshift64(*kept_unit->jitter);
    kept_unit->jitter = x;
    // Gives whole microseconds from 300 to 1900: a remainder of 1600 becomes 1,900,000 ns.
    delay = std::chrono::nanoseconds((x % 1601) * 1000 + 300000);
  }
  auto encoded = kept->encode();
  if (!encoded) return err(encode_failure(encoded.error()));
  return std::optional<Exchanged>{Exchanged{std::move(*encoded), delay}};
}

Result<MaybeReply, TransportError> SimResponder::send_request(ByteView request) {
  // Cleared first, so a silent or failed exchange does not leave the previous time behind.
  last_round_trip_.reset();
  auto exchanged = exchange(request);
  if (!exchanged) return err(std::move(exchanged).error());
  // A reply past the window is dropped, but the units have already handled the request, so its
  // effects stand.
  if (!*exchanged || (*exchanged)->delay > kReplyWindow) return MaybeReply{};
  last_round_trip_ = (*exchanged)->delay;
  return MaybeReply{std::move((*exchanged)->reply)};
}

Result<PatientReply, TransportError> SimResponder::send_request_patiently(ByteView request,
                                                                          Duration patience) {
  last_round_trip_.reset();
  auto exchanged = exchange(request);
  if (!exchanged) return err(std::move(exchanged).error());
  if (!*exchanged) return PatientReply::none();
  const Duration delay = (*exchanged)->delay;
  // A patience shorter than kReplyWindow is raised to it, so this call never gives up sooner than
  // send_request.
  const Duration window = std::max(patience, kReplyWindow);
  if (delay > window) return PatientReply::none();
  last_round_trip_ = delay;
  if (delay <= kReplyWindow) return PatientReply::on_time(std::move((*exchanged)->reply));
  return PatientReply::late(std::move((*exchanged)->reply));
}

// ---- Discovery ----

void SimResponder::pause(Duration pace) {
  // With no stop callback there is nothing to poll, so one sleep covers the whole pace.
  if (!pause_stop_) {
    clock_->sleep(pace);
    return;
  }
  constexpr Duration kSlice = std::chrono::milliseconds(50);
  const Instant start = clock_->now();
  // Clamps the end to the largest Instant, since start + pace could overflow for a very long pace.
  const Instant end = pace >= Instant::max() - start ? Instant::max() : start + pace;
  for (;;) {
    if (pause_stop_()) return;
    const Instant now = clock_->now();
    if (now >= end) return;
    // Short slices let a stop request be noticed within about 50 ms: a pace of 120 ms sleeps 50,
    // 50 and 20.
    clock_->sleep(std::min(end - now, kSlice));
  }
}

Result<MaybeReply, TransportError> SimResponder::send_discovery(ByteView bytes) {
  auto decoded = RdmPacket::decode(bytes);
  if (!decoded) return MaybeReply{};
  const RdmPacket& request = *decoded;
  // Anything but a unique-branch request with two six-byte UIDs gets silence.
  if (request.command_class != CommandClass::DiscoveryCommand || request.pid != kDiscUniqueBranch ||
      request.parameter_data.size() != kBranchDataSize) {
    return MaybeReply{};
  }
  const Uid lower = Uid::from_bytes(
      std::span<const std::uint8_t, Uid::kWireSize>(request.parameter_data.data(), Uid::kWireSize));
  const Uid upper = Uid::from_bytes(std::span<const std::uint8_t, Uid::kWireSize>(
      request.parameter_data.data() + Uid::kWireSize, Uid::kWireSize));

  // The time is read after the pause, so a unit whose leaves_at passes during it no longer
  // answers.
  if (discovery_pace) pause(*discovery_pace);
  const Instant now = clock_->now();

  std::optional<Bytes> heard;
  for (const SimDevice& unit : units) {
    if (unit.muted) continue;
    if (unit.leaves_at && now >= *unit.leaves_at) continue;
    // Both bounds are inclusive, so a branch with lower equal to upper still finds that one unit.
    const bool in_range = lower <= unit.uid && unit.uid <= upper;
    if (!in_range && !unit.misbehaviour.breaks(Rule::BranchOutsideRange)) continue;
    const auto answer = encode_discovery_response(unit.uid);
    // A lone answer is kept untouched, so its checksum stays valid.
    if (!heard) {
      heard = Bytes(answer.begin(), answer.end());
      continue;
    }
    const std::size_t n = std::min(heard->size(), answer.size());
    for (std::size_t i = 0; i < n; ++i) (*heard)[i] |= answer[i];
    // Several answers at once: the checksum is rewritten from the mixed bytes
    // so that it never holds, and the controller sees a collision.
    if (heard->size() >= 24) {
      // Clones send identical bytes, which OR leaves unchanged, so without this rewrite they would
      // look like one unit. The sum covers the twelve encoded UID bytes, and its complement is
      // stored: a sum of 0x0C00 is written as 0xF3FF. ANDing each byte pair gives the complement
      // back, which cannot equal the sum.
      std::uint16_t sum = 0;
      for (std::size_t i = 8; i < 20; ++i) sum = static_cast<std::uint16_t>(sum + (*heard)[i]);
      const auto c = static_cast<std::uint16_t>(~sum);
      const auto hi = static_cast<std::uint8_t>(c >> 8);
      const auto lo = static_cast<std::uint8_t>(c & 0xFF);
      (*heard)[20] = hi | 0xAA;
      (*heard)[21] = hi | 0x55;
      (*heard)[22] = lo | 0xAA;
      (*heard)[23] = lo | 0x55;
    }
  }
  return MaybeReply{std::move(heard)};
}

// ---- DMX ----

Status<TransportError> SimResponder::send_dmx(const DmxFrame& frame) {
  for (SimDevice& unit : units) unit.receive_dmx(frame);
  held_ = frame;
  return Unit{};
}

// Undoes what send_dmx set up: the units are told the signal is gone and the held frame is
// dropped.
void SimResponder::stop_dmx() {
  for (SimDevice& unit : units) unit.receive_no_signal();
  held_.reset();
}

// Scrambles the UID so that neighbouring units get unlike jitter sequences, while the same UID
// gives the same seed on each run.
std::uint64_t jitter_seed(const Uid& uid) {
  std::uint64_t z = uid.to_u48() + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z = z ^ (z >> 31);
  // Zero would stick in xorshift64 and fix the jitter at 300 microseconds.
  return z == 0 ? 1 : z;
}

}  // namespace veltrix::rdm::sim
