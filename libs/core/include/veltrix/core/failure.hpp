#pragma once
// Internal failures: a fault the program cannot go on from (a broken
// invariant, not bad input). `fail` records what failed and where, then ends
// the process through std::terminate, whose handler (the application log's,
// once installed) reads it back with `current_failure`.
//
//   if (!table_ok) core::fail("parameter table out of order");
//
// The record is kept in place on the failing thread (the message cut at
// 1 KiB), so failing needs no memory: a failure may be that memory ran out.
//
// Last releases: what puts out the output a program holds on its lines when
// it ends without its usual release (a failure's end, a quit the window
// cannot answer). Each is a plain function that allocates nothing and
// starts no thread; it may run on any thread, more than once, and while
// other threads still run.
//
//   core::add_last_release(&Network::release_every_hold);   // once, where holds begin
//   core::run_last_releases();                               // in a failure's handler

#include <cstddef>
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

inline constexpr std::size_t kFailureMessageSize = 1024;
inline constexpr std::size_t kFailureLocationSize = 512;

[[noreturn]] void fail(std::string_view message,
                       std::source_location where = std::source_location::current());

// The failure `fail` recorded on this thread, if any.
std::optional<Failure> current_failure();

// The same without a copy (both null when there is none), for a handler
// that may have no memory to copy into; valid for the thread's life.
struct FailureText {
  const char* message = nullptr;
  const char* location = nullptr;
};
FailureText current_failure_text() noexcept;

using LastRelease = void (*)() noexcept;
// Adds `release` once (a repeat is ignored); false when the eight places are taken.
bool add_last_release(LastRelease release) noexcept;
// Runs every release added, in the order added.
void run_last_releases() noexcept;

}  // namespace veltrix::core
