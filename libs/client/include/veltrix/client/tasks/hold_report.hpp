#pragma once
// What the DMX levels sheet and the hold banner read of a DMX hold: whether
// every slot is at zero, and each held channel's identity.

#include <cstdint>

#include "veltrix/tasks/output/hold_report.hpp"

namespace veltrix::client {

// Whether no channel is up; nothing else is looked at.
bool is_zero(const tasks::output::HoldReport& report);

// A held channel's identity: its DMX channel (each is listed once per hold).
std::int64_t id(const tasks::output::HeldChannel& channel);

}  // namespace veltrix::client
