#pragma once
// What the mode sweep sheet adds to the engine's sweep records: the checks a
// sweep can run, in the order the sheet offers them, and the list identities
// of a sweep's columns and differences. The records themselves (`SweepRecord`,
// `SweepColumn`, `SweepDifference`, `SweepProgress`, `Original`, and the
// session's `ModeSweepStep`) are shown as the engine gives them.

#include <array>
#include <cstdint>
#include <string>

#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_difference.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"

namespace veltrix::client {

// Snapshot, load, walk.
inline constexpr std::array<tasks::sweep::SweepCheck, 3> kSweepChecks = {
    tasks::sweep::SweepCheck::Snapshot, tasks::sweep::SweepCheck::Load,
    tasks::sweep::SweepCheck::Walk};

// A column's list identity: its personality number.
std::uint8_t id(const tasks::sweep::SweepColumn& column);

// A difference's list identity: the difference as compact JSON, so equal
// differences share it and any two that differ in anything (kind, modes,
// line or sentence) do not. Only for telling rows apart while the
// application runs; never stored or sent.
std::string id(const tasks::sweep::SweepDifference& difference);

}  // namespace veltrix::client
