// The wire tape while the line runs: appending to a full 50,000-exchange tape
// (ns per exchange) and paging it in the viewer with and without the notable
// filter (ms per page), also as the session interface's wire_log_json text.

#include <benchmark/benchmark.h>

#include "veltrix/state/wire/view.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/wire_log.hpp"

namespace {

using namespace veltrix;
using state::wire::Tape;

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
  // Every 100th is lost, so the filtered page has rows to find.
  if (tn % 100 == 0) {
    e.reply.reset();
    e.outcome = rdm::wire::Outcome::None;
  }
  return e;
}

Tape full_tape() {
  Tape tape({1'700'000'000'000, rdm::Uid{0x7FF0, 1}, false, std::nullopt});
  for (int i = 0; i < 50000; ++i) tape.append(typical(static_cast<std::uint8_t>(i)));
  return tape;
}

void BM_AppendToFullTape(benchmark::State& state) {
  const Tape tape = full_tape();
  const rdm::wire::Exchange e = typical(7);
  for (auto _ : state) tape.append(e);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendToFullTape);

void BM_ViewTapePage(benchmark::State& state) {
  const Tape tape = full_tape();
  const bool notable_only = state.range(0) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(state::wire::view_tape(tape, {std::nullopt, 100, notable_only}));
}
BENCHMARK(BM_ViewTapePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WireLogJsonPage(benchmark::State& state) {
  const session::WireLog log(full_tape());
  const bool notable_only = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(session::json::view_json(log, {std::nullopt, 100, notable_only}));
}
BENCHMARK(BM_WireLogJsonPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
