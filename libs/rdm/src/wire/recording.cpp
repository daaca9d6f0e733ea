/*
 * Wraps another transport and reports what passes through it as Exchange records. Each call reads
 * the clock, forwards to the inner transport, builds the record, and passes it to the observer
 * through emit; the caller gets the inner result unchanged. Times are microseconds from
 * construction, and emit keeps them from overlapping. Two calls can leave no record: a DMX frame
 * equal to the one already held, and a list query the interface has no list for. The held frame
 * and the end of the last exchange are carried from call to call.
 */
#include "veltrix/rdm/wire/recording.hpp"

#include <algorithm>
#include <utility>

namespace veltrix::rdm::wire {

namespace {

std::uint64_t whole_us(Duration d) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  // Negative durations become 0, since the cast to unsigned would turn them into huge times.
  // Fractions are cut: 1999 ns is 1.
  return us < 0 ? 0 : static_cast<std::uint64_t>(us);
}

void set_reply(Exchange& record, const MaybeReply& reply) {
  // An engaged but empty reply is still a reply; only an absent one is recorded as None.
  if (reply) {
    record.reply = *reply;
    record.outcome = Outcome::OnTime;
  } else {
    record.outcome = Outcome::None;
  }
}

void set_failure(Exchange& record, const TransportError& error) {
  record.outcome = Outcome::Error;
  record.error = error.message();
}

}  // namespace

Recording::Recording(std::unique_ptr<RdmTransport> inner, Observer observer, Clock& clock)
    : inner_(std::move(inner)),
      observer_(std::move(observer)),
      clock_(clock),
      origin_(clock.now()) {}

// Has to be called right after the inner transport returns, because elapsed_us runs up to the
// moment of this call. The request bytes are copied, so the record does not depend on the caller's
// buffer.
Exchange Recording::begin(Kind kind, Instant start, ByteView request) {
  Exchange record;
  record.at_us = whole_us(start - origin_);
  record.elapsed_us = whole_us(clock_.now() - start);
  record.kind = kind;
  record.request.assign(request.begin(), request.end());
  return record;
}

// Must run after begin, which would overwrite the value, and before emit, which uses it to work
// out where the exchange ends.
void Recording::take_own_time(Exchange& record) {
  if (auto own = inner_->last_round_trip()) record.elapsed_us = whole_us(*own);
}

void Recording::emit(Exchange record) {
  // One call at a time: a call starts no sooner than the one before it
  // ended. Where an interface's own time runs longer than the call took on
  // this clock (a simulator's modelled delay, a replay's recorded one), the
  // exchanges of a burst would otherwise all start at one moment.
  record.at_us = std::max(record.at_us, ended_us_);
  ended_us_ = record.at_us + record.elapsed_us;
  if (observer_) observer_(record);
}

Result<MaybeReply, TransportError> Recording::send_request(ByteView request) {
  const Instant start = clock_.now();
  auto result = inner_->send_request(request);
  Exchange record = begin(Kind::Request, start, request);
  take_own_time(record);
  if (result) {
    set_reply(record, *result);
  } else {
    set_failure(record, result.error());
  }
  // Picked up after the call and before emit, so that what the interface said travels with the
  // exchange it belongs to.
  record.heard = inner_->heard();
  // The time is kept for silence as well as for a reply; only a failure clears it. It equals the
  // recorded elapsed_us, so the interface's own time wins here too.
  if (record.outcome == Outcome::Error) {
    last_request_.reset();
  } else {
    last_request_ = std::chrono::microseconds(record.elapsed_us);
  }
  emit(std::move(record));
  return result;
}

