#include "veltrix/mcp/protocol/stdio.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "veltrix/mcp/protocol/session.hpp"

namespace veltrix::mcp::protocol {

namespace {

// What a line's buffer keeps between lines; a longer line's room goes.
constexpr std::size_t kKeptCapacity = 1 << 20;

// Once the server stops, how long a write waits for a client that reads
// nothing more before the output counts as gone: the stop keeps to its
// limit whether or not the client still reads.
constexpr std::chrono::milliseconds kStoppedWriteWait{1000};

// The server's output. What the reader writes itself (the answers to the
// requests answered at once, quick calls and what they send) is held until
// it has handled every whole line it read, and leaves in one write just
// before it reads again: a lone request's answer goes as soon as its call
// has cleaned up, with nothing left to do between the write that wakes the
// client and the read that waits for its next line, and the answers to
// requests that came together go together. Calls in lanes write from their
// own threads at once. One lock keeps every write whole.
//
// A write waits for the client to read for as long as the server serves;
// once it stops (the stop descriptor turned readable, or the reading ended)
// a write the client takes nothing of for kStoppedWriteWait gives up, and
// so does every write after it, as after a write the client is gone for.
// A write never waits where nothing can wake it: a socket is written
// without waiting, a pipe or a terminal through a description of its own
// opened non-blocking (so the one the process shares keeps its flags),
// or where none can be opened a piece at a time once poll says it takes
// one (PIPE_BUF bytes go whole into a pipe with room); a file as it is.
class Output {
 public:
  Output(int fd, int stop_fd) : fd_(fd), stop_fd_(stop_fd), reader_(std::this_thread::get_id()) {
    struct stat about {};
    if (::fstat(fd, &about) == 0) {
      kind_ = S_ISSOCK(about.st_mode)                          ? Kind::Socket
              : S_ISREG(about.st_mode) || S_ISBLK(about.st_mode) ? Kind::File
                                                                 : Kind::Stream;
    }
    if (kind_ == Kind::Stream)
      own_fd_ = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(),
                       O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ended_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  }
  ~Output() {
    if (own_fd_ >= 0) ::close(own_fd_);
    if (ended_fd_ >= 0) ::close(ended_fd_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string message) {
    message += '\n';
    if (std::this_thread::get_id() == reader_.load(std::memory_order_relaxed)) {
      held_ += message;
      if (held_.size() >= kHoldLimit) flush();
      return;
    }
    std::lock_guard lock(mutex_);
    write_all(message);
  }

  // On the reader: writes what it holds.
  void flush() {
    if (held_.empty()) return;
    {
      std::lock_guard lock(mutex_);
      write_all(held_);
    }
    held_.clear();
  }

  // On the reader, once it reads no more: what it holds leaves, and what it
  // writes from then on goes at once. From now on the server is ending, and
  // a write waiting on a client that reads nothing more gives up.
  void stop_holding() {
    ending_.store(true, std::memory_order_relaxed);
    if (ended_fd_ >= 0) {
      const std::uint64_t one = 1;
      (void)!::write(ended_fd_, &one, sizeof one);
    }
    flush();
    reader_.store(std::thread::id(), std::memory_order_relaxed);
  }

 private:
  enum class Kind { Socket, File, Stream };

  // Past this much held output the reader writes it without waiting for the
  // end of what it read.
  static constexpr std::size_t kHoldLimit = 64 * 1024;

  // Under the lock.
  void write_all(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size() && !gone_) {
      const ssize_t n = write_some(text.substr(done));
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!wait_writable()) gone_ = true;
        continue;
      }
      gone_ = true;  // the client is gone; the end of input follows
    }
  }

