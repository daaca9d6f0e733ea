#pragma once
// Controller: the request/response engine of one line. It owns the line's
// transport and sends every unicast GET and SET to the units on it, doing the
// protocol work every caller would otherwise repeat: a fresh transaction
// number per message, checking that the reply answers this request, waiting
// out ACK_TIMER deferrals and asking again, collecting ACK_OVERFLOW parts,
// turning a NACK into an error with its reason, ending an expired DMX hold,
// and stopping at a deadline or when a caller cancels.
//
// Threads: a controller is used by one thread at a time (its owner keeps it
// behind a mutex). The one exception is the cancellation flags, which any
// thread may raise at any time; a raised flag stops the next message, and a
// deferral wait is cut into sleeps of at most 50 ms so that it ends promptly.
//
//   Controller line(std::move(transport), Uid(0x7FF0, 1));
//   auto data = line.get_sub(unit, 0, 0x0060, {});   // DEVICE_INFO
//   if (!data) log(data.error().message());

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/collected_status.hpp"
#include "veltrix/rdm/discovery.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/reply_memo.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

struct DeviceIdentity;
namespace pid {
struct DeviceInfo;
}
namespace pid::config {
struct EnumLabel;
}
namespace pid::e1_37_1 {
struct PresetStatus;
}

// A random starting transaction number for a new controller.
std::uint8_t first_transaction_number();

class Controller {
 public:
  // The controller of the line `transport`, sending as `uid`. With no clock
  // given it uses the system clock.
  Controller(std::unique_ptr<RdmTransport> transport, const Uid& uid,
             std::unique_ptr<Clock> clock = nullptr);

  // Sends one request and returns the reply that answers it. `command_class`
  // is GET (0x20) or SET (0x30); the reply must carry the matching response
  // class, come from `destination` to this controller with the request's
  // transaction number and, unless `any_pid`, the request's PID. ACK_TIMER
  // deferrals are waited out and the request sent again (at most
  // max_ack_timers of them); ACK_OVERFLOW parts are collected (at most
  // max_overflow_parts) and returned as one reply whose parameter data is
  // every part's in order. Never retries a request that got no reply or a
  // wrong one. Fails with every RdmError kind but BadData and Discovery.
  // While a ReplyMemo is lent (reply_memo.hpp), a GET it holds the answer of
  // is answered from it without sending (after the deadline and cancellation
  // checks, which still refuse it), and a SET makes it forget everything.
  Result<RdmPacket, RdmError> request_matching(CommandClass command_class, const Uid& destination,
                                               std::uint16_t sub_device, std::uint16_t pid,
                                               ByteView param_data, bool any_pid);

  // A GET of `pid` through request_matching, returning the reply's parameter
  // data (empty when the acknowledgement carried none).
  Result<Bytes, RdmError> get_sub(const Uid& destination, std::uint16_t sub_device,
                                  std::uint16_t pid, ByteView param_data);

  // Ends DMX output on the line: clears the hold deadline and stops the
  // transport; when a frame was held on a transport whose stop leaves the
  // line without signal rather than at zero, one broadcast DISC_UN_MUTE
  // follows. Fails only when that broadcast cannot be sent (the stop has
  // happened all the same).
  Status<RdmError> stop_dmx();

  // --- reads of a unit's root device (the other typed reads are SubDevice's)
  // ENUM_LABEL of `pid` at `index`; the reply must describe the same PID and
  // index, else Mismatch.
  Result<pid::config::EnumLabel, RdmError> enum_label(const Uid& uid, std::uint16_t pid,
                                                      std::uint32_t index);
  // PRESET_STATUS of `scene`, exactly 9 bytes. A reply for another scene is
  // returned as it came.
  Result<pid::e1_37_1::PresetStatus, RdmError> preset_status(const Uid& uid, std::uint16_t scene);

  // --- a unit as a whole, and the line (device_identity.hpp)
  // The identity of `uid` given its DEVICE_INFO, read by the caller: the four
  // labels are asked once each, in order; a label the unit does not answer,
  // refuses or sends bad is absent. Any other failure ends the read with that
  // error and no identity.
  Result<DeviceIdentity, RdmError> identity_with(const Uid& uid, const pid::DeviceInfo& info);
  // Switches identify on or off (SET IDENTIFY_DEVICE to the root device).
  Status<RdmError> set_identify(const Uid& uid, bool on);
  // Finds the units on the line: from the transport's own device table when
  // it keeps one (`fresh` asks it to rebuild the table first), else by a
  // binary search through EndsHold, which ends an expired DMX hold between
  // messages and stops when a cancellation flag is raised; the transport's own
  // pauses (set_pause_stop) end once a flag rises or the search's time
  // allowance runs out. Returns the table's UIDs in ascending order, or the
  // searched ones in the order first muted; unresolved(), mute_replies() and
  // from_table() then describe this discovery. A failed discovery leaves those of the previous one in place.
  Result<std::vector<Uid>, RdmError> discover_with(bool fresh, const DiscoveryObserver& observer);
  // discover_with(false) with an observer that always goes on.
  Result<std::vector<Uid>, RdmError> discover();

