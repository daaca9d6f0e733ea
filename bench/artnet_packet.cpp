// Art-Net codec cost per packet: the network's receive thread decodes every
// datagram on the wire, and every held universe encodes an ArtDmx per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "veltrix/artnet/packet.hpp"

namespace {

using namespace veltrix::artnet;
using veltrix::rdm::PortAddress;

Bytes poll_reply_datagram() {
  ArtPollReply r;
  r.short_name.shown = "Bench node";
  r.long_name.shown = "A node with a long name on the bench network";
  r.num_ports = 4;
  r.port_types = {0x80, 0x80, 0x80, 0x80};
  r.good_output_b = Quad{};
  r.status3 = 0x40;
  return r.encode();
}

void BM_DecodePollReply(benchmark::State& state) {
  const Bytes d = poll_reply_datagram();
  for (auto _ : state) benchmark::DoNotOptimize(Packet::decode(d));
}
BENCHMARK(BM_DecodePollReply);

void BM_DecodeRdm(benchmark::State& state) {
  const Bytes d = ArtRdm{.data = Bytes(60, 0x42), .port_address = *PortAddress::from_value(3)}.encode();
  for (auto _ : state) benchmark::DoNotOptimize(Packet::decode(d));
}
BENCHMARK(BM_DecodeRdm);

void BM_DecodeDmx(benchmark::State& state) {
  const Bytes d = ArtDmx::create(*PortAddress::from_value(3), Bytes(512, 0x80))->encode();
  for (auto _ : state) benchmark::DoNotOptimize(Packet::decode(d));
}
BENCHMARK(BM_DecodeDmx);

void BM_EncodeDmx(benchmark::State& state) {
  const Bytes levels(512, 0x80);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ArtDmx::create(*PortAddress::from_value(3), levels)->encode());
  }
}
BENCHMARK(BM_EncodeDmx);

}  // namespace
