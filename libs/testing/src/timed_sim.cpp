/*
 * Passes calls on to an inner line and moves the clock by the time a request would have taken. It
 * can also pretend that the DMX output was taken away: take_output sets the reason, and a
 * successful send_dmx or any stop_dmx clears it.
 */
#include "veltrix/testing/timed_sim.hpp"

namespace veltrix::testing {

void TimedSim::take_output(std::string why) { taken_ = std::move(why); }

void TimedSim::pass(bool answered, rdm::Duration otherwise) {
  const auto round_trip = inner_->last_round_trip();
  // The measured round trip counts only for an answered request; with silence, an error or no
  // measurement, the full wait passes.
  clock_->advance(answered && round_trip ? *round_trip : otherwise);
}

Result<rdm::MaybeReply, rdm::TransportError> TimedSim::send_request(rdm::ByteView request) {
  auto reply = inner_->send_request(request);
  pass(reply && reply->has_value(), kReplyWindow);
  return reply;
}

Result<rdm::PatientReply, rdm::TransportError> TimedSim::send_request_patiently(
    rdm::ByteView request, rdm::Duration patience) {
  auto reply = inner_->send_request_patiently(request, patience);
  pass(reply && reply->outcome != rdm::PatientReply::Outcome::None, patience);
  return reply;
}

Result<rdm::MaybeReply, rdm::TransportError> TimedSim::send_discovery(rdm::ByteView request) {
  return inner_->send_discovery(request);  // discovery's pacing sleeps on the line's own clock
}

Status<rdm::TransportError> TimedSim::send_dmx(const rdm::DmxFrame& frame) {
  auto sent = inner_->send_dmx(frame);
  // A failed send leaves the output taken.
  if (sent) taken_.reset();
  return sent;
}

void TimedSim::stop_dmx() {
  taken_.reset();
  inner_->stop_dmx();
}

std::optional<std::string> TimedSim::dmx_ended() {
  return taken_ ? taken_ : inner_->dmx_ended();
}

std::optional<rdm::DmxFrame> TimedSim::held_dmx() {
  // While the output is taken, no frame is reported as held, whatever the inner line says.
  if (taken_) return std::nullopt;
  return inner_->held_dmx();
}

}  // namespace veltrix::testing
