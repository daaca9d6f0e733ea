// A simulated node's ports: their tables of devices and output state, the
// port threads that answer RDM requests, and rediscovery after AtcFlush.

#include <algorithm>

#include "sim/node.hpp"
#include "veltrix/rdm/discovery.hpp"

namespace veltrix::artnet::sim::detail {

namespace {

constexpr std::size_t kBlock = 200;
// The block number travels in one byte, so 0 to 255 are the only numbers there are.
constexpr std::size_t kMaxBlocks = 256;
constexpr std::uint8_t kStartCode = 0xCC;
// The UID the node discovers its lines with.
constexpr rdm::Uid kDiscoveryUid{0x7FFF, 0x4E4F4445};

}  // namespace

std::vector<Bytes> Port::tod_packets(std::size_t index) const {
  std::vector<Bytes> out;
  const auto packet = [&](TodResponse response) {
    ArtTodData data;
    data.rdm_ver = 1;
    data.port = 1;
    // From index 254 on, ports share bind index 255.
    data.bind_index = static_cast<std::uint8_t>(std::min<std::size_t>(index + 1, 255));
    data.port_address = universe;
    data.command_response = response;
    return data;
  };
  if (discovery) {
    // The table is not known until the rediscovery has run: a TodNak, never
    // a complete table of no devices that a controller would take as final.
    if (auto encoded = packet(TodResponse::TodNak).encode()) out.push_back(std::move(*encoded));
    return out;
  }
  // An empty table still makes one block, which tells the controller that there are no devices.
  // 401 UIDs make three blocks, of 200, 200 and 1.
  const std::size_t blocks = std::max<std::size_t>(1, (tod.size() + kBlock - 1) / kBlock);
  for (std::size_t b = 0; b < std::min(blocks, kMaxBlocks); ++b) {
    ArtTodData data = packet(TodResponse::TodFull);
    // Each block carries the total of the whole table, not its own count.
    data.uid_total = static_cast<std::uint16_t>(std::min<std::size_t>(tod.size(), 65535));
    data.block_count = static_cast<std::uint8_t>(b);
    const std::size_t first = b * kBlock;
    const std::size_t last = std::min(tod.size(), first + kBlock);
    data.uids.assign(tod.begin() + static_cast<std::ptrdiff_t>(first),
                     tod.begin() + static_cast<std::ptrdiff_t>(last));
    if (auto encoded = data.encode()) out.push_back(std::move(*encoded));
  }
  return out;
}

// The table is cleared first, so a failed run leaves it empty and not stale. Once the port threads
// run, the caller must hold ports_mutex.
void Port::discover(const std::function<bool()>& stop) {
  tod.clear();
  rdm::DiscoveryObserver go_on;
  if (stop) {
    go_on = [&stop](std::span<const rdm::FoundUnit>, std::size_t) { return !stop(); };
    line.set_pause_stop(stop);
  }
  auto outcome = rdm::run_discovery_observed(line, kDiscoveryUid, rdm::DiscoveryLimits{}, go_on);
  // The line outlives this call, so the stop hook must not stay on it for later requests.
  if (stop) line.set_pause_stop({});
  if (!outcome) return;
  for (const rdm::FoundUnit& unit : outcome->found) tod.push_back(unit.uid);
  std::sort(tod.begin(), tod.end());
}

// Two time windows apply: one source within dmx_timeout sets 0x80, while 0x08 needs two within
// source_life. Ages are checked here because old sources are removed only when new DMX arrives.
std::uint8_t Port::good_output_a(Instant now, const SimNodeOptions& options) const {
  std::uint8_t a = 0;
  std::size_t recent = 0;
  for (const Source& s : sources) {
    if (now - s.seen < options.dmx_timeout) a |= 0x80;
    if (now - s.seen < options.source_life) ++recent;
  }
  if (recent >= 2) a |= 0x08;
  if (options.ltp) a |= 0x02;
  return a;
}

std::uint8_t Port::good_output_b() const {
  std::uint8_t b = 0x10;  // background discovery disabled
  if (!rdm) b |= 0x80;
  if (!discovery) b |= 0x20;
  return b;
}

void Node::serve_port(std::size_t index, const std::shared_ptr<RequestQueue>& queue) {
  while (!stop) {
    auto request = queue->pop_for(kStep);
    if (!request) continue;
    // The delay is spent without ports_mutex, so the node thread and other ports go on meanwhile.
    std::this_thread::sleep_for(options.rdm_delay);

    std::size_t others = 0;
    std::optional<Bytes> reply;
    {
      std::lock_guard lock(ports_mutex);
      std::size_t total = 0;
      for (const Port& p : ports) total += p.pending;
      // Requests still waiting on all ports, less the one being served now.
      others = total > 0 ? total - 1 : 0;
      Port& port = ports[index];
      if (port.pending > 0) --port.pending;
      auto answer = port.line.send_request(request->packet.rdm_packet());
      if (answer && answer->has_value()) reply = std::move(**answer);
    }
    // No answer, an error, or no RDM message (a discovery reply): nothing is sent.
    if (!reply || reply->empty() || reply->front() != kStartCode) {
      // Unanswered requests count as handled too; otherwise SimNode::settled would wait for them
      // until its limit.
      note([](SimNodeActivity& a) { ++a.rdm_handled; });
      continue;
    }

    ArtRdm out;
    out.rdm_ver = 1;
    out.fifo_max = options.rdm_queue;
    const std::size_t queue_size = options.rdm_queue;
    // With a queue of 10 and 3 others waiting, 7 places are reported free.
    out.fifo_avail = (queue_size == 0 || others >= 256 || others > queue_size)
                         ? 0
                         : static_cast<std::uint8_t>(queue_size - others);
    out.port_address = request->packet.port_address;
    out.command = 0;
    // The start code is left out of the packet's data.
    out.data.assign(reply->begin() + 1, reply->end());
    const Bytes datagram = out.encode();
    if (options.rdm_to_all) {
      std::vector<NodeAddress> to;
      {
        // Copied so that the lock is not held while sending.
        std::lock_guard lock(controllers_mutex);
        to.assign(rdm_controllers.begin(), rdm_controllers.end());
      }
      for (const NodeAddress& a : to) send(datagram, a);
    } else {
      send(datagram, request->from);
    }
    note([](SimNodeActivity& a) { ++a.rdm_handled; });
  }
}

void Node::rediscover(std::size_t index, std::uint64_t g) {
  // Sleeps in short steps to notice `stop`: 50 ms passes as 20, 20 and 10.
  for (auto waited = rdm::Duration::zero(); waited < options.discovery_time;) {
    if (stop) return;
    const auto step = std::min<rdm::Duration>(kStep, options.discovery_time - waited);
    std::this_thread::sleep_for(step);
    waited += step;
  }
  if (stop) return;
  std::vector<Bytes> packets;
  {
    std::lock_guard lock(ports_mutex);
    Port& port = ports[index];
    // A newer flush has replaced the generation, or AtcEnd has cleared it, so this run must leave
    // the table alone.
    if (port.discovery != g) return;
    port.discover([this] { return stop.load(); });
    // Has to come before tod_packets, which answers with a TodNak while a discovery is set.
    port.discovery.reset();
    packets = port.tod_packets(index);
  }
  std::vector<NodeAddress> to;
  {
    std::lock_guard lock(subscribers_mutex);
    to.assign(subscribers.begin(), subscribers.end());
  }
  for (const NodeAddress& a : to) {
    for (const Bytes& p : packets) send(p, a);
  }
}

}  // namespace veltrix::artnet::sim::detail
