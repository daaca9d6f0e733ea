#pragma once
// EndsHold: wraps a transport for the span of one operation (a discovery
// search) so that a DMX hold whose time runs out is ended on time and the
// search stops when a caller cancels.
//
// Before each RDM message it passes on (send_request, send_request_patiently,
// send_discovery) it ends an expired hold: clears the hold deadline and calls
// the wrapped transport's stop_dmx. send_discovery fails with "transport:
// discovery cancelled", sending nothing, once any cancellation flag is raised.
// send_dmx and stop_dmx clear the hold deadline (the caller has taken the
// output in hand). Everything else is passed on unchanged; dropping the
// wrapper does nothing.
//
// All four parts are borrowed and must outlive the wrapper.

#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::rdm {

class EndsHold final : public RdmTransport {
 public:
  EndsHold(RdmTransport& inner, std::optional<Instant>& hold_until, const CancelFlags& cancel_flags,
           Clock& clock)
      : inner_(inner), hold_until_(hold_until), cancel_flags_(cancel_flags), clock_(clock) {}

  Result<MaybeReply, TransportError> send_request(ByteView request) override;
  Result<PatientReply, TransportError> send_request_patiently(ByteView request,
                                                              Duration patience) override;
  Result<MaybeReply, TransportError> send_discovery(ByteView request) override;
  bool can_send_dmx() override { return inner_.can_send_dmx(); }
  Status<TransportError> send_dmx(const DmxFrame& frame) override;
  void stop_dmx() override;
  bool stop_ends_output() override { return inner_.stop_ends_output(); }
  std::optional<std::string> dmx_ended() override { return inner_.dmx_ended(); }
  std::optional<DmxFrame> held_dmx() override { return inner_.held_dmx(); }
  std::vector<wire::Heard> heard() override { return inner_.heard(); }
  std::optional<Duration> last_round_trip() override { return inner_.last_round_trip(); }
  Result<std::optional<std::vector<Uid>>, TransportError> known_devices(
      bool rebuild, const StopCheck& stop) override {
    return inner_.known_devices(rebuild, stop);
  }
  std::optional<PortAddress> universe() override { return inner_.universe(); }
  std::optional<NodeAddress> node() override { return inner_.node(); }
  void set_pause_stop(StopCheck stop) override { inner_.set_pause_stop(std::move(stop)); }

 private:
  void end_expired_hold();

  RdmTransport& inner_;
  std::optional<Instant>& hold_until_;
  const CancelFlags& cancel_flags_;
  Clock& clock_;
};

}  // namespace veltrix::rdm
