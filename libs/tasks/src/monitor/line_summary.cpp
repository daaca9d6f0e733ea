// LineSummary's JSON: all eight members always written and required on reading.

#include "veltrix/tasks/monitor/line_summary.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::tasks::monitor {

// The pointer argument is unnamed and never read: its type alone selects this overload, so null
// will do. The codec is built on the first call and kept for the life of the program, which keeps
// the returned reference valid. The quoted names are the JSON keys.
const json::Codec& json_codec(const LineSummary*) {
  static const auto record = json::Record<LineSummary>("LineSummary", "What a line session saw.")
                                 .field("started_ms", &LineSummary::started_ms)
                                 .field("ended_ms", &LineSummary::ended_ms)
                                 .field("duration_ms", &LineSummary::duration_ms)
                                 .field("polls", &LineSummary::polls)
                                 .field("fixtures", &LineSummary::fixtures)
                                 .field("events", &LineSummary::events)
                                 .field("silent_now", &LineSummary::silent_now)
                                 .field("worst", &LineSummary::worst);
  return record;
}

}  // namespace veltrix::tasks::monitor
