// The Art-Net network under load on loopback: 64 universes held by send_dmx
// at 44 Hz (CPU time per frame; the aim is under 5% of one core for all 64,
// and at most 1.2 times the raw sendto floor beside it, which sends the same
// datagrams with nothing else), and one RDM exchange's round trip through a
// node that answers at once.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/packet.hpp"
#include "veltrix/artnet/transport.hpp"
#include "veltrix/rdm/packet.hpp"

namespace {

using namespace veltrix::artnet;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;

// A node on 127.0.0.1 that lists universes 0 to 63 (16 bind indexes of four
// ports) and answers every RDM request at once.
class BenchNode {
 public:
  BenchNode() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    timeval tv{0, 20000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~BenchNode() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  NodeAddress address() const { return NodeAddress::v4({127, 0, 0, 1}, port_); }

 private:
  void reply(const Bytes& d, const sockaddr_in& to) {
    ::sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  void run() {
    std::vector<std::uint8_t> buffer(2048);
    while (!stop_) {
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) continue;
      auto packet = Packet::decode(ByteView(buffer.data(), static_cast<std::size_t>(n)));
      if (!packet) continue;
      if (packet->as<ArtPoll>()) {
        for (std::uint8_t i = 0; i < 16; ++i) {
          ArtPollReply r;
          r.long_name.shown = "Bench node";
          r.sub_switch = i / 4;
          r.num_ports = 4;
          r.port_types = {0x80, 0x80, 0x80, 0x80};
          for (std::uint8_t k = 0; k < 4; ++k) r.sw_out[k] = static_cast<std::uint8_t>((i % 4) * 4 + k);
          r.bind_index = static_cast<std::uint8_t>(i + 1);
          r.good_output_b = Quad{};
          r.status3 = 0;
          reply(r.encode(), from);
        }
      } else if (const auto* rdm = packet->as<ArtRdm>()) {
        auto request = RdmPacket::decode(rdm->rdm_packet());
        if (!request) continue;
        RdmPacket answer = *request;
        std::swap(answer.destination, answer.source);
        answer.port_id_or_response_type = 0;
        answer.command_class = veltrix::rdm::CommandClass::GetCommandResponse;
        const Bytes message = *answer.encode();
        reply(ArtRdm{.data = Bytes(message.begin() + 1, message.end()),
                     .port_address = rdm->port_address,
                     .fifo_max = 4}
                  .encode(),
              from);
      }
    }
  }
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

double process_cpu_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// One iteration: a second of 64 universes at 44 Hz. Reports the process CPU
// time (every thread: ours, the network's, the node's) per frame and per second.
void BM_SixtyFourUniversesAt44Hz(benchmark::State& state) {
  BenchNode node;
  auto network = *Network::bind(NodeAddress::v4({127, 0, 0, 1}, 0));
  std::vector<std::unique_ptr<ArtNetTransport>> lines;
  for (std::uint16_t u = 0; u < 64; ++u) {
    lines.push_back(std::move(*network->open(node.address(), *PortAddress::from_value(u))));
    lines.back()->times.poll_wait = std::chrono::milliseconds(300);
  }
  std::vector<std::uint8_t> levels(512, 0);
  for (auto& line : lines) {
    if (!line->send_dmx(veltrix::rdm::DmxFrame::from_levels(levels))) {
      state.SkipWithError("the first frame was refused");
      return;
    }
  }
  double cpu = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const double before = process_cpu_seconds();
    auto next = std::chrono::steady_clock::now();
    for (int tick = 0; tick < 44; ++tick) {
      levels[0] = static_cast<std::uint8_t>(tick);
      const auto frame = veltrix::rdm::DmxFrame::from_levels(levels);
      for (auto& line : lines) benchmark::DoNotOptimize(line->send_dmx(frame));
      frames += lines.size();
      next += std::chrono::microseconds(1000000 / 44);
      std::this_thread::sleep_until(next);
    }
    cpu += process_cpu_seconds() - before;
  }
  state.counters["cpu_us_per_frame"] = cpu * 1e6 / static_cast<double>(frames);
  state.counters["cpu_share_of_a_core"] = cpu / static_cast<double>(state.iterations());
  lines.clear();
}
BENCHMARK(BM_SixtyFourUniversesAt44Hz)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under the one above: the same 64 ArtDmx datagrams a tick, 44
// ticks a second, to the same node, each one plain sendto of bytes encoded
// once, from a socket of its own (no network, no threads but the node's).
// The network's cpu_us_per_frame over this one's is its cost above sending.
void BM_RawSendtoFloor(benchmark::State& state) {
  BenchNode node;
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(node.address().port);
  std::vector<Bytes> datagrams;
  std::vector<std::uint8_t> levels(512, 0);
  for (std::uint16_t u = 0; u < 64; ++u)
    datagrams.push_back(ArtDmx::create(*PortAddress::from_value(u), levels)->encode());
  double cpu = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const double before = process_cpu_seconds();
    auto next = std::chrono::steady_clock::now();
    for (int tick = 0; tick < 44; ++tick) {
      for (auto& datagram : datagrams) {
        datagram[18] = static_cast<std::uint8_t>(tick);
        benchmark::DoNotOptimize(::sendto(fd, datagram.data(), datagram.size(), 0,
                                          reinterpret_cast<const sockaddr*>(&to), sizeof to));
      }
      frames += datagrams.size();
      next += std::chrono::microseconds(1000000 / 44);
      std::this_thread::sleep_until(next);
    }
    cpu += process_cpu_seconds() - before;
  }
  ::close(fd);
  state.counters["cpu_us_per_frame"] = cpu * 1e6 / static_cast<double>(frames);
  state.counters["cpu_share_of_a_core"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawSendtoFloor)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExchangeRoundTrip(benchmark::State& state) {
  BenchNode node;
  auto network = *Network::bind(NodeAddress::v4({127, 0, 0, 1}, 0));
  auto line = std::move(*network->open(node.address(), *PortAddress::from_value(1)));
  RdmPacket get{.destination = Uid{0x7FF0, 2},
                .source = Uid{0x7FF1, 1},
                .port_id_or_response_type = 1,
                .command_class = veltrix::rdm::CommandClass::GetCommand,
                .pid = 0x0060};
  std::uint8_t tn = 0;
  for (auto _ : state) {
    get.transaction_number = tn++;
    auto reply = line->send_request(*get.encode());
    if (!reply || !*reply) state.SkipWithError("no reply");
  }
}
BENCHMARK(BM_ExchangeRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
