#pragma once
// StreamLine: one line of a monitor journal (JSON Lines): the baseline
// snapshot first, one line per poll, the summary last. The three kinds carry
// no tag and have no key in common; the key a line holds tells which it is.
//
//   file << json::write(StreamLine(Poll{events, sample, t})) << '\n';
//   auto line = read_stream_line(text);       // Result<StreamLine, json::Error>
//   if (auto* poll = std::get_if<Poll>(&*line)) ...
//
// Reading: the line is parsed whole as one JSON value (integers within the
// 64-bit ranges exact, so the 128-bit values of a baseline's parameter
// descriptions come back as they were; the last of repeated keys kept), then
// read by its key: "baseline" makes a Baseline, else "summary" a Summary,
// else it is a Poll, which needs `events` and `t` and reads a missing or
// null `sample` as none (or the positional form [events, sample, t]).
// Only white space may follow the value ("trailing characters").

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::monitor {

struct Baseline {
  findings::snapshot::DiagnosticSnapshot baseline;
  friend bool operator==(const Baseline&, const Baseline&) = default;
};

struct Poll {
  std::vector<poll::Event> events;          // what the poll recorded, in order
  std::optional<poll::LeanSample> sample;   // none when the poll failed before reading anything
  double t = 0;                       // seconds since the session started
  friend bool operator==(const Poll&, const Poll&) = default;
};

struct Summary {
  SessionSummary summary;
  friend bool operator==(const Summary&, const Summary&) = default;
};

struct StreamLine : std::variant<Baseline, Poll, Summary> {
  using variant::variant;
  friend bool operator==(const StreamLine&, const StreamLine&) = default;
};

// One journal line read by the rule above, or the reader's error.
Result<StreamLine, json::Error> read_stream_line(std::string_view line);

// JSON forms: compact, keys in the order declared (`sample` written as null
// when none); schema "StreamLine", an "anyOf" of the three.
const json::Codec& json_codec(const Baseline*);
const json::Codec& json_codec(const Poll*);
const json::Codec& json_codec(const Summary*);
const json::Codec& json_codec(const StreamLine*);

}  // namespace veltrix::tasks::monitor
