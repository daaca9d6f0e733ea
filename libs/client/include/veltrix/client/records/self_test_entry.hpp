#pragma once
// What the fixture report lists under one self-test: its short notes.

#include <string>
#include <vector>

#include "veltrix/findings/snapshot/self_test_entry.hpp"

namespace veltrix::client {

// In this order: the status's text; the result label (even empty), else
// "result code " and the code; "restricts DMX while running" when it does;
// "must be stopped" when it does not stop by itself. The description is
// never part of it; empty when none applies.
std::vector<std::string> notes(const findings::snapshot::SelfTestEntry& entry);

}  // namespace veltrix::client
