#pragma once
// The three requests the live tasks send the engine (a load test, a DMX hold,
// a sweep across personalities), built from the plain integers the model
// holds. They are the engine's own records; nothing is written as JSON here.
// Every integer is narrowed to the engine's width, and one that does not fit
// is refused with a ClientError naming it, so a wrapped value never reaches
// the line.
//
//   auto request = load_request(80, 30, {{1, 255}, {2, 0}});   // slots [[1,255],[2,0]]
//   auto plan = hold_plan(std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt);
//   auto sweep = sweep_request("7FF0:00000002", {1, 2}, SweepCheck::Walk, 0);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/tasks/output/hold_plan.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"

namespace veltrix::client {

// (channel, level) pairs as the model holds them.
using LevelPairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// A load test of the monitored unit at `level` for `seconds`, with the slots
// held at levels of their own (none: an empty list).
tasks::load::LoadRequest load_request(std::int64_t level, std::int64_t seconds,
                                            const LevelPairs& slots);

// The levels to hold: for `fixture` (none: channels are DMX slots), every
// slot at `all` first when given, then `levels` in order; the placement
// (start address, footprint) and the slot count only when given.
tasks::output::HoldPlan hold_plan(const std::optional<std::string>& fixture,
                                        std::optional<std::int64_t> all, const LevelPairs& levels,
                                        std::optional<std::pair<std::int64_t, std::int64_t>> placed,
                                        std::optional<std::int64_t> slots);

// A sweep of the unit through `personalities` (in that order), running
// `check` in each for `seconds` (0 for the step-by-step sweep).
tasks::sweep::SweepRequest sweep_request(std::string_view uid,
                                               const std::vector<std::int64_t>& personalities,
                                               tasks::sweep::SweepCheck check,
                                               std::int64_t seconds);

}  // namespace veltrix::client