Result<PatientReply, TransportError> Recording::send_request_patiently(ByteView request,
                                                                       Duration patience) {
  const Instant start = clock_.now();
  auto result = inner_->send_request_patiently(request, patience);
  Exchange record = begin(Kind::Patient, start, request);
  take_own_time(record);
  // The wait is cut to whole milliseconds, and a negative one is raised to 0 before the cast to
  // unsigned.
  record.patience_ms = static_cast<std::uint64_t>(std::max<std::int64_t>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(patience).count()));
  if (!result) {
    set_failure(record, result.error());
  } else {
    switch (result->outcome) {
      case PatientReply::Outcome::None:
        record.outcome = Outcome::None;
        break;
      case PatientReply::Outcome::OnTime:
        record.outcome = Outcome::OnTime;
        record.reply = result->reply;
        break;
      case PatientReply::Outcome::Late:
        record.outcome = Outcome::Late;
        record.reply = result->reply;
        break;
    }
  }
  record.heard = inner_->heard();
  if (record.outcome == Outcome::Error) {
    last_request_.reset();
  } else {
    last_request_ = std::chrono::microseconds(record.elapsed_us);
  }
  emit(std::move(record));
  return result;
}

// Unlike the two request calls, this keeps the time measured on clock_ and leaves last_request_ as
// the previous request set it.
Result<MaybeReply, TransportError> Recording::send_discovery(ByteView request) {
  const Instant start = clock_.now();
  auto result = inner_->send_discovery(request);
  Exchange record = begin(Kind::Discovery, start, request);
  if (result) {
    set_reply(record, *result);
  } else {
    set_failure(record, result.error());
  }
  record.heard = inner_->heard();
  emit(std::move(record));
  return result;
}

Status<TransportError> Recording::send_dmx(const DmxFrame& frame) {
  const Instant start = clock_.now();
  auto result = inner_->send_dmx(frame);
  const auto levels = frame.levels();
  // Searches from the back for the last non-zero level. last.base() points one past it, so the
  // copy below stops there; if all levels are zero it equals begin() and the copy is empty.
  const auto last = std::find_if(levels.rbegin(), levels.rend(), [](std::uint8_t l) { return l; });
  SentFrame sent{Bytes(levels.begin(), last.base()), frame.length()};
  // The inner transport has been called by now, so a repeat still reaches the wire and is only
  // left out of the log. The length is compared as well: the same levels in a shorter frame count
  // as a change. Failures are recorded even for a repeat.
  if (result && last_frame_ == sent) return result;

  Exchange record = begin(Kind::DmxHold, start, sent.levels);
  if (sent.length != DmxFrame::kSlots) record.slots = static_cast<std::uint16_t>(sent.length);
  if (result) {
    record.outcome = Outcome::OnTime;
    // The frame can be moved from here because begin copied its levels and its length was read
    // above. On a failure last_frame_ keeps the previous frame.
    last_frame_ = std::move(sent);
  } else {
    set_failure(record, result.error());
  }
  emit(std::move(record));
  return result;
}

void Recording::stop_dmx() {
  const Instant start = clock_.now();
  inner_->stop_dmx();
  // Stopping with nothing held is forwarded but not recorded. Clearing last_frame_ makes the next
  // frame count as a change, even if it equals the one just stopped.
  if (!last_frame_) return;
  last_frame_.reset();
  Exchange record = begin(Kind::DmxStop, start, {});
  record.outcome = Outcome::OnTime;
  emit(std::move(record));
}

Result<std::optional<std::vector<Uid>>, TransportError> Recording::known_devices(
    bool rebuild, const StopCheck& stop) {
  const Instant start = clock_.now();
  auto result = inner_->known_devices(rebuild, stop);
  // Success without a list means the interface keeps none. From here on a successful result holds
  // a list, which the dereferences below rely on.
  if (result && !*result) return result;

  const std::uint8_t asked = rebuild ? 1 : 0;
  Exchange record = begin(Kind::Listed, start, ByteView(&asked, 1));
  if (result) {
    // Packs the UIDs end to end, so three take 18 bytes, in the layout Exchange::listed cuts apart
    // again. An empty list gives an empty reply that is still set.
    Bytes uids;
    uids.reserve(result->value().size() * Uid::kWireSize);
    for (const Uid& uid : **result) {
      const auto bytes = uid.to_bytes();
      uids.insert(uids.end(), bytes.begin(), bytes.end());
    }
    record.reply = std::move(uids);
    record.outcome = Outcome::OnTime;
  } else {
    set_failure(record, result.error());
  }
  emit(std::move(record));
  return result;
}

}  // namespace veltrix::rdm::wire
