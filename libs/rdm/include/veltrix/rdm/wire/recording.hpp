#pragma once
// wire::Recording: a line transport that wraps another and makes an Exchange
// of every call that puts something on the line or asks the interface for its
// device table, handing each to an observer as soon as the inner call has
// returned. It changes nothing of what the inner transport does or returns.
//
//   auto line = std::make_unique<wire::Recording>(
//       std::move(widget), [&tape](const wire::Exchange& e) { tape.append(e); });
//
// Recorded: every send_request ("request"), send_request_patiently
// ("patient"), send_discovery ("discovery"); send_dmx ("dmx_hold") when the
// frame differs from the last one sent successfully, or when it fails;
// stop_dmx ("dmx_stop") when a frame had been sent since the last stop;
// known_devices ("listed") when the inner transport keeps a table. at_us
// counts from the recording's creation to the call, or to the end of the
// recorded call before it (its at_us plus its elapsed_us) where that is
// later: calls follow one another, and an inner transport's own time may run
// ahead of the clock. elapsed_us is the time around the call, or for
// requests the inner transport's own last_round_trip when it reports one.
// last_round_trip() is the recording's own: the last request's elapsed_us,
// absent after a failed one.
//
// Threads: one caller at a time, like any transport; the observer runs inside
// the call on the caller's thread and does its own locking if it shares.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::rdm::wire {

class Recording final : public RdmTransport {
 public:
  using Observer = std::function<void(const Exchange&)>;

  // Owns `inner`; `observer` may be empty. Times are read from `clock`, which
  // must outlive the recording.
  Recording(std::unique_ptr<RdmTransport> inner, Observer observer, Clock& clock = system_clock());

  RdmTransport& inner() { return *inner_; }
  // Replaces the observer (an empty one records nothing more). Call it only
  // between calls on the line, like any other use of the transport.
  void set_observer(Observer observer) { observer_ = std::move(observer); }

  Result<MaybeReply, TransportError> send_request(ByteView request) override;
  Result<PatientReply, TransportError> send_request_patiently(ByteView request,
                                                              Duration patience) override;
  Result<MaybeReply, TransportError> send_discovery(ByteView request) override;
  bool can_send_dmx() override { return inner_->can_send_dmx(); }
  Status<TransportError> send_dmx(const DmxFrame& frame) override;
  void stop_dmx() override;
  bool stop_ends_output() override { return inner_->stop_ends_output(); }
  std::optional<std::string> dmx_ended() override { return inner_->dmx_ended(); }
  std::optional<DmxFrame> held_dmx() override { return inner_->held_dmx(); }
  std::vector<Heard> heard() override { return inner_->heard(); }
  std::optional<Duration> last_round_trip() override { return last_request_; }
  Result<std::optional<std::vector<Uid>>, TransportError> known_devices(
      bool rebuild, const StopCheck& stop) override;
  std::optional<PortAddress> universe() override { return inner_->universe(); }
  std::optional<NodeAddress> node() override { return inner_->node(); }
  void set_pause_stop(StopCheck stop) override { inner_->set_pause_stop(std::move(stop)); }

 private:
  // A record of `kind` for a call that started at `start`, timed up to now.
  Exchange begin(Kind kind, Instant start, ByteView request);
  // elapsed_us of a request: the inner transport's own time when it has one.
  void take_own_time(Exchange& record);
  // Hands `record` on, started no sooner than the last one handed on ended.
  void emit(Exchange record);

  // The last frame sent successfully: levels without trailing zeros, length.
  struct SentFrame {
    Bytes levels;
    std::size_t length = 0;
    friend bool operator==(const SentFrame&, const SentFrame&) = default;
  };

  std::unique_ptr<RdmTransport> inner_;
  Observer observer_;
  Clock& clock_;
  Instant origin_;
  std::optional<Duration> last_request_;
  std::optional<SentFrame> last_frame_;
  std::uint64_t ended_us_ = 0;  // when the last recorded call ended
};

}  // namespace veltrix::rdm::wire
