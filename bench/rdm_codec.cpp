// RDM message codec: encode and decode of a typical GET (DEVICE_INFO, no data)
// and its GET_RESPONSE (19 bytes of DEVICE_INFO). Time per iteration is the
// time per packet. Beside them, when OLA's development package was found, the
// same packets through OLA's codec (RDMCommandSerializer::PackWithStartCode
// into a fresh ByteString as ours makes a fresh vector, Pack into a buffer of
// the caller's, and InflateFromData), so the ratio is measured in one run.

#include <benchmark/benchmark.h>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/ids.hpp"

#if VELTRIX_BENCH_OLA
#include <ola/io/ByteString.h>
#include <ola/rdm/RDMCommand.h>
#include <ola/rdm/RDMCommandSerializer.h>
#include <ola/rdm/UID.h>

#include <cstdint>
#include <memory>
#endif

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

#if VELTRIX_BENCH_OLA
namespace ola_peer {

using ola::rdm::RDMCommandSerializer;

// The packets above, as OLA's commands.
ola::rdm::RDMGetRequest get_request() {
  return ola::rdm::RDMGetRequest(ola::rdm::UID(0x7FF1, 0x00000001),
                                 ola::rdm::UID(0x0001, 0x00000002), 5, 1, 0,
                                 veltrix::rdm::pid::kDeviceInfo, nullptr, 0);
}

ola::rdm::RDMGetResponse get_response() {
  const auto data = ::get_response().parameter_data;
  return ola::rdm::RDMGetResponse(ola::rdm::UID(0x0001, 0x00000002),
                                  ola::rdm::UID(0x7FF1, 0x00000001), 5, 0, 0, 0,
                                  veltrix::rdm::pid::kDeviceInfo, data.data(),
                                  static_cast<unsigned>(data.size()));
}

void pack(benchmark::State& state, const ola::rdm::RDMCommand& command) {
  for (auto _ : state) {
    ola::io::ByteString bytes;
    if (!RDMCommandSerializer::PackWithStartCode(command, &bytes))
      state.SkipWithError("OLA did not pack the command");
    benchmark::DoNotOptimize(bytes);
  }
}

// Into a buffer of the caller's, without allocating (and without the start
// code): OLA's quickest way to pack.
void pack_into_buffer(benchmark::State& state, const ola::rdm::RDMCommand& command) {
  std::uint8_t buffer[257];
  for (auto _ : state) {
    unsigned size = sizeof buffer;
    if (!RDMCommandSerializer::Pack(command, buffer, &size))
      state.SkipWithError("OLA did not pack the command");
    benchmark::DoNotOptimize(buffer);
    benchmark::ClobberMemory();
  }
}

// OLA's inflaters take the message after its start code.
void BM_OlaPackGet(benchmark::State& s) {
  pack(s, get_request());
}
void BM_OlaPackGetIntoBuffer(benchmark::State& s) {
  pack_into_buffer(s, get_request());
}
void BM_OlaInflateGet(benchmark::State& s) {
  const auto bytes = *::get_request().encode();
  for (auto _ : s) {
    std::unique_ptr<ola::rdm::RDMRequest> decoded(ola::rdm::RDMRequest::InflateFromData(
        bytes.data() + 1, static_cast<unsigned>(bytes.size() - 1)));
    if (!decoded) s.SkipWithError("OLA refused the request");
    benchmark::DoNotOptimize(decoded);
  }
}
void BM_OlaPackGetResponse(benchmark::State& s) {
  pack(s, get_response());
}
void BM_OlaPackGetResponseIntoBuffer(benchmark::State& s) {
  pack_into_buffer(s, get_response());
}
void BM_OlaInflateGetResponse(benchmark::State& s) {
  const auto bytes = *::get_response().encode();
  for (auto _ : s) {
    ola::rdm::RDMStatusCode status;
    std::unique_ptr<ola::rdm::RDMResponse> decoded(ola::rdm::RDMResponse::InflateFromData(
        bytes.data() + 1, bytes.size() - 1, &status));
    if (!decoded) s.SkipWithError("OLA refused the response");
    benchmark::DoNotOptimize(decoded);
  }
}

BENCHMARK(BM_OlaPackGet);
BENCHMARK(BM_OlaPackGetIntoBuffer);
BENCHMARK(BM_OlaInflateGet);
BENCHMARK(BM_OlaPackGetResponse);
BENCHMARK(BM_OlaPackGetResponseIntoBuffer);
BENCHMARK(BM_OlaInflateGetResponse);

}  // namespace ola_peer
#endif

}  // namespace
