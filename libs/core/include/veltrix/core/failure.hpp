#pragma once
// Internal failures: a fault the program cannot go on from (a broken
// invariant, not bad input). `fail` records what failed and where, then ends
// the process through std::terminate, whose handler (the application log's,
// once installed) reads it back with `current_failure`.
//
//   if (!table_ok) core::fail("parameter table out of order");

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace veltrix::core {

struct Failure {
  std::string message;
  // "file:line:column"
  std::string location;
};

[[noreturn]] void fail(std::string_view message,
                       std::source_location where = std::source_location::current());

// The failure `fail` recorded on this thread, if any.
std::optional<Failure> current_failure();

}  // namespace veltrix::core
