#pragma once
// RdmTransport: the one interface through which the engine reaches a line of
// fixtures. It carries raw RDM bytes out and back (the engine encodes and
// decodes them), drives DMX levels, and answers a few questions about the line.
//
// Implementations: the Art-Net and USB widget transports, the simulated line,
// the recording and replay transports, EndsHold, and the test fakes of
// veltrix::testing. A transport is owned by one user (the controller, or a
// wrapper that owns it), may move between threads, and serves one call at a
// time. No operation throws; failures are TransportError values.
//
// Request bytes are one encoded RDM message; reply bytes are what the
// interface received, unchecked.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/dmx.hpp"
#include "veltrix/rdm/node_address.hpp"
#include "veltrix/rdm/transport_error.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"
#include "veltrix/rdm/wire/heard.hpp"

namespace veltrix::rdm {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The result of a patient request: nothing within the patience, a reply inside
// the interface's usual window, or a reply after it but within the patience.
// The wire log names the outcomes "none", "on_time" and "late".
struct PatientReply {
  enum class Outcome : std::uint8_t { None, OnTime, Late };

  Outcome outcome = Outcome::None;
  Bytes reply;  // empty for None

  static PatientReply none() { return {}; }
  static PatientReply on_time(Bytes reply) { return {Outcome::OnTime, std::move(reply)}; }
  static PatientReply late(Bytes reply) { return {Outcome::Late, std::move(reply)}; }

  friend bool operator==(const PatientReply&, const PatientReply&) = default;
};

// Reply bytes, or nothing when no reply came.
using MaybeReply = std::optional<Bytes>;

// Answers true once the caller wants a transport to stop gathering.
using StopCheck = std::function<bool()>;

class RdmTransport {
 public:
  virtual ~RdmTransport() = default;

  // 1. Sends one request (GET, SET, DISC_MUTE or DISC_UN_MUTE) and waits the
  //    interface's usual window for a reply.
  virtual Result<MaybeReply, TransportError> send_request(ByteView request) = 0;
  // 2. As send_request, but waits up to `patience` and tells whether the reply
  //    came inside the usual window or after it.
  virtual Result<PatientReply, TransportError> send_request_patiently(ByteView request,
                                                                      Duration patience) = 0;
  // 3. Sends a DISC_UNIQUE_BRANCH; the reply is one responder's encoded UID or
  //    the garbage of several answering at once.
  virtual Result<MaybeReply, TransportError> send_discovery(ByteView request) = 0;
  // 4. Whether this transport can put DMX levels on the line.
  virtual bool can_send_dmx() = 0;
  // 5. Puts the frame on the line and holds it there (repeating it) until
  //    another frame or stop_dmx.
  virtual Status<TransportError> send_dmx(const DmxFrame& frame) = 0;
  // 6. Ends DMX output. Failures are the transport's own business.
  virtual void stop_dmx() = 0;
  // 7. True when stopping leaves the universe at zero rather than without
  //    signal (an Art-Net node repeats the last frame it got).
  virtual bool stop_ends_output() = 0;
  // 8. Why DMX output this transport was holding ended without a stop_dmx.
  virtual std::optional<std::string> dmx_ended() { return std::nullopt; }
  // 9. The frame the transport is holding on the line now.
  virtual std::optional<DmxFrame> held_dmx() = 0;
  // 10. What the interface said during the last exchange besides the reply.
  virtual std::vector<wire::Heard> heard() { return {}; }
  // 11. The transport's own measure of the last request's duration (a
  //     simulated line's modelled delay, a replay's recorded time).
  virtual std::optional<Duration> last_round_trip() { return std::nullopt; }
  // 12. The interface's own list of the devices on the line, read instead of
  //     a discovery sweep; `rebuild` asks it to rebuild the list first, and
  //     `stop` answers true once the caller wants it to stop gathering.
  //     Nothing means the transport keeps no such list.
  virtual Result<std::optional<std::vector<Uid>>, TransportError> known_devices(
      bool rebuild, const StopCheck& stop) {
    (void)rebuild;
    (void)stop;
    return std::optional<std::vector<Uid>>{};
  }
  // 13. The Art-Net universe this line is.
  virtual std::optional<PortAddress> universe() { return std::nullopt; }
  // 14. The address of the Art-Net node that carries this line.
  virtual std::optional<NodeAddress> node() { return std::nullopt; }
  // 15. Until replaced, the transport's own pauses (a paced simulated line's
  //     wait before each discovery answer) end early once `stop` answers
  //     true; an empty check lets them run their course. Transports that
  //     never pause ignore it; wrappers pass it on.
  virtual void set_pause_stop(StopCheck stop) { (void)stop; }
};

}  // namespace veltrix::rdm
