// The application's wire-log viewer: one page of wire_log_json (compact JSON
// text, as the application receives it) on a full tape of 50,000 exchanges,
// with and without the notable filter (ms per page).

#include <benchmark/benchmark.h>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/wire_log.hpp"

namespace {

using namespace veltrix;
using diagnostics::wire::Tape;

rdm::wire::Exchange typical(std::uint8_t tn) {
  rdm::RdmPacket get;
  get.destination = rdm::Uid{0x1234, 0x56};
  get.source = rdm::Uid{0x7FF0, 1};
  get.transaction_number = tn;
  get.port_id_or_response_type = 1;
  get.pid = 0x0060;
  rdm::RdmPacket ack = get;
  std::swap(ack.destination, ack.source);
  ack.command_class = rdm::CommandClass::GetCommandResponse;
  ack.port_id_or_response_type = 0;
  ack.parameter_data.assign(19, 1);
  rdm::wire::Exchange e;
  e.request = get.encode().value();
  e.reply = ack.encode().value();
  if (tn % 100 == 0) {  // a few lost answers for the filtered page
    e.reply.reset();
    e.outcome = rdm::wire::Outcome::None;
  }
  return e;
}

void BM_WireLogJsonPage(benchmark::State& state) {
  Tape tape({1'700'000'000'000, rdm::Uid{0x7FF0, 1}, false, std::nullopt});
  for (int i = 0; i < 60000; ++i) tape.append(typical(static_cast<std::uint8_t>(i)));
  const session::WireLog log(tape);
  const bool notable_only = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(session::json::view_json(log, {std::nullopt, 100, notable_only}));
}
BENCHMARK(BM_WireLogJsonPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
