#pragma once
// The next line a server writes on a pipe, for the tests that talk to it
// over standard input and output.

#include <poll.h>
#include <unistd.h>

#include <string>

namespace veltrix::mcp::protocol::testing {

// The next line the server writes on `fd`, waiting at most ten seconds for
// it; empty when none came. `pending` keeps what was read past the line.
inline std::string next_line(int fd, std::string& pending) {
  for (;;) {
    if (const auto nl = pending.find('\n'); nl != std::string::npos) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      return line;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10'000) != 1) return {};
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return {};
    pending.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace veltrix::mcp::protocol::testing
