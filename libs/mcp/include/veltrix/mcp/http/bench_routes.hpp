#pragma once
// The forwarded-line routes: "/bench/scan", "/bench/monitor",
// "/bench/monitor-line", "/bench/load" and "/bench/sweep". While the desktop
// application serves its line, the standalone server relays every live call
// here. Each route reads its body as a `Routed` request (the optional
// "universe" beside the request record's own keys), chooses the line, applies
// its own refusals, registers the call in the server's Drives, runs the line
// operation on a thread of its own and answers, always with status 200,
// {"report": record} or {"error": sentence}. Only the JSON body reader answers
// otherwise: 415 (not JSON), 400 (not valid JSON), 422 (wrong shape).
//
// A client that hangs up raises the call's stop flag; the call stays
// registered until the line operation has returned.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "veltrix/mcp/http/routes.hpp"
#include "veltrix/mcp/http/server.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::http {

template <class T>
struct Routed {
  std::optional<std::uint16_t> universe;
  T request;
};

const json::Codec& json_codec(const Routed<tasks::scan::ScanRequest>*);
const json::Codec& json_codec(const Routed<tasks::watch::WatchRequest>*);
const json::Codec& json_codec(const Routed<tasks::watch::LineWatchRequest>*);
const json::Codec& json_codec(const Routed<tasks::load::LoadRequest>*);
const json::Codec& json_codec(const Routed<tasks::sweep::SweepRequest>*);

inline constexpr const char* kFullFrame =
    "a full frame is for a person at the bench, not an assistant";
inline constexpr const char* kNameTheUnit =
    "name the unit to drive (`uid`): a forwarded load never picks one for itself";
inline constexpr const char* kWalkRefused =
    "a channel walk is judged by a person at the bench, not an assistant";
// The most seconds of holding a load sweep through the route may take in all.
inline constexpr std::uint32_t kMostSweepLoadSeconds = 1800;

// The five routes over `routes`, for `Services::bench_routes`.
std::map<std::string, Handler> bench_routes(const Routes& routes);

}  // namespace veltrix::mcp::http
