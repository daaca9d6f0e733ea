#pragma once
// Event: a delta with the time of the poll that saw it and the sentence it
// rendered to, { at_ms, delta, id, args, text }. LineEvent: the same on a
// line of many units, with the unit in front, written as one flat object.

#include <cstdint>
#include <string>

#include "veltrix/tasks/poll/delta.hpp"
#include "veltrix/text/args.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::poll {

struct Event {
  std::uint64_t at_ms = 0;  // the poll's sample time, Unix milliseconds
  Delta delta;
  std::string id;  // the sentence's message id
  text::Args args;
  std::string text;  // rendered in the session's locale

  // The event of `delta` seen by the poll at `at_ms`, its message rendered
  // in `locale`.
  static Event record(std::uint64_t at_ms, Delta delta, const text::Locale& locale);

  friend bool operator==(const Event&, const Event&) = default;
};

struct LineEvent {
  rdm::Uid uid;
  Event event;

  friend bool operator==(const LineEvent&, const LineEvent&) = default;
};

// JSON forms. Event: all five members written; read with `at_ms` and
// `delta` required, `id`, `args` and `text` empty when missing, texts
// cleaned as stored prose. LineEvent: `uid` then the event's members, flat.
const json::Codec& json_codec(const Event*);
const json::Codec& json_codec(const LineEvent*);

}  // namespace veltrix::tasks::poll
