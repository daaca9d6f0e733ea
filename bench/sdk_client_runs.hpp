#pragma once
// Runs of the official TypeScript client (tools/mcp-client/bench.mjs) that
// time our server beside the SDK's own: the client's folder, whether it is
// installed, one run's JSON figures, and the counters both transports report.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::bench {

inline std::filesystem::path sdk_client_dir() {
  return std::filesystem::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
}

// False, with the benchmark skipped saying why, when the client is not installed.
inline bool sdk_client_installed(benchmark::State& state) {
  if (std::filesystem::exists(sdk_client_dir() / "node_modules" / "@modelcontextprotocol" / "sdk"))
    return true;
  state.SkipWithError("tools/mcp-client has no node_modules (run scripts/setup)");
  return false;
}

// The JSON a client run prints; none when it failed or printed something else.
inline std::optional<nlohmann::json> client_figures(const std::string& cmd) {
  const auto out = veltrix::testing::command_output(cmd);
  if (!out) return std::nullopt;
  auto v = nlohmann::json::parse(*out, nullptr, false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

// Calls per second and p99 of both servers, and ours over theirs (above 1 is
// faster); the server's CPU time per call too where the client read it (a
// server process of its own, over stdio).
inline void count_against_sdk(benchmark::State& state, const nlohmann::json& ours,
                              const nlohmann::json& theirs) {
  state.counters["calls_per_s"] = ours["calls_per_s"].get<double>();
  state.counters["p99_us"] = ours["p99_us"].get<double>();
  state.counters["sdk_calls_per_s"] = theirs["calls_per_s"].get<double>();
  state.counters["sdk_p99_us"] = theirs["p99_us"].get<double>();
  state.counters["ratio"] = ours["calls_per_s"].get<double>() / theirs["calls_per_s"].get<double>();
  if (ours.contains("server_cpu_us")) state.counters["server_cpu_us"] = ours["server_cpu_us"].get<double>();
  if (theirs.contains("server_cpu_us"))
    state.counters["sdk_server_cpu_us"] = theirs["server_cpu_us"].get<double>();
}

}  // namespace veltrix::bench
