// RDM message codec: encode and decode of a typical GET (DEVICE_INFO, no data)
// and its GET_RESPONSE (19 bytes of DEVICE_INFO). Time per iteration is the
// time per packet.

#include <benchmark/benchmark.h>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace {

using veltrix::rdm::CommandClass;
using veltrix::rdm::RdmPacket;

RdmPacket get_request() {
  return RdmPacket{.destination = {0x0001, 0x00000002},
                   .source = {0x7FF1, 0x00000001},
                   .transaction_number = 5,
                   .port_id_or_response_type = 1,
                   .command_class = CommandClass::GetCommand,
                   .pid = veltrix::rdm::pid::kDeviceInfo};
}

RdmPacket get_response() {
  RdmPacket p{.destination = {0x7FF1, 0x00000001},
              .source = {0x0001, 0x00000002},
              .transaction_number = 5,
              .port_id_or_response_type = 0,
              .command_class = CommandClass::GetCommandResponse,
              .pid = veltrix::rdm::pid::kDeviceInfo};
  p.parameter_data = {0x01, 0x00, 0x12, 0x34, 0x01, 0x02, 0x00, 0x00, 0x00, 0x07,
                      0x00, 0x10, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x02};
  return p;
}

void encode(benchmark::State& state, const RdmPacket& packet) {
  for (auto _ : state) {
    auto bytes = packet.encode();
    benchmark::DoNotOptimize(bytes);
  }
}

void decode(benchmark::State& state, const RdmPacket& packet) {
  const auto bytes = *packet.encode();
  for (auto _ : state) {
    auto decoded = RdmPacket::decode(bytes);
    benchmark::DoNotOptimize(decoded);
  }
}

void BM_EncodeGet(benchmark::State& s) {
  encode(s, get_request());
}
void BM_DecodeGet(benchmark::State& s) {
  decode(s, get_request());
}
void BM_EncodeGetResponse(benchmark::State& s) {
  encode(s, get_response());
}
void BM_DecodeGetResponse(benchmark::State& s) {
  decode(s, get_response());
}

BENCHMARK(BM_EncodeGet);
BENCHMARK(BM_DecodeGet);
BENCHMARK(BM_EncodeGetResponse);
BENCHMARK(BM_DecodeGetResponse);

}  // namespace