  // --- the line and its parts
  RdmTransport& transport() { return *transport_; }
  Clock& clock() { return *clock_; }
  const Uid& uid() const { return uid_; }

  // The port ID byte of every request (1).
  std::uint8_t port_id() const { return port_id_; }
  void set_port_id(std::uint8_t id) { port_id_ = id; }
  // The transaction number of the last message sent; the next one uses this
  // plus one (wrapping after 255).
  std::uint8_t transaction_number() const { return transaction_number_; }
  void set_transaction_number(std::uint8_t tn) { transaction_number_ = tn; }
  // The message count of the last reply that matched.
  std::uint8_t message_count() const { return message_count_; }

  // --- what callers set
  // Work is cancelled while any of these flags is raised. Callers add and
  // remove their flags; other threads only raise them.
  CancelFlags& cancel_flags() { return cancel_flags_; }
  // No request is sent at or after the deadline.
  const std::optional<Instant>& deadline() const { return deadline_; }
  void set_deadline(std::optional<Instant> deadline) { deadline_ = deadline; }
  // Raised when a request was refused because the deadline had passed; only
  // callers lower it.
  bool out_of_time() const { return out_of_time_; }
  void set_out_of_time(bool value) { out_of_time_ = value; }
  // The instant at which held DMX output must end; cleared here once passed.
  const std::optional<Instant>& hold_until() const { return hold_until_; }
  void set_hold_until(std::optional<Instant> until) { hold_until_ = until; }
  // When present, requests go out with send_request_patiently and this patience.
  const std::optional<Duration>& patience() const { return patience_; }
  void set_patience(std::optional<Duration> patience) { patience_ = patience; }
  // Raised when a patient request's reply came after the usual window.
  bool answered_late() const { return answered_late_; }
  void set_answered_late(bool value) { answered_late_ = value; }
  // How long the last request took (absent after a transport failure); a
  // GET answered from the memo sends nothing and leaves it as it was.
  const std::optional<Duration>& last_round_trip() const { return last_round_trip_; }
  // The memo of GET answers lent for the work in hand, or null (usually
  // through ReplyMemoScope). The memo must outlive its lending.
  ReplyMemo* reply_memo() const { return reply_memo_; }
  void set_reply_memo(ReplyMemo* memo) { reply_memo_ = memo; }

  // --- limits
  std::size_t max_overflow_parts = 32;
  std::size_t max_ack_timers = 5;
  Duration max_ack_timer_wait = std::chrono::seconds(2);
  // How many QUEUED_MESSAGE requests a snapshot reader makes in a row at most.
  std::size_t max_queued_messages = 32;

  // --- results of the last successful discovery (kept by discover_with)
  std::vector<Unresolved>& unresolved() { return unresolved_; }
  std::map<Uid, MuteReply>& mute_replies() { return mute_replies_; }
  bool from_table() const { return from_table_; }
  void set_from_table(bool value) { from_table_ = value; }

  // --- what the units of the line have reported and still hold
  CollectedStatus& collected_status() { return collected_status_; }

 private:
  // Ends the hold when its time has come, through stop_dmx (for the refused
  // paths of request_matching).
  Status<RdmError> stop_expired_hold();
  // The refusal of a request before anything is sent: out of time, or
  // cancelled (an expired hold is ended first; its failure is what is given).
  std::optional<RdmError> refusal(const Uid& destination, std::uint16_t pid);
  // request_matching without the memo: sends, and waits out deferrals and parts.
  Result<RdmPacket, RdmError> exchange(CommandClass command_class, const Uid& destination,
                                       std::uint16_t sub_device, std::uint16_t pid,
                                       ByteView param_data, bool any_pid);
  // Waits out one deferral of `wait`, in slices when flags exist.
  void wait_deferral(Duration wait);
  std::uint8_t next_transaction_number() { return ++transaction_number_; }

  std::unique_ptr<RdmTransport> transport_;
  std::unique_ptr<Clock> clock_;
  Uid uid_;
  std::uint8_t port_id_ = 1;
  std::uint8_t transaction_number_;
  std::uint8_t message_count_ = 0;
  CancelFlags cancel_flags_;
  std::optional<Instant> deadline_;
  bool out_of_time_ = false;
  std::optional<Instant> hold_until_;
  std::optional<Duration> patience_;
  bool answered_late_ = false;
  std::optional<Duration> last_round_trip_;
  ReplyMemo* reply_memo_ = nullptr;
  std::vector<Unresolved> unresolved_;
  std::map<Uid, MuteReply> mute_replies_;
  bool from_table_ = false;
  CollectedStatus collected_status_;
};

}  // namespace veltrix::rdm
