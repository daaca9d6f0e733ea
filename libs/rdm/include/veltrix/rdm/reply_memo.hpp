#pragma once
// ReplyMemo: the answers a controller has had to GETs during one piece of work
// (a snapshot), so that a GET asked again unchanged (same unit, sub-device,
// PID and data) is answered from here instead of costing another round trip.
//
// Kept: the final answer of a GET (an ACK, after any deferrals and
// ACK_OVERFLOW parts, or a NACK). Never kept: silence, a reply that did not
// match or decode, a refusal before sending (deadline, cancel) or a transport
// failure, since asking again may well go differently; nor the answers that
// consume what they report (QUEUED_MESSAGE, STATUS_MESSAGES), where asking
// again is a different question. A SET may change what a GET reads, so the
// controller forgets everything on every SET.
//
//   ReplyMemo memo;
//   ReplyMemoScope scope(controller, memo);   // until the scope ends
//   controller.get_sub(unit, 0, 0x0060, {});  // sent
//   controller.get_sub(unit, 0, 0x0060, {});  // answered from memo
//
// Not thread-safe: it belongs to the controller's one user at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

class Controller;

class ReplyMemo {
 public:
  using Answer = Result<RdmPacket, RdmError>;

  // Whether answers of `pid` may be kept at all.
  static bool keeps(std::uint16_t pid);
  // Whether `answer` is one worth keeping: an ACK, or a NACK.
  static bool keeps(const Answer& answer);

  // The kept answer of this GET, or null.
  const Answer* find(const Uid& destination, std::uint16_t sub_device, std::uint16_t pid,
                     ByteView data) const;
  // Keeps `answer` for this GET when keeps() allows both.
  void keep(const Uid& destination, std::uint16_t sub_device, std::uint16_t pid, ByteView data,
            const Answer& answer);
  void clear() { answers_.clear(); }

  // How many GETs were answered from here rather than sent (counted by the controller).
  std::size_t reused() const { return reused_; }
  void count_reuse() { ++reused_; }
  std::size_t size() const { return answers_.size(); }

 private:
  using Key = std::tuple<Uid, std::uint16_t, std::uint16_t, Bytes>;
  std::map<Key, Answer> answers_;
  std::size_t reused_ = 0;
};

// Lends `memo` to `controller` for the scope's life, then gives the
// controller back the memo it had before (usually none).
class ReplyMemoScope {
 public:
  ReplyMemoScope(Controller& controller, ReplyMemo& memo);
  ~ReplyMemoScope();
  ReplyMemoScope(const ReplyMemoScope&) = delete;
  ReplyMemoScope& operator=(const ReplyMemoScope&) = delete;

 private:
  Controller& controller_;
  ReplyMemo* previous_;
};

}  // namespace veltrix::rdm
