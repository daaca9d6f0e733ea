/*
 * Remembers answers by unit, sub-device, PID and request data, so that a repeated question can be
 * answered from memory. keep() filters what goes in, find() looks it up, and ReplyMemoScope lends
 * a memo to a controller for as long as the scope lives.
 */
#include "veltrix/rdm/reply_memo.hpp"

#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm {

bool ReplyMemo::keeps(std::uint16_t pid) {
  // Each of these answers takes what it reports out of the unit's queue.
  return pid != pid::kQueuedMessage && pid != pid::kStatusMessages;
}

bool ReplyMemo::keeps(const Answer& answer) {
  // A refusal is the unit's own answer and is kept; a failure such as NoResponse is not.
  return answer || answer.error().kind() == RdmError::Kind::Nack;
}

const ReplyMemo::Answer* ReplyMemo::find(const Uid& destination, std::uint16_t sub_device,
                                         std::uint16_t pid, ByteView data) const {
  const auto it = answers_.find(Key{destination, sub_device, pid, Bytes(data.begin(), data.end())});
  return it == answers_.end() ? nullptr : &it->second;
}

void ReplyMemo::keep(const Uid& destination, std::uint16_t sub_device, std::uint16_t pid,
                     ByteView data, const Answer& answer) {
  if (!keeps(pid) || !keeps(answer)) return;
  answers_.insert_or_assign(Key{destination, sub_device, pid, Bytes(data.begin(), data.end())},
                            answer);
}

// previous_ is read before the new memo is set, so nested scopes hand back the outer memo as they
// end.
ReplyMemoScope::ReplyMemoScope(Controller& controller, ReplyMemo& memo)
    : controller_(controller), previous_(controller.reply_memo()) {
  controller_.set_reply_memo(&memo);
}

ReplyMemoScope::~ReplyMemoScope() { controller_.set_reply_memo(previous_); }

}  // namespace veltrix::rdm
