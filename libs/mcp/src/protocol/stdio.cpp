#include "veltrix/mcp/protocol/stdio.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "veltrix/mcp/protocol/session.hpp"

namespace veltrix::mcp::protocol {

namespace {

void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client is gone; the end of input follows
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool serve_stdio(Service& service, int in_fd, int out_fd, StdioSettings settings) {
  Session session(service, [out_fd](std::string message) {
    message += '\n';
    write_all(out_fd, message);
  });
  std::string buffer;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(in_fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Whole lines are read where they came; only a line's unfinished start
    // waits in `buffer` for the rest.
    std::string_view got(chunk, static_cast<std::size_t>(n));
    if (!buffer.empty()) {
      buffer.append(got);
      got = buffer;
    }
    std::size_t start = 0;
    for (std::size_t nl; (nl = got.find('\n', start)) != std::string_view::npos; start = nl + 1) {
      std::string_view line = got.substr(start, nl - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.find_first_not_of(" \t") != std::string_view::npos) session.receive(line);
    }
    if (buffer.empty()) {
      buffer.assign(got.substr(start));
    } else {
      buffer.erase(0, start);
    }
  }
  // The output is still open: what runs now still answers, if it ends in time.
  if (settings.input_ended) settings.input_ended();
  session.settle(settings.release_limit);
  session.finish();
  return session.initialized();
}

}  // namespace veltrix::mcp::protocol
