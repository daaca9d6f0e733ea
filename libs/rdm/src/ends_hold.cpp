/*
 * Wraps a transport and stops held DMX output once its time is up. There is no timer: expiry is
 * noticed only when the next request or discovery comes through.
 */
#include "veltrix/rdm/ends_hold.hpp"

namespace veltrix::rdm {

void EndsHold::end_expired_hold() {
  if (hold_until_ && clock_.now() >= *hold_until_) {
    // Cleared so that later requests do not stop the output again.
    hold_until_.reset();
    inner_.stop_dmx();
  }
}

Result<MaybeReply, TransportError> EndsHold::send_request(ByteView request) {
  end_expired_hold();
  return inner_.send_request(request);
}

Result<PatientReply, TransportError> EndsHold::send_request_patiently(ByteView request,
                                                                      Duration patience) {
  end_expired_hold();
  return inner_.send_request_patiently(request, patience);
}

Result<MaybeReply, TransportError> EndsHold::send_discovery(ByteView request) {
  // Checked first, so a cancelled discovery neither reaches the line nor ends a hold.
  if (any_set(cancel_flags_)) return TransportError("discovery cancelled");
  end_expired_hold();
  return inner_.send_discovery(request);
}

Status<TransportError> EndsHold::send_dmx(const DmxFrame& frame) {
  // A new frame replaces the held one, so the old deadline must not cut it short.
  hold_until_.reset();
  return inner_.send_dmx(frame);
}

void EndsHold::stop_dmx() {
  hold_until_.reset();
  inner_.stop_dmx();
}

}  // namespace veltrix::rdm
