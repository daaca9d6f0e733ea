#pragma once
// TimedSim: a line (usually the simulated one) whose every exchange moves a
// FakeClock on by the round trip the line modelled, so hold ends, poll
// deadlines and caps run without real waiting; and whose held frame a test
// can take away as another source taking the universe would.
//
//   auto clock = std::make_unique<FakeClock>();
//   auto line = std::make_unique<TimedSim>(
//       std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), *clock);
//   TimedSim* sim = line.get();
//   rdm::Controller controller(std::move(line), me, std::move(clock));
//   ... sim->take_output("another console took the universe");
//
// An exchange that gets no reply moves the clock by what a real line waits:
// the reply window for a plain request, the patience for a patient one.
// Discovery moves it not at all.

#include <memory>
#include <optional>
#include <string>

#include "veltrix/rdm/transport.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::testing {

class TimedSim final : public rdm::RdmTransport {
 public:
  // How long an unanswered plain request takes.
  static constexpr rdm::Duration kReplyWindow = std::chrono::milliseconds(250);

  // `clock` must outlive the line.
  TimedSim(std::unique_ptr<rdm::RdmTransport> inner, FakeClock& clock)
      : inner_(std::move(inner)), clock_(&clock) {}

  rdm::RdmTransport& inner() { return *inner_; }

  // The held frame is gone and dmx_ended() says `why`, until DMX is sent or
  // stopped again.
  void take_output(std::string why);

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView request) override;
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(
      rdm::ByteView request, rdm::Duration patience) override;
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView request) override;
  bool can_send_dmx() override { return inner_->can_send_dmx(); }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& frame) override;
  void stop_dmx() override;
  bool stop_ends_output() override { return inner_->stop_ends_output(); }
  std::optional<std::string> dmx_ended() override;
  std::optional<rdm::DmxFrame> held_dmx() override;
  std::vector<rdm::wire::Heard> heard() override { return inner_->heard(); }
  std::optional<rdm::Duration> last_round_trip() override { return inner_->last_round_trip(); }
  Result<std::optional<std::vector<rdm::Uid>>, rdm::TransportError> known_devices(
      bool rebuild, const rdm::StopCheck& stop) override {
    return inner_->known_devices(rebuild, stop);
  }
  std::optional<rdm::PortAddress> universe() override { return inner_->universe(); }
  std::optional<rdm::NodeAddress> node() override { return inner_->node(); }
  void set_pause_stop(rdm::StopCheck stop) override { inner_->set_pause_stop(std::move(stop)); }

 private:
  // Moves the clock by the modelled round trip, else by `otherwise`.
  void pass(bool answered, rdm::Duration otherwise);

  std::unique_ptr<rdm::RdmTransport> inner_;
  FakeClock* clock_;
  std::optional<std::string> taken_;
};

}  // namespace veltrix::testing
