#pragma once
// FakeWidget: a small stand-in for a DMX USB Pro on the master side of a
// pseudo-terminal, for tests of the widget driver and of sessions on a widget. It cuts the bytes it receives into frames with its own
// simple reader (not the driver's parser), records every request, and answers
// each one as the test's script says.

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltrix::enttec::widget::testing {

using Bytes = std::vector<std::uint8_t>;

struct Request {
  std::uint8_t label;
  Bytes payload;
  friend bool operator==(const Request&, const Request&) = default;
};

// One frame as a widget writes it.
inline Bytes frame_of(std::uint8_t label, const Bytes& payload) {
  Bytes out{0x7E, label, static_cast<std::uint8_t>(payload.size() & 0xFF),
            static_cast<std::uint8_t>(payload.size() >> 8)};
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(0xE7);
  return out;
}

// What the fake does after a request: wait, then write these bytes.
struct Reply {
  std::chrono::milliseconds after{0};
  Bytes bytes;
};

class FakeWidget {
 public:
  // The script: the replies to the n-th request (counted from 0).
  using Script = std::function<std::vector<Reply>(const Request&, std::size_t n)>;

  explicit FakeWidget(Script script) : script_(std::move(script)) {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    path_ = name;
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
  }
  ~FakeWidget() {
    thread_ = {};
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // Writes bytes to the driver at once, outside the script.
  void say(const Bytes& bytes) {
    std::lock_guard lock(write_mutex_);
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    (void)n;
  }

  // Waits (up to 5 s) until `count` requests arrived; gives them all.
  std::vector<Request> requests(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return requests_.size() >= count; });
    return requests_;
  }

  // Unplugs the widget: the master side goes away.
  void unplug() {
    thread_ = {};
    ::close(master_);
    master_ = -1;
  }

 private:
  void run(std::stop_token stop) {
    Bytes buffer;
    while (!stop.stop_requested()) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      std::uint8_t chunk[2048];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) continue;
      buffer.insert(buffer.end(), chunk, chunk + n);
      // The driver only ever sends whole, well-formed frames; anything else
      // before a start byte is skipped.
      while (!buffer.empty() && buffer[0] != 0x7E) buffer.erase(buffer.begin());
      while (buffer.size() >= 5 && buffer[0] == 0x7E) {
        const std::size_t length = buffer[2] + 256u * buffer[3];
        if (buffer.size() < length + 5) break;
        Request request{buffer[1], Bytes(buffer.begin() + 4, buffer.begin() + 4 + length)};
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length + 5));
        std::size_t index;
        {
          std::lock_guard lock(mutex_);
          index = requests_.size();
          requests_.push_back(request);
        }
        changed_.notify_all();
        for (const auto& reply : script_(request, index)) {
          if (reply.after.count() > 0) std::this_thread::sleep_for(reply.after);
          say(reply.bytes);
        }
      }
    }
  }

  Script script_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the master reads no hang-up while the driver reopens
  std::string path_;
  std::mutex mutex_;
  std::mutex write_mutex_;
  std::condition_variable changed_;
  std::vector<Request> requests_;
  std::jthread thread_;
};

}  // namespace veltrix::enttec::widget::testing
