#pragma once
// run: starts a command-line tool directly (no shell), its standard input
// empty, its output captured, and waits for it.
//
// The command text of errors is the program's path and the arguments joined
// with single spaces. A tool that cannot start fails with the system's error
// text; one that ends other than with status zero fails with what it printed
// on standard error (trimmed), else on standard output, else "exit status: N"
// or "signal: N (NAME)". A tool still running after `limit` (120 s: one
// waiting on the network must not hang the caller for good) is killed and
// fails with "timed out after 120 s".

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/assistants/error.hpp"
#include "veltrix/core/result.hpp"

namespace veltrix::assistants {

inline constexpr std::chrono::seconds kRunLimit{120};

Status<Error> run(const std::filesystem::path& program, const std::vector<std::string>& args,
                  std::chrono::milliseconds limit = kRunLimit);

}  // namespace veltrix::assistants
