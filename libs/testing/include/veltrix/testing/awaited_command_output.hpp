#pragma once
// Runs a shell command as command_output does, but returns only once the
// command and every process it started have ended, those that detached and
// run on in the background (daemons) included: the command runs below a
// keeper process that adopts each orphan among them and waits for it. For a
// test that starts a daemon inside its folders and removes them afterwards,
// so that nothing still running writes into or removes from a folder being
// removed. A command that leaves a process running for good never returns.
//
//   const auto out = testing::awaited_command_output("dbus-run-session -- ... 2>&1");

#include <optional>
#include <string>

namespace veltrix::testing {

std::optional<std::string> awaited_command_output(const std::string& command);

}  // namespace veltrix::testing
