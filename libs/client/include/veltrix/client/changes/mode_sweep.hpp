#pragma once
// What the mode sweep sheet adds to the engine's sweep records: the checks a
// sweep can run, in the order the sheet offers them, and the list identities
// of a sweep's columns and differences. The records themselves (`SweepRecord`,
// `SweepColumn`, `SweepDifference`, `SweepProgress`, `Original`, and the
// session's `ModeSweepStep`) are shown as the engine gives them.

#include <array>
#include <cstdint>
#include <string>

#include "veltrix/diagnostics/sweep/sweep_column.hpp"
#include "veltrix/diagnostics/sweep/sweep_difference.hpp"
#include "veltrix/diagnostics/sweep/sweep_request.hpp"

namespace veltrix::client {

// Snapshot, load, walk.
inline constexpr std::array<diagnostics::sweep::SweepCheck, 3> kSweepChecks = {
    diagnostics::sweep::SweepCheck::Snapshot, diagnostics::sweep::SweepCheck::Load,
    diagnostics::sweep::SweepCheck::Walk};

// A column's list identity: its personality number.
std::uint8_t id(const diagnostics::sweep::SweepColumn& column);

// A difference's list identity: the difference as compact JSON, so equal
// differences share it and any two that differ in anything (kind, modes,
// line or sentence) do not. Only for telling rows apart while the
// application runs; never stored or sent.
std::string id(const diagnostics::sweep::SweepDifference& difference);

}  // namespace veltrix::client
