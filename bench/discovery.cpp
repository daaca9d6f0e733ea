// Discovery on an ideal simulated line of 1 to 512 responders, with UIDs spread
// at random over the whole space or clustered (one manufacturer, consecutive
// device IDs). Counters per found responder: DISC_UNIQUE_BRANCH requests
// ("branches_per_unit") and DISC_MUTE requests ("mutes_per_unit"); and the CPU
// time of the search per message sent ("cpu_per_transaction", the search and the
// fake line together).

#include "veltrix/rdm/discovery.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <set>

#include "veltrix/testing/fake_transport.hpp"

namespace {

using veltrix::rdm::Uid;
using veltrix::testing::FakeTransport;

constexpr Uid kController{0x7FF0, 0x00000001};

std::vector<Uid> random_uids(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::set<Uid> uids;
  while (uids.size() < n) {
    const Uid uid = Uid::from_u48(random() % 0xFFFF'FFFF'FFFFULL);
    if (!uid.is_broadcast()) uids.insert(uid);
  }
  return {uids.begin(), uids.end()};
}

std::vector<Uid> clustered_uids(std::size_t n) {
  std::vector<Uid> uids;
  for (std::uint32_t d = 0; d < n; ++d) uids.push_back(Uid{0x7FF1, 0x00010000 + d});
  return uids;
}

void run(benchmark::State& state, const std::vector<Uid>& uids) {
  FakeTransport line;
  line.keep_log(false);
  for (const Uid& uid : uids) line.add_responder(uid);

  std::size_t found = 0;
  for (auto _ : state) {
    // Each search opens with a DISC_UN_MUTE broadcast, which un-mutes every
    // simulated responder again.
    auto outcome = veltrix::rdm::run_discovery_observed(line, kController, {}, nullptr);
    if (!outcome || outcome->found.size() != uids.size() || !outcome->unresolved.empty()) {
      state.SkipWithError("the search did not find every responder");
      return;
    }
    found += outcome->found.size();
    benchmark::DoNotOptimize(outcome);
  }
  const double units = static_cast<double>(found);
  const double messages = static_cast<double>(line.count(FakeTransport::Op::SendRequest) +
                                              line.count(FakeTransport::Op::SendDiscovery));
  state.counters["branches_per_unit"] = static_cast<double>(line.branches()) / units;
  state.counters["mutes_per_unit"] = static_cast<double>(line.mutes()) / units;
  state.counters["cpu_per_transaction"] =
      benchmark::Counter(messages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DiscoveryRandom(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  run(state, random_uids(n, 0x5EED0000 + n));
}

void BM_DiscoveryClustered(benchmark::State& state) {
  run(state, clustered_uids(static_cast<std::size_t>(state.range(0))));
}

BENCHMARK(BM_DiscoveryRandom)->Arg(1)->Arg(16)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiscoveryClustered)
    ->Arg(1)
    ->Arg(16)
    ->Arg(128)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
