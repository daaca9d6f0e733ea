#include "veltrix/mcp/protocol/stdio.hpp"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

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

// The output of a stdio session. While the reader works through the lines
// of one read, the answers it gives itself are held and go out together in
// one write once those lines are done (or once much is held, or it has been
// held a while), so a client with several requests in flight gets their
// answers in one read. A message from any other thread first sends what is
// held, so messages leave in the order they were given.
class StdioOutput {
 public:
  explicit StdioOutput(int fd) : fd_(fd) {}

  void send(std::string message) {
    message += '\n';
    std::lock_guard lock(mutex_);
    if (holding_ && std::this_thread::get_id() == reader_) {
      if (held_.empty()) held_since_ = std::chrono::steady_clock::now();
      held_ += message;
      if (held_.size() >= kHeldBytes) flush_locked();
      return;
    }
    if (!held_.empty()) {
      held_ += message;
      flush_locked();
      return;
    }
    write_all(fd_, message);
  }

  // The reader begins the lines of one read.
  void hold() {
    std::lock_guard lock(mutex_);
    reader_ = std::this_thread::get_id();
    holding_ = true;
  }
  // Between two lines: what has been held long enough goes.
  void between_lines() {
    std::lock_guard lock(mutex_);
    if (!held_.empty() && std::chrono::steady_clock::now() - held_since_ >= kHeldTime) flush_locked();
  }
  // The lines of the read are done: everything held goes.
  void release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    flush_locked();
  }

 private:
  static constexpr std::size_t kHeldBytes = 64 * 1024;
  static constexpr std::chrono::microseconds kHeldTime{200};

  void flush_locked() {
    if (held_.empty()) return;
    write_all(fd_, held_);
    held_.clear();
  }

  int fd_;
  std::mutex mutex_;
  std::string held_;
  bool holding_ = false;
  std::thread::id reader_;
  std::chrono::steady_clock::time_point held_since_;
};

}  // namespace

bool serve_stdio(Service& service, int in_fd, int out_fd, StdioSettings settings) {
  StdioOutput output(out_fd);
  Session session(service, [&output](std::string message) { output.send(std::move(message)); });
  std::string buffer;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(in_fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t start = 0;
    output.hold();
    for (std::size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string_view line(buffer.data() + start, nl - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.find_first_not_of(" \t") != std::string_view::npos) {
        session.receive(line);
        output.between_lines();
      }
    }
    output.release();
    buffer.erase(0, start);
  }
  // The output is still open: what runs now still answers, if it ends in time.
  if (settings.input_ended) settings.input_ended();
  session.settle(settings.release_limit);
  session.finish();
  return session.initialized();
}

}  // namespace veltrix::mcp::protocol
