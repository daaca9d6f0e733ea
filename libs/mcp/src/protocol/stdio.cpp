#include "veltrix/mcp/protocol/stdio.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

#include "veltrix/mcp/protocol/session.hpp"

namespace veltrix::mcp::protocol {

namespace {

void write_all(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client is gone; the end of input follows
    done += static_cast<std::size_t>(n);
  }
}

// The server's output. What the reader writes itself (the answers to the
// requests answered at once, quick calls and what they send) is held until
// it has handled every whole line it read, and leaves in one write just
// before it reads again: a lone request's answer goes as soon as its call
// has cleaned up, with nothing left to do between the write that wakes the
// client and the read that waits for its next line, and the answers to
// requests that came together go together. Calls in lanes write from their
// own threads at once. One lock keeps every write whole.
class Output {
 public:
  Output(int fd) : fd_(fd), reader_(std::this_thread::get_id()) {}

  void write(std::string message) {
    message += '\n';
    if (std::this_thread::get_id() == reader_.load(std::memory_order_relaxed)) {
      held_ += message;
      if (held_.size() >= kHoldLimit) flush();
      return;
    }
    std::lock_guard lock(mutex_);
    write_all(fd_, message);
  }

  // On the reader: writes what it holds.
  void flush() {
    if (held_.empty()) return;
    {
      std::lock_guard lock(mutex_);
      write_all(fd_, held_);
    }
    held_.clear();
  }

  // On the reader, once it reads no more: what it holds leaves, and what it
  // writes from then on goes at once.
  void stop_holding() {
    flush();
    reader_.store(std::thread::id(), std::memory_order_relaxed);
  }

 private:
  // Past this much held output the reader writes it without waiting for the
  // end of what it read.
  static constexpr std::size_t kHoldLimit = 64 * 1024;

  int fd_;
  std::atomic<std::thread::id> reader_;
  std::mutex mutex_;
  std::string held_;
};

}  // namespace

bool serve_stdio(Service& service, int in_fd, int out_fd, StdioSettings settings) {
  Output output(out_fd);
  Session session(service, [&output](std::string message) { output.write(std::move(message)); });
  std::string buffer;
  char chunk[65536];
  for (;;) {
    output.flush();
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
  output.stop_holding();
  // The output is still open: what runs now still answers, if it ends in time.
  if (settings.input_ended) settings.input_ended();
  session.settle(settings.release_limit);
  session.finish();
  return session.initialized();
}

}  // namespace veltrix::mcp::protocol
