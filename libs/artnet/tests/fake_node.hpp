#pragma once
// A scripted Art-Net node for the network and transport tests: its own UDP
// socket on 127.0.0.1, a thread that logs every packet it receives and
// answers through a handler the test sets, built with this component's
// encoders. Replies may be held back by a delay, or until the test lets
// them go, to see requests overlap. settled() tells when the node has
// handled everything sent to it so far, idle() when it has sent its delayed
// and held answers too.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "network/udp_socket.hpp"
#include "veltrix/artnet/packet.hpp"

namespace veltrix::artnet::test {

using namespace std::chrono_literals;

class FakeNode {
 public:
  struct Answer {
    Bytes datagram;
    std::chrono::milliseconds delay{0};
    bool held = false;  // kept until release_held(), whatever the delay
  };
  // Called on the node's thread for every packet; returns what to send back.
  using Handler = std::function<std::vector<Answer>(const Packet&)>;

  FakeNode() {
    socket_ = std::move(*detail::UdpSocket::bind(rdm::NodeAddress::v4({127, 0, 0, 1}, 0), 5ms));
    thread_ = std::thread([this] { run(); });
  }
  ~FakeNode() {
    stop_ = true;
    thread_.join();
  }

  rdm::NodeAddress address() const { return socket_.local_address(); }
  void on(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  // Sends `datagram` to `to` now, from the node's socket.
  void send(const Bytes& datagram, const rdm::NodeAddress& to) const {
    if (!(to == socket_.local_address())) sent_bytes_.fetch_add(datagram.size());
    (void)socket_.send_to(datagram, to);
  }
  // The bytes of every datagram it sent (its answers, and those sent through
  // send()) to another socket than its own, all told.
  std::uint64_t sent_bytes() const { return sent_bytes_.load(); }
  // Every packet received so far.
  std::vector<Packet> received() {
    std::lock_guard lock(mutex_);
    return log_;
  }
  // The number of packets received so far.
  std::size_t count() {
    std::lock_guard lock(mutex_);
    return log_.size();
  }
  template <class T>
  std::vector<T> received_of() {
    std::vector<T> out;
    for (const Packet& p : received()) {
      if (auto* t = p.as<T>()) out.push_back(*t);
    }
    return out;
  }
  // Waits until `done` holds over the log, at most `limit`.
  bool wait_for(const std::function<bool(const std::vector<Packet>&)>& done,
                std::chrono::milliseconds limit = 3000ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return done(log_); });
  }
  // Waits until the node has handled every datagram that reached it before
  // this call and sent its answers (those held back by a delay aside): it
  // sends itself a marker, which its socket queues behind them. False when
  // that takes longer than `limit`.
  bool settled(std::chrono::milliseconds limit = 3000ms) {
    std::uint64_t mark;
    {
      std::lock_guard lock(mutex_);
      mark = ++markers_sent_;
    }
    Bytes marker(kMarker.begin(), kMarker.end());
    for (int i = 0; i < 8; ++i) marker.push_back(static_cast<std::uint8_t>(mark >> (8 * i)));
    send(marker, address());
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return markers_read_ >= mark; });
  }
  // As settled, and once every answer held back by a delay or held for the
  // test has gone too (those to the datagrams that reached it before this
  // call included).
  bool idle(std::chrono::milliseconds limit = 3000ms) {
    for (;;) {
      if (!settled(limit)) return false;
      std::unique_lock lock(mutex_);
      const auto gone = [&] { return pending_.empty() && held_.empty() && sending_ == 0; };
      if (gone()) return true;
      if (!changed_.wait_for(lock, limit, gone)) return false;
    }
  }
  // Waits until at least `n` answers are held for the test, at most `limit`.
  bool holding(std::size_t n, std::chrono::milliseconds limit = 3000ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return held_.size() >= n; });
  }
  // Lets every held answer go at once; how many there were.
  std::size_t release_held() {
    std::size_t released = 0;
    {
      std::lock_guard lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      for (Pending& p : held_) {
        p.at = now;
        pending_.push_back(std::move(p));
      }
      released = held_.size();
      held_.clear();
    }
    changed_.notify_all();
    return released;
  }
  // The most RDM requests it held unanswered at once (by a delay or for the test).
  std::size_t most_outstanding() {
    std::lock_guard lock(mutex_);
    return most_outstanding_;
  }

 private:
  struct Pending {
    std::chrono::steady_clock::time_point at;
    Bytes datagram;
    rdm::NodeAddress to;
    bool rdm;
  };

  void run() {
    std::vector<std::uint8_t> buffer(2048);
    while (!stop_) {
      flush_due();
      auto got = socket_.receive(buffer);
      if (!got) continue;
      if (got->length == kMarker.size() + 8 &&
          std::equal(kMarker.begin(), kMarker.end(), buffer.begin())) {
        std::uint64_t mark = 0;
        for (int i = 0; i < 8; ++i) mark |= std::uint64_t{buffer[kMarker.size() + i]} << (8 * i);
        {
          std::lock_guard lock(mutex_);
          markers_read_ = std::max(markers_read_, mark);
        }
        changed_.notify_all();
        continue;
      }
      auto packet = Packet::decode(ByteView(buffer.data(), got->length));
      if (!packet) continue;
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        log_.push_back(*packet);
        handler = handler_;
      }
      changed_.notify_all();
      if (!handler) continue;
      const bool is_rdm = packet->as<ArtRdm>() != nullptr;
      for (Answer& a : handler(*packet)) {
        if (a.delay.count() == 0 && !a.held) {
          send(a.datagram, got->from);
          continue;
        }
        {
          std::lock_guard lock(mutex_);
          Pending answer{std::chrono::steady_clock::now() + a.delay, std::move(a.datagram), got->from, is_rdm};
          (a.held ? held_ : pending_).push_back(std::move(answer));
          std::size_t rdm_pending = sending_rdm_;
          for (const auto& p : pending_) rdm_pending += p.rdm;
          for (const auto& p : held_) rdm_pending += p.rdm;
          most_outstanding_ = std::max(most_outstanding_, rdm_pending);
        }
        changed_.notify_all();
      }
    }
  }

  // Sends the answers that are due. Until they have gone (and their bytes
  // are counted in sent_bytes) they count as being sent, so that idle()
  // does not tell a pacer that nothing is on its way meanwhile.
  void flush_due() {
    std::vector<Pending> due;
    {
      std::lock_guard lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->at <= now) {
          due.push_back(std::move(*it));
          it = pending_.erase(it);
        } else {
          ++it;
        }
      }
      sending_ += due.size();
      for (const auto& p : due) sending_rdm_ += p.rdm;
    }
    if (due.empty()) return;
    for (const auto& p : due) send(p.datagram, p.to);
    {
      std::lock_guard lock(mutex_);
      sending_ -= due.size();
      for (const auto& p : due) sending_rdm_ -= p.rdm;
    }
    changed_.notify_all();
  }

  static constexpr std::string_view kMarker = "fake-node-settled";

  detail::UdpSocket socket_;
  std::atomic<bool> stop_{false};
  mutable std::atomic<std::uint64_t> sent_bytes_{0};
  std::uint64_t markers_sent_ = 0;
  std::uint64_t markers_read_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  Handler handler_;
  std::vector<Packet> log_;
  std::vector<Pending> pending_;
  std::vector<Pending> held_;  // until release_held()
  std::size_t sending_ = 0;  // taken from pending_, not yet sent
  std::size_t sending_rdm_ = 0;  // of them, answers to RDM requests
  std::size_t most_outstanding_ = 0;
  std::thread thread_;
};

// A poll reply of one output port on `universe` (RDM on, GoodOutputB given).
inline ArtPollReply reply_for(rdm::PortAddress universe) {
  ArtPollReply r;
  r.ip = {127, 0, 0, 1};
  r.short_name.shown = "Fake";
  r.long_name.shown = "Fake node";
  r.net_switch = universe.net();
  r.sub_switch = universe.sub_net();
  r.num_ports = 1;
  r.port_types = {0x80, 0, 0, 0};
  r.sw_out = {universe.universe(), 0, 0, 0};
  r.good_output_b = Quad{0x20, 0, 0, 0};  // RDM on, discovery not running
  r.status3 = 0x00;
  return r;
}

}  // namespace veltrix::artnet::test
