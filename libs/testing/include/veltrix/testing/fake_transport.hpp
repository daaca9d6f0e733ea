#pragma once
// FakeTransport: a scripted line for tests and benchmarks. It plays two parts,
// which may be combined:
//
// 1. A script of answers. Each RDM message sent (send_request,
//    send_request_patiently or send_discovery) takes the next Answer of the
//    script, in order. An answer is built from the request it answers, so a
//    scripted ACK carries the request's transaction number and UIDs unless the
//    test spoils them on purpose:
//
//      FakeTransport line;
//      line.script(Answer::ack_timer(5),                 // 00 05: 500 ms
//                  Answer::ack({0x01, 0x02}).with_tn_offset(-1),
//                  Answer::silence(),
//                  Answer::bytes({0xCC, 0x01}),          // garbled
//                  Answer::ack().late());                // after the usual window
//
// 2. Simulated responders, which answer whatever the script does not:
//    DISC_UNIQUE_BRANCH (with their encoded UID, colliding when several answer),
//    DISC_MUTE and DISC_UN_MUTE. Each has a Behaviour for the ways real units
//    misbehave during discovery; two responders given the same UID collide.
//
//      line.add_responder(Uid{0x7FF1, 1});
//      line.add_responder(Uid{0x7FF1, 2}, Behaviour::NeverMutes);
//
// Everything sent is logged (calls()) and counted (branches(), mutes()...).
// DMX output is held and stopped as a real transport would, and every answer
// of the optional operations can be set. With a FakeClock attached, each
// message moves the time on by its answer's duration (round_trip() by
// default), so deadlines and limits can be tested without real waiting.
//
// A FakeTransport is not thread-safe (a transport serves one call at a time).

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/rdm/mute_reply.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::testing {

// What the fake does with one message. Replies are built from the request:
// destination and source swapped, same transaction number, sub-device and
// PID, the response class of the request's class (0x10 -> 0x11, 0x20 -> 0x21,
// 0x30 -> 0x31), message count 0, a correct checksum; the with_* modifiers
// then spoil whichever part a test needs wrong.
class Answer {
 public:
  // A reply with this response type and parameter data.
  static Answer response(rdm::ResponseType type, rdm::Bytes data = {});
  static Answer ack(rdm::Bytes data = {}) {
    return response(rdm::ResponseType::Ack, std::move(data));
  }
  // ACK_TIMER with a two-byte estimate in tenths of a second.
  static Answer ack_timer(std::uint16_t tenths);
  // ACK_TIMER_HI_RES with a two-byte estimate in milliseconds.
  static Answer ack_timer_hi_res(std::uint16_t ms);
  // ACK_OVERFLOW carrying one part.
  static Answer overflow(rdm::Bytes part) {
    return response(rdm::ResponseType::AckOverflow, std::move(part));
  }
  // NACK_REASON with a two-byte reason code.
  static Answer nack(std::uint16_t reason);
  // These exact bytes, whatever the request (garbage, a truncated reply...).
  static Answer bytes(rdm::Bytes raw);
  // A DISC_UNIQUE_BRANCH reply naming `uid`.
  static Answer discovery_reply(const rdm::Uid& uid);
  // Built by `make` from the decoded request (checksum not verified).
  static Answer custom(std::function<rdm::Bytes(const rdm::RdmPacket& request)> make);
  // Built by `make`, or no reply when it gives none.
  static Answer custom_or_silence(
      std::function<std::optional<rdm::Bytes>(const rdm::RdmPacket& request)> make);
  // No reply.
  static Answer silence();
  // The send fails with TransportError(message).
  static Answer error(std::string message);

  // Modifiers of a built reply.
  Answer& with_source(const rdm::Uid& uid) {
    source_ = uid;
    return *this;
  }
  Answer& with_destination(const rdm::Uid& uid) {
    destination_ = uid;
    return *this;
  }
  Answer& with_tn_offset(int offset) {
    tn_offset_ = offset;
    return *this;
  }
  Answer& with_command_class(rdm::CommandClass cc) {
    command_class_ = cc;
    return *this;
  }
  Answer& with_pid(std::uint16_t pid) {
    pid_ = pid;
    return *this;
  }
  Answer& with_sub_device(std::uint16_t sub_device) {
    sub_device_ = sub_device;
    return *this;
  }
  Answer& with_message_count(std::uint8_t count) {
    message_count_ = count;
    return *this;
  }
  Answer& with_response_type(std::uint8_t type) {
    response_type_ = type;
    return *this;
  }
  // The checksum's last byte is off by one.
  Answer& with_bad_checksum() {
    bad_checksum_ = true;
    return *this;
  }
  // The reply comes after the interface's usual window: a patient send gets
  // it as "late"; a plain send_request gets no reply; send_discovery, which
  // has no notion of lateness, gets it.
  Answer& late() {
    late_ = true;
    return *this;
  }
  // The exchange takes this long on an attached FakeClock.
  Answer& takes(rdm::Duration duration) {
    takes_ = duration;
    return *this;
  }

  // The reply bytes for `request`, or nothing (silence, error).
  std::optional<rdm::Bytes> build(rdm::ByteView request) const;
  bool is_error() const { return kind_ == Kind::Error; }
  bool is_late() const { return late_; }
  const std::string& error_message() const { return error_; }
  const std::optional<rdm::Duration>& duration() const { return takes_; }

 private:
  enum class Kind : std::uint8_t { Reply, Raw, Custom, Silence, Error };
  explicit Answer(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::uint8_t response_type_ = 0;
  rdm::Bytes data_;
  std::function<std::optional<rdm::Bytes>(const rdm::RdmPacket&)> make_;
  std::string error_;
  std::optional<rdm::Uid> source_;
  std::optional<rdm::Uid> destination_;
  int tn_offset_ = 0;
  std::optional<rdm::CommandClass> command_class_;
  std::optional<std::uint16_t> pid_;
  std::optional<std::uint16_t> sub_device_;
  std::optional<std::uint8_t> message_count_;
  bool bad_checksum_ = false;
  bool late_ = false;
  std::optional<rdm::Duration> takes_;
};

// How a simulated responder takes part in discovery.
enum class Behaviour : std::uint8_t {
  // Answers DISC_UNIQUE_BRANCH inside its range until muted; acknowledges
  // DISC_MUTE and DISC_UN_MUTE addressed to it.
  Normal,
  // Answers branches inside its range but never acknowledges DISC_MUTE
  // (and so is never muted).
  NeverMutes,
  // Acknowledges DISC_MUTE but goes on answering branches inside its range.
  IgnoresMute,
  // Answers every DISC_UNIQUE_BRANCH, whatever the range and whether muted;
  // acknowledges its mutes.
  Obnoxious,
  // As Normal, but its branch replies are corrupt every time (checksum off).
  Garbled,
};

// How several branch replies at once come back.
enum class CollisionStyle : std::uint8_t {
  // Bytes that never decode (the default: an ideal line's collision).
  Garbage,
  // The bitwise OR of the replies, as on a real line; now and then this
  // decodes to a UID no responder has, which the search must survive.
  WiredOr,
};

class FakeTransport final : public rdm::RdmTransport {
 public:
  // One call the fake received.
  enum class Op : std::uint8_t {
    SendRequest,
    SendRequestPatiently,
    SendDiscovery,
    SendDmx,
    StopDmx,
    KnownDevices,
  };
  struct Call {
    Op op;
    rdm::Bytes bytes;                       // the request (RDM sends only)
    std::optional<rdm::Duration> patience;  // SendRequestPatiently only
    bool rebuild = false;                   // KnownDevices only
  };

  struct Responder {
    rdm::Uid uid;
    Behaviour behaviour = Behaviour::Normal;
    rdm::MuteReply mute_reply;
    bool muted = false;
  };

  FakeTransport() = default;

  // --- the script
  // Appends answers, used in order by the next RDM messages.
  template <class... A>
  FakeTransport& script(A&&... answers) {
    (script_.push_back(std::forward<A>(answers)), ...);
    return *this;
  }
  // The answer to every message once the script is used up and no responder
  // answers. Unset (the default): silence.
  FakeTransport& otherwise(Answer answer) {
    otherwise_ = std::move(answer);
    return *this;
  }
  std::size_t script_left() const { return script_.size(); }

  // --- simulated responders
  Responder& add_responder(const rdm::Uid& uid, Behaviour behaviour = Behaviour::Normal,
                           rdm::MuteReply mute_reply = {});
  // The responders, to change their behaviour or mute state between calls.
  std::vector<Responder>& responders() {
    indexed_ = false;
    return responders_;
  }
  void set_collision_style(CollisionStyle style) { collision_style_ = style; }
  // Line noise on branches: every `n`th DISC_UNIQUE_BRANCH (counting from the
  // first) gets garbage instead of its answer; 0 turns it off.
  void garble_every(std::size_t n) { garble_every_ = n; }
  // Every `n`th DISC_UNIQUE_BRANCH loses its answer; 0 turns it off.
  void drop_every(std::size_t n) { drop_every_ = n; }

  // --- time
  // Each message moves `clock` on by its answer's duration, or by `round_trip`.
  void attach_clock(FakeClock* clock) { clock_ = clock; }
  void set_round_trip(rdm::Duration duration) { round_trip_ = duration; }
  // What last_round_trip() reports (default: nothing).
  void report_round_trip(std::optional<rdm::Duration> duration) { reported_round_trip_ = duration; }

  // --- what was sent
  const std::vector<Call>& calls() const { return calls_; }
  // The RDM messages sent, decoded (checksum not verified), in order.
  std::vector<rdm::RdmPacket> sent_packets() const;
  std::size_t count(Op op) const;
  std::size_t branches() const { return branches_; }  // DISC_UNIQUE_BRANCH sent
  std::size_t mutes() const { return mutes_; }        // DISC_MUTE sent
  std::size_t un_mutes() const { return un_mutes_; }  // DISC_UN_MUTE sent
  // Keep the call log (default); a benchmark turns it off, counters stay.
  void keep_log(bool keep) { keep_log_ = keep; }
  void clear_log();

  // --- DMX and the other questions
  void set_can_send_dmx(bool can) { can_send_dmx_ = can; }
  // send_dmx fails with this message (and holds nothing) while set.
  void fail_dmx(std::optional<std::string> message) { dmx_failure_ = std::move(message); }
  void set_stop_ends_output(bool ends) { stop_ends_output_ = ends; }
  void set_held(std::optional<rdm::DmxFrame> frame) { held_ = std::move(frame); }
  void set_dmx_ended(std::optional<std::string> why) { dmx_ended_ = std::move(why); }
  void set_heard(std::vector<rdm::wire::Heard> heard) { heard_ = std::move(heard); }
  // What known_devices answers: a list, nothing (the default), or a failure.
  void set_known_devices(std::optional<std::vector<rdm::Uid>> uids) { known_ = std::move(uids); }
  void fail_known_devices(std::optional<std::string> message) {
    known_failure_ = std::move(message);
  }
  // What the stop check answered at the last known_devices call.
  std::optional<bool> last_stop_check() const { return last_stop_check_; }
  void set_universe(std::optional<rdm::PortAddress> universe) { universe_ = universe; }
  void set_node(std::optional<rdm::NodeAddress> node) { node_ = node; }
  std::size_t dmx_stops() const { return count(Op::StopDmx); }

  // --- RdmTransport
  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView request) override;
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(
      rdm::ByteView request, rdm::Duration patience) override;
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView request) override;
  bool can_send_dmx() override { return can_send_dmx_; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& frame) override;
  void stop_dmx() override;
  bool stop_ends_output() override { return stop_ends_output_; }
  std::optional<std::string> dmx_ended() override { return dmx_ended_; }
  std::optional<rdm::DmxFrame> held_dmx() override { return held_; }
  std::vector<rdm::wire::Heard> heard() override { return heard_; }
  std::optional<rdm::Duration> last_round_trip() override { return reported_round_trip_; }
  Result<std::optional<std::vector<rdm::Uid>>, rdm::TransportError> known_devices(
      bool rebuild, const rdm::StopCheck& stop) override;
  std::optional<rdm::PortAddress> universe() override { return universe_; }
  std::optional<rdm::NodeAddress> node() override { return node_; }

 private:
  // The answer of one RDM message: the script's next, else the responders',
  // else `otherwise`. Late replies carry their flag.
  struct Outcome {
    std::optional<rdm::Bytes> reply;
    bool late = false;
    std::optional<std::string> error;
  };
  Outcome answer(Op op, rdm::ByteView request, std::optional<rdm::Duration> patience);
  std::optional<Outcome> responders_answer(Op op, rdm::ByteView request);
  std::optional<rdm::Bytes> branch_reply(const rdm::RdmPacket& request);
  std::optional<rdm::Bytes> mute_reply(const rdm::RdmPacket& request, bool mute);
  void count_message(rdm::ByteView request);
  void pass_time(const std::optional<rdm::Duration>& duration);

  std::deque<Answer> script_;
  std::optional<Answer> otherwise_;
  std::vector<Responder> responders_;
  // Responders by UID (sorted 48-bit numbers) and those that answer every
  // branch, so that a branch costs the responders near its range only.
  void reindex();
  bool indexed_ = false;
  std::vector<std::pair<std::uint64_t, std::size_t>> by_uid_;
  std::vector<std::size_t> everywhere_;
  CollisionStyle collision_style_ = CollisionStyle::Garbage;
  std::size_t garble_every_ = 0;
  std::size_t drop_every_ = 0;

  FakeClock* clock_ = nullptr;
  rdm::Duration round_trip_{};
  std::optional<rdm::Duration> reported_round_trip_;

  std::vector<Call> calls_;
  bool keep_log_ = true;
  std::size_t op_counts_[6] = {};
  std::size_t branches_ = 0;
  std::size_t mutes_ = 0;
  std::size_t un_mutes_ = 0;

  bool can_send_dmx_ = true;
  std::optional<std::string> dmx_failure_;
  bool stop_ends_output_ = false;
  std::optional<rdm::DmxFrame> held_;
  std::optional<std::string> dmx_ended_;
  std::vector<rdm::wire::Heard> heard_;
  std::optional<std::vector<rdm::Uid>> known_;
  std::optional<std::string> known_failure_;
  std::optional<bool> last_stop_check_;
  std::optional<rdm::PortAddress> universe_;
  std::optional<rdm::NodeAddress> node_;
};

}  // namespace veltrix::testing
