/*
 * Speaks the widget's framed protocol over a port: requests go out as encoded frames, and whatever
 * comes back is parsed into one queue of messages stamped with their arrival. Both request methods
 * first read what is already waiting, so that old traffic can be told from the answer, then send,
 * then alternate between searching the queue and reading more until a deadline. Messages that are
 * not the answer stay queued for a later call or are recorded as notes. The parser, the queue and
 * the time of the last byte are shared by all of this, so calls must not overlap.
 */
#include "veltrix/enttec/widget/widget.hpp"

#include <algorithm>
#include <array>
#include <cerrno>

#include "veltrix/enttec/widget/listed.hpp"
#include "veltrix/enttec/widget/serial_port.hpp"

namespace veltrix::enttec::widget {

namespace {

rdm::Instant now() {
  return std::chrono::steady_clock::now();
}

// Errors that mean nothing came yet; read_once treats them as zero bytes instead of failing.
bool is_wait(int errnum) {
  return errnum == EAGAIN || errnum == EWOULDBLOCK || errnum == EINTR || errnum == ETIMEDOUT;
}

rdm::wire::Heard note(std::uint8_t code, Bytes data, std::int64_t at_us) {
  return rdm::wire::Heard{code, std::move(data), at_us};
}

}  // namespace

Result<Widget, EnttecError> Widget::open(const std::string& name, Listing listing) {
  auto port = SerialPort::open(name, listing);
  // The listing is consulted again after the failure because the error depends on it: a busy port
  // that is no longer listed is reported as missing.
  if (!port) return EnttecError::opening(name, port.error().errnum, listed(name, listing));
  return Widget(std::move(*port));
}

Widget::Widget(std::unique_ptr<Port> port) : port_(std::move(port)) {}

// Some error numbers already mean a disconnection. Others, such as EIO, are ambiguous, so the port
// listing decides whether the device is gone.
EnttecError Widget::port_error(IoFailure failure) {
  EnttecError error = EnttecError::from_io(failure.errnum);
  if (error.is<EnttecError::Io>() && port_->vanished()) return EnttecError::PortGone{};
  return error;
}

// An oversized payload is refused before a byte is written. Returning only after the flush lets
// callers start their reply timers once the output has drained.
Status<EnttecError> Widget::send(std::uint8_t label, ByteView payload) {
  auto frame = frame::Message{label, Bytes(payload.begin(), payload.end())}.encode();
  if (!frame) return EnttecError(EnttecError::PayloadTooLong{frame.error().length});
  if (auto written = port_->write_all(*frame); !written) return port_error(written.error());
  if (auto flushed = port_->flush(); !flushed) return port_error(flushed.error());
  return Unit{};
}

void Widget::give_up_unfinished(rdm::Instant at) {
  if (!last_heard_ || at - *last_heard_ < kUnfinishedFrameLimit) return;
  // The port has been silent that long: nothing kept will ever be finished,
  // neither the frame nor one begun inside what it kept.
  while (parser_.buffered() > 0) {
    for (auto& message : parser_.skip_unfinished()) queue_.push_back({std::move(message), at});
  }
  last_heard_.reset();
}

Result<std::size_t, EnttecError> Widget::read_once() {
  std::array<std::uint8_t, kReadChunk> buffer;
  auto got = port_->read(buffer);
  if (!got && !is_wait(got.error().errnum)) return port_error(got.error());
  const std::size_t n = got ? *got : 0;
  if (n == 0) {
    // Nothing came within the read's wait: a kept frame is judged on the
    // silence before it.
    give_up_unfinished(now());
    return n;
  }
  const rdm::Instant arrival = now();
  for (auto& message : parser_.feed(std::span(buffer).first(n))) {
    queue_.push_back({std::move(message), arrival});
  }
  // Set only while the parser holds part of a frame, so the silence is measured from the latest
  // byte of that frame and an empty parser has nothing to give up.
  last_heard_ = parser_.buffered() > 0 ? std::optional(arrival) : std::nullopt;
  return n;
}

Status<EnttecError> Widget::read_unread() {
  auto waiting = port_->unread();
  if (!waiting) return port_error(waiting.error());
  // The cap bounds the work on a line that keeps talking; the amount is fixed up front, so bytes
  // arriving meanwhile do not extend the loop.
  const std::size_t target = std::min(*waiting, kMaxDrain);
  std::size_t total = 0;
  while (total < target) {
    auto n = read_once();
    if (!n) return n.error();
    if (*n == 0) break;
    total += *n;
  }
  // What waited is read: a frame still unfinished is judged on the silence
  // since its last byte came, however long the bench left the port alone.
  give_up_unfinished(now());
  return Unit{};
}

Result<Bytes, EnttecError> Widget::query(std::uint8_t label, ByteView payload, Duration timeout) {
  // Draining has to come before the erase below, or a late reply still in the driver would pass
  // for the answer to this request.
  if (auto drained = read_unread(); !drained) return drained.error();
  // A reply of this label still queued answered an earlier request.
  std::erase_if(queue_, [&](const Queued& q) { return q.message.label == label; });
  if (auto sent = send(label, payload); !sent) return sent.error();
  const rdm::Instant deadline = now() + timeout;
  for (;;) {
    auto reply = std::find_if(queue_.begin(), queue_.end(),
                              [&](const Queued& q) { return q.message.label == label; });
    if (reply != queue_.end()) {
      Bytes answer = std::move(reply->message.payload);
      queue_.erase(reply);
      return answer;
    }
    // The queue is searched before the clock is checked, so a reply brought in by the last read
    // counts even if that read ran past the deadline.
    if (now() >= deadline) return EnttecError(EnttecError::Timeout{label, timeout});
    if (auto n = read_once(); !n) return n.error();
  }
}

Result<std::optional<LineAnswer>, EnttecError> Widget::send_and_receive_dmx(std::uint8_t label,
                                                                            ByteView payload,
                                                                            Duration timeout) {
  if (auto drained = read_unread(); !drained) return drained.error();

  // Line traffic that came before this request.
  std::vector<Queued> earlier;
  std::deque<Queued> kept;
  for (auto& q : queue_) {
    (q.message.label == label::kReceived ? earlier.emplace_back(std::move(q))
                                         : kept.emplace_back(std::move(q)));
  }
  queue_ = std::move(kept);
  // Later messages are appended, and the loop below removes only kReceived ones, none of which are
  // left here. The first waiting entries therefore remain the ones from before the request.
  const std::size_t waiting = queue_.size();

  if (auto sent = send(label, payload); !sent) return sent.error();
  const rdm::Instant t0 = now();

  notes_ = ReceiveNotes{};
  for (auto& q : earlier) {
    // Conversion drops fractions of a microsecond, so an arrival 300 ns before t0 would give 0;
    // the cap at -1 keeps it on the earlier side.
    notes_.before.push_back(note(q.message.label, std::move(q.message.payload),
                                 std::min<std::int64_t>(micros_from(t0, q.arrival), -1)));
  }

  std::optional<LineAnswer> answer;
  const rdm::Instant deadline = t0 + timeout;
  for (;;) {
    auto heard = std::find_if(queue_.begin(), queue_.end(),
                              [](const Queued& q) { return q.message.label == label::kReceived; });
    if (heard != queue_.end()) {
      Queued q = std::move(*heard);
      queue_.erase(heard);
      // A payload of 00 CC 01 gives the answer CC 01. One with the status byte alone, or empty,
      // carries nothing from the line, so it is noted and the wait goes on.
      if (q.message.payload.size() >= 2) {
        // The first byte is the widget's status, the rest what the line said.
        answer = LineAnswer{Bytes(q.message.payload.begin() + 1, q.message.payload.end()),
                            std::max(q.arrival - t0, Duration::zero())};
        break;
      }
      notes_.during.push_back(note(q.message.label, std::move(q.message.payload),
                                   std::max<std::int64_t>(micros_from(t0, q.arrival), 0)));
      continue;
    }
    if (now() >= deadline) break;
    if (auto n = read_once(); !n) return n.error();
  }

  // Replies to queries and line traffic stay for their own readers; anything
  // else the widget said is noted.
  std::deque<Queued> rest;
  std::size_t index = 0;
  for (auto& q : queue_) {
    const std::uint8_t l = q.message.label;
    // A kReceived message left here came after the answer; the next call moves it into its notes
    // as earlier traffic.
    if (l == label::kParameters || l == label::kReceived || l == label::kSerialNumber) {
      rest.push_back(std::move(q));
    } else {
      const std::int64_t us = micros_from(t0, q.arrival);
      notes_.others.push_back(
          note(l, std::move(q.message.payload),
               index < waiting ? std::min<std::int64_t>(us, -1) : std::max<std::int64_t>(us, 0)));
    }
    ++index;
  }
  queue_ = std::move(rest);

  // The held DMX frame goes out again after the exchange, whether or not an answer came.
  if (held_) {
    if (auto resent = send(label::kDmx, *held_); !resent) return resent.error();
  }
  return answer;
}

}  // namespace veltrix::enttec::widget
