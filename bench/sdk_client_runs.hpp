#pragma once
// Runs of the benchmark's peer client (tools/mcp-client/bench.mjs) that
// time our server beside the SDK's own: the client's folder, whether it is
// installed, which client makes the calls, one run's JSON figures, and the
// counters both transports report over runs taken in turns.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "run_benchmarks.hpp"
#include "veltrix/testing/command_output.hpp"

namespace veltrix::bench {

inline std::filesystem::path sdk_client_dir() {
  return std::filesystem::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
}

// False, with the benchmark skipped saying why, when the client is not installed.
inline bool sdk_client_installed(benchmark::State& state) {
  if (std::filesystem::exists(sdk_client_dir() / "node_modules" / "@modelcontextprotocol" / "sdk"))
    return true;
  skip(state, "tools/mcp-client has no node_modules (run scripts/setup)");
  return false;
}

// Which client bench.mjs makes its calls through: the official TypeScript
// client (over HTTP fetching through the project's lean-fetch.mjs), the same
// client as assistants run it, with Node's own fetch (--stock-fetch; over
// stdio the same as `official`), or lean-client.mjs, a plain MCP client that
// costs Node little per call (--lean).
enum class PeerClient { official, stock, lean };

inline std::string client_option(PeerClient client) {
  switch (client) {
    case PeerClient::official:
      return "";
    case PeerClient::stock:
      return " --stock-fetch";
    case PeerClient::lean:
      return " --lean";
  }
  return "";
}

// The JSON a client run prints; none when it failed or printed something else.
inline std::optional<nlohmann::json> client_figures(const std::string& cmd) {
  const auto out = veltrix::testing::command_output(cmd);
  if (!out) return std::nullopt;
  auto v = nlohmann::json::parse(*out, nullptr, false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

// The figures of several client runs on each server, taken in turns (ours,
// theirs, ours, ...) so that a change in the machine's load meets both.
// Each counter is the median over the runs: calls per second, p99 and,
// where every run has it, the server's CPU time (`server_cpu_us`) and
// context switches (`server_switches`) per call, ours as named and the
// other server's with `their_prefix` ("sdk_") before the name; `ratio` is
// the median of ours over theirs run by run (above 1 is faster), and
// `ratio_min` and `ratio_max` its spread.
inline double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

inline void count_against_sdk(benchmark::State& state, const std::vector<nlohmann::json>& ours,
                              const std::vector<nlohmann::json>& theirs,
                              const std::string& their_prefix = "sdk_") {
  const auto count = [&state](const std::vector<nlohmann::json>& runs, const std::string& prefix) {
    for (const char* name : {"calls_per_s", "p99_us", "server_cpu_us", "server_switches"}) {
      std::vector<double> v;
      for (const auto& run : runs) {
        if (run.contains(name) && run[name].is_number()) v.push_back(run[name].get<double>());
      }
      if (!v.empty() && v.size() == runs.size()) state.counters[prefix + name] = median_of(v);
    }
  };
  count(ours, "");
  count(theirs, their_prefix);
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
    ratios.push_back(ours[i]["calls_per_s"].get<double>() / theirs[i]["calls_per_s"].get<double>());
  state.counters["ratio"] = median_of(ratios);
  if (!ratios.empty()) {
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
  }
  state.counters["runs"] = static_cast<double>(ratios.size());
}

}  // namespace veltrix::bench
