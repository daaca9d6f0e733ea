#include "veltrix/core/failure.hpp"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>

namespace veltrix::core {
namespace {

// What `fail` recorded on this thread, in place: a thread_local with no
// destructor, so a thread's first failure registers nothing and allocates
// nothing (with no memory left, registering a destructor is itself fatal).
struct Recorded {
  bool set;
  char message[kFailureMessageSize];
  char location[kFailureLocationSize];
};
thread_local Recorded t_failure;

void copy_cut(char* to, std::size_t size, std::string_view from) {
  const std::size_t n = from.size() < size - 1 ? from.size() : size - 1;
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// Fixed slots, never freed: registering allocates nothing, running reads no lock.
constexpr std::size_t kReleases = 8;
std::atomic<LastRelease> g_releases[kReleases];

}  // namespace

void fail(std::string_view message, std::source_location where) {
  Recorded& failure = t_failure;
  copy_cut(failure.message, sizeof failure.message, message);
  std::snprintf(failure.location, sizeof failure.location, "%s:%u:%u", where.file_name(),
                static_cast<unsigned>(where.line()), static_cast<unsigned>(where.column()));
  failure.set = true;
  std::terminate();
}

std::optional<Failure> current_failure() {
  const Recorded& failure = t_failure;
  if (!failure.set) return std::nullopt;
  return Failure{std::string(failure.message), std::string(failure.location)};
}

FailureText current_failure_text() noexcept {
  const Recorded& failure = t_failure;
  if (!failure.set) return {};
  return {failure.message, failure.location};
}

bool add_last_release(LastRelease release) noexcept {
  for (std::atomic<LastRelease>& slot : g_releases) {
    LastRelease empty = nullptr;
    if (slot.load() == release) return true;
    if (slot.compare_exchange_strong(empty, release)) return true;
    if (empty == release) return true;
  }
  return false;
}

void run_last_releases() noexcept {
  for (std::atomic<LastRelease>& slot : g_releases)
    if (LastRelease release = slot.load()) release();
}

}  // namespace veltrix::core
