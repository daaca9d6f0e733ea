#pragma once
// Reading what a program the benchmark started writes on a pipe.

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace veltrix::bench {

// Reads `fd` into `output` until `done(output)` says so, the output ends or
// `limit` passes; false unless `done` said so.
template <class Done>
bool read_until(int fd, std::string& output, std::chrono::milliseconds limit, Done done) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + limit;
  char buffer[65536];
  while (!done(output)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace veltrix::bench
