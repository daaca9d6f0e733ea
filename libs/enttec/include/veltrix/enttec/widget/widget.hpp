#pragma once
// widget::Widget: one open USB DMX widget of the ENTTEC DMX USB Pro kind, and
// the three conversations the bench has with it: a query (a labelled request
// and the reply with the same label), a line exchange (an RDM request or a
// DISC_UNIQUE_BRANCH and what the widget then hears on the DMX line, label 5)
// and a plain send (DMX output, label 6).
//
// Used by one thread at a time; it starts no thread and takes no lock. Every
// read waits at most the port's 10 ms, so waits end close to their deadlines.
// A failed operation leaves the widget usable. An unplugged widget shows as
// EnttecError::PortGone at the first operation that touches the port.
//
//   auto widget = Widget::open("/dev/ttyUSB0");
//   auto params = widget->query(3, std::array<std::uint8_t, 2>{}, widget->query_timeout());

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/enttec/frame/message.hpp"
#include "veltrix/enttec/frame/parser.hpp"
#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/enttec/widget/enttec_error.hpp"
#include "veltrix/enttec/widget/port.hpp"
#include "veltrix/enttec/widget/receive_notes.hpp"

namespace veltrix::enttec::widget {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The widget's message labels the bench uses.
namespace label {
inline constexpr std::uint8_t kParameters = 3;
inline constexpr std::uint8_t kReceived = 5;
inline constexpr std::uint8_t kDmx = 6;
inline constexpr std::uint8_t kRdm = 7;
inline constexpr std::uint8_t kSerialNumber = 10;
inline constexpr std::uint8_t kDiscovery = 11;
}  // namespace label

// What the line answered in an exchange: the bytes heard without the widget's
// status byte, and the time from the request going out to their arrival.
struct LineAnswer {
  Bytes bytes;
  Duration round_trip{};
  friend bool operator==(const LineAnswer&, const LineAnswer&) = default;
};

class Widget {
 public:
  // How long a query waits (the parameters and serial-number queries).
  static constexpr Duration kQueryTimeout = std::chrono::milliseconds(500);
  // How long a line exchange waits for the reply to an RDM request (label 7).
  static constexpr Duration kRequestTimeout = std::chrono::milliseconds(250);
  // How long a line exchange waits for a DISC_UNIQUE_BRANCH answer (label 11).
  static constexpr Duration kDiscoveryTimeout = std::chrono::milliseconds(50);
  // The most one read takes, and the most a drain before an exchange reads.
  static constexpr std::size_t kReadChunk = 1024;
  static constexpr std::size_t kMaxDrain = 65536;
  // A whole frame of 604 bytes takes 105 ms at 57600 baud 8N1, and a widget
  // writes a frame whole: an unfinished frame kept while the port stays
  // silent twice that long has lost its rest (cut off by a glitch or a
  // replug) and is given up, so the answers after it are read. Silence is
  // judged only after reading what waits in the port, so a frame whose rest
  // is waiting there is finished however late the next operation comes.
  static constexpr Duration kUnfinishedFrameLimit = std::chrono::milliseconds(210);

  // Opens the serial port `name` for exclusive use. Fails with PortBusy,
  // PortMissing, PortDenied or Serial; `listing` (the system's by default)
  // tells a busy port from a missing one and, later, an unplugged widget.
  static Result<Widget, EnttecError> open(const std::string& name, Listing listing = list_ports);
  // A widget on a port the caller opened.
  explicit Widget(std::unique_ptr<Port> port);

  Widget(Widget&&) noexcept = default;
  Widget& operator=(Widget&&) noexcept = default;

  Duration query_timeout() const { return kQueryTimeout; }
  Duration request_timeout() const { return kRequestTimeout; }
  Duration discovery_timeout() const { return kDiscoveryTimeout; }

  // Writes one frame. Fails with PayloadTooLong over 600 bytes, or a port error.
  Status<EnttecError> send(std::uint8_t label, ByteView payload);

  // Sends a request and gives the payload of the widget's reply with the same
  // label. A reply of that label already waiting is stale and dropped first.
  // Fails with Timeout (label, timeout) or a port error.
  Result<Bytes, EnttecError> query(std::uint8_t label, ByteView payload, Duration timeout);

  // Sends an RDM request (label 7) or a DISC_UNIQUE_BRANCH (label 11) and
  // waits for the line's answer: nothing when `timeout` passes first. Replaces
  // notes(); sends the held DMX payload again afterwards (its failure is the
  // call's). Fails with PayloadTooLong or a port error.
  Result<std::optional<LineAnswer>, EnttecError> send_and_receive_dmx(std::uint8_t label,
                                                                      ByteView payload,
                                                                      Duration timeout);

  // Reads and parses one chunk; the number of bytes read, 0 when nothing came
  // within the port's read timeout.
  Result<std::size_t, EnttecError> read_once();
  // Reads what is already waiting in the port into the queue.
  Status<EnttecError> read_unread();

  // What was heard during the last line exchange.
  const ReceiveNotes& notes() const { return notes_; }

  // The DMX payload (start code and levels) last sent with label 6, which
  // every line exchange sends again; the owner sets it after a successful
  // send and clears it when DMX stops.
  const std::optional<Bytes>& held() const { return held_; }
  void set_held(Bytes payload) { held_ = std::move(payload); }
  void clear_held() { held_.reset(); }

  // Messages parsed and not yet consumed.
  std::size_t queued() const { return queue_.size(); }

 private:
  struct Queued {
    frame::Message message;
    rdm::Instant arrival;
  };

  // An I/O failure of the port, as PortGone when the port has left the listing.
  EnttecError port_error(IoFailure failure);
  // Gives up what the parser keeps once the port has given nothing for
  // kUnfinishedFrameLimit at `at`, queueing what came complete after the
  // unfinished frame's start. Called only once nothing is waiting.
  void give_up_unfinished(rdm::Instant at);

  std::unique_ptr<Port> port_;
  frame::Parser parser_;
  // When the port last gave bytes while the parser keeps an unfinished
  // frame; none while it keeps none.
  std::optional<rdm::Instant> last_heard_;
  std::deque<Queued> queue_;
  ReceiveNotes notes_;
  std::optional<Bytes> held_;
};

}  // namespace veltrix::enttec::widget