  // Writes some of `text` without waiting where the descriptor may block.
  ssize_t write_some(std::string_view text) {
    switch (kind_) {
      case Kind::File:
        return ::write(fd_, text.data(), text.size());
      case Kind::Socket:
        return ::send(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      case Kind::Stream:
        break;
    }
    if (own_fd_ >= 0) return ::write(own_fd_, text.data(), text.size());
    pollfd ready{fd_, POLLOUT, 0};
    const int polled = ::poll(&ready, 1, 0);
    if (polled < 0) return -1;
    if (polled == 0) {
      errno = EAGAIN;
      return -1;
    }
    return ::write(fd_, text.data(), std::min<std::size_t>(text.size(), PIPE_BUF));
  }

  // Until the descriptor takes more (true), or, once the server is ending,
  // until kStoppedWriteWait has passed with nothing taken (false).
  bool wait_writable() {
    std::optional<std::chrono::steady_clock::time_point> give_up;
    for (;;) {
      const bool ending = ending_.load(std::memory_order_relaxed);
      if (ending && !give_up) give_up = std::chrono::steady_clock::now() + kStoppedWriteWait;
      int timeout = -1;
      if (give_up) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            *give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        timeout = static_cast<int>(left.count());
      }
      // Once ending only the output is waited for.
      pollfd fds[3] = {{fd_, POLLOUT, 0}, {ending ? -1 : stop_fd_, POLLIN, 0},
                       {ending ? -1 : ended_fd_, POLLIN, 0}};
      const int n = ::poll(fds, 3, timeout);
      if (n < 0 && errno != EINTR) return false;
      if (n <= 0) continue;
      if (fds[0].revents != 0) return true;  // writable, or a failure the write tells
      ending_.store(true, std::memory_order_relaxed);
    }
  }

  int fd_;
  int stop_fd_;
  int ended_fd_ = -1;
  Kind kind_ = Kind::Stream;
  int own_fd_ = -1;  // the stream's own non-blocking description
  std::atomic<bool> ending_{false};
  std::atomic<std::thread::id> reader_;
  std::mutex mutex_;
  bool gone_ = false;  // under the lock
  std::string held_;
};

}  // namespace

namespace {

// Waits until `in_fd` has something to read (true) or `stop_fd` says stop
// (false). With no stop descriptor it does not wait: the read does.
bool wait_for_input(int in_fd, int stop_fd) {
  if (stop_fd < 0) return true;
  for (;;) {
    pollfd fds[2] = {{in_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return true;  // the read tells what is wrong
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0) return true;
  }
}

}  // namespace

bool serve_stdio(Service& service, int in_fd, int out_fd, StdioSettings settings) {
  Output output(out_fd, settings.stop_fd);
  Session session(service, [&output](std::string message) { output.write(std::move(message)); });
  const std::size_t limit = settings.line_limit;
  // A line's start that waits for the rest; once the line is over the
  // limit nothing more of it is kept, and the rest is skipped up to its end.
  std::string partial;
  bool skipping = false;
  const auto too_long = [&] {
    output.write(error_message(
        nullptr, {kParseError, "Parse error: a message over the " + std::to_string(limit) +
                                   " bytes this server reads"}));
  };
  char chunk[65536];
  for (;;) {
    output.flush();
    if (!wait_for_input(in_fd, settings.stop_fd)) break;
    const ssize_t n = ::read(in_fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Each byte is looked at once: whole lines are read where they came,
    // and only a line's unfinished start is copied, to `partial`.
    const std::string_view got(chunk, static_cast<std::size_t>(n));
    std::size_t start = 0;
    while (start < got.size()) {
      const std::size_t nl = got.find('\n', start);
      const bool whole = nl != std::string_view::npos;
      const std::string_view piece = got.substr(start, (whole ? nl : got.size()) - start);
      start = whole ? nl + 1 : got.size();
      if (skipping) {
        skipping = !whole;
        continue;
      }
      // Room for the line and a carriage return before its line feed.
      if (partial.size() + piece.size() > limit + 1) {
        // Refused once; the rest of the line goes unread.
        too_long();
        partial.clear();
        partial.shrink_to_fit();
        skipping = !whole;
        continue;
      }
      std::string_view line = piece;
      if (!partial.empty() || !whole) {
        partial.append(piece);
        if (!whole) break;
        line = partial;
      }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > limit) {
        too_long();
      } else if (line.find_first_not_of(" \t") != std::string_view::npos) {
        session.receive(line);
      }
      partial.clear();
      if (partial.capacity() > kKeptCapacity) partial.shrink_to_fit();
    }
  }
  output.stop_holding();
  // The output is still open: what runs now still answers, if it ends in time.
  if (settings.input_ended) settings.input_ended();
  if (!session.settle(settings.release_limit)) {
    // What still runs at the limit is told so, rather than left unanswered.
    session.finish(RpcError{kInternalError, kStoppedBeforeTheEnd});
  }
  session.finish();
  return session.initialized();
}

}  // namespace veltrix::mcp::protocol
