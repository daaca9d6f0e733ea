#pragma once
// wire::replay::Replay: a line transport that answers from recorded exchanges
// instead of a line, so that a recorded visit can be examined again without
// the hardware (and our own tests can reproduce a field problem).
//
//   auto log = wire::replay::read_log(text);          // exchanges + per-line errors
//   auto line = std::make_unique<Replay>(log.exchanges, universe);
//   Controller controller(std::move(line), me);       // discovery, reads... as on the line
//
// A request is answered with what was recorded for an equal request (equal
// in destination, sub-device, PID, command class, parameter data and whether
// its checksum is right; not in transaction number or sender), the recorded
// reply rewritten so that it answers the new request (destination and
// transaction number, checksum kept exactly as right or wrong as recorded).
// Answers recorded for one request are given in order, the last repeated for
// ever. Discovery is acted out over the devices the recording showed,
// honouring DISC_MUTE / DISC_UN_MUTE; what the recording cannot answer stays
// silent. A recorded failure comes back as a TransportError with the recorded
// sentence. The replay never fails on its own account.
//
// One caller at a time, like any transport; no threads, no locks.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "veltrix/json/error.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::rdm::wire::replay {

// What a request is looked up by: the parts a responder looks at when the
// bytes decode as an RDM message (checksum not verified), else the bytes.
struct Key {
  bool decoded = false;
  Uid destination;
  std::uint16_t sub_device = 0;
  std::uint16_t pid = 0;
  std::uint8_t command_class = 0;
  Bytes data;  // the parameter data, or the whole bytes when not decoded
  bool checksum_ok = false;

  static Key of(ByteView request);
  friend auto operator<=>(const Key&, const Key&) = default;
};

// Recorded items given in order; once used up the last is given again.
template <class T>
class Script {
 public:
  void push(T item) { items_.push_back(std::move(item)); }
  // Made in its place, not moved in from a temporary.
  template <class... Args>
  void emplace(Args&&... args) {
    items_.emplace_back(std::forward<Args>(args)...);
  }
  // Requires at least one item.
  const T& next() {
    const T& item = items_[std::min(cursor_, items_.size() - 1)];
    if (cursor_ < items_.size()) ++cursor_;
    return item;
  }

 private:
  std::vector<T> items_;
  std::size_t cursor_ = 0;
};

// One recorded result of a request.
struct Reply {
  Bytes reply;
  Bytes request;  // the request it answered, as recorded
  Duration time{};
  bool late = false;
};
struct NoReply {};
struct Failure {
  std::string sentence;
};
using Answer = std::variant<Reply, NoReply, Failure>;

// A recorded device table, or its failure.
using ListItem = std::variant<std::vector<Uid>, Failure>;

// The answer to a request whose reply is `recorded`, rewritten for
// `request`: the destination (when it was the recorded sender) and the
// transaction number moved by the difference, the checksum kept off by as
// much as it was. Returned unchanged when either message is too short.
Bytes rewritten(Bytes recorded_reply, ByteView recorded_request, ByteView request);

class Replay final : public RdmTransport {
 public:
  // From the exchanges in recorded order (several logs of one line
  // concatenated) and the universe named by the first log.
  explicit Replay(const std::vector<Exchange>& exchanges,
                  std::optional<PortAddress> universe = std::nullopt);

  Result<MaybeReply, TransportError> send_request(ByteView request) override;
  Result<PatientReply, TransportError> send_request_patiently(ByteView request,
                                                              Duration patience) override;
  Result<MaybeReply, TransportError> send_discovery(ByteView request) override;
  bool can_send_dmx() override { return true; }
  Status<TransportError> send_dmx(const DmxFrame& frame) override;
  void stop_dmx() override { held_.reset(); }
  bool stop_ends_output() override { return false; }
  std::optional<DmxFrame> held_dmx() override { return held_; }
  std::optional<Duration> last_round_trip() override { return last_request_; }
  Result<std::optional<std::vector<Uid>>, TransportError> known_devices(
      bool rebuild, const StopCheck& stop) override;
  std::optional<PortAddress> universe() override { return universe_; }

  // The devices the recording showed, and those that answer discovery now.
  const std::set<Uid>& known() const { return known_; }
  const std::set<Uid>& awake() const { return awake_; }

 private:
  // The answer to a request after its mutes took effect: nothing, a failure,
  // or a reply already rewritten.
  std::optional<Answer> answer(ByteView request);
  void note_device(const Uid& uid);

  std::map<Key, Script<Answer>> answers_;
  std::map<Key, Script<Bytes>> branches_;
  std::optional<Script<ListItem>> lists_;
  std::set<Uid> known_;
  std::set<Uid> awake_;
  std::optional<DmxFrame> held_;
  std::optional<Duration> last_request_;
  std::optional<PortAddress> universe_;
};

// One line of a wire log that could not be read as an exchange.
struct LineError {
  std::size_t line = 0;  // numbered as the caller numbers the log's lines
  json::Error error;
  // "line {n}: {sentence}", the column added when the reader knew it.
  std::string message() const;
};

// The exchanges of a wire log's record lines (the text after its header
// line), one JSON object per line; blank lines are skipped. A line that does
// not read (corrupt, or cut short at the end of a truncated log) is left out
// and reported, the others are kept. `first_line` is the number of the text's
// first line.
struct ReadLog {
  std::vector<Exchange> exchanges;
  std::vector<LineError> errors;
};
ReadLog read_log(std::string_view text, std::size_t first_line = 1);

}  // namespace veltrix::rdm::wire::replay
