/*
 * Describes how watch requests and reports map to and from JSON. Each overload is picked by the
 * pointer type alone and returns a codec built on first use and kept for the life of the program.
 * The requests hold the figures as asked, and the reports hold what watch_unit and watch_line
 * found.
 */
#include "veltrix/tasks/watch/watch_report.hpp"
#include "veltrix/tasks/watch/watch_request.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::tasks::watch {

// The chosen filter that watch_unit reads from the request has no field here, so it has to be set
// in code and not through JSON.
const json::Codec& json_codec(const WatchRequest*) {
  // A function-local static is built once, even when threads race for it, so the reference
  // returned stays valid between calls.
  static const auto record =
      json::Record<WatchRequest>("WatchRequest", "A request to watch one unit.")
          .field("uid", &WatchRequest::uid, "The unit to watch; absent: the bench chooses.")
          .defaulted()
          .field("seconds", &WatchRequest::seconds, "Asked length of the watch in seconds.")
          .defaults(std::uint32_t{60})
          .field("interval_ms", &WatchRequest::interval_ms, "Asked time between polls in ms.")
          .defaults(std::uint32_t{1000});
  return record;
}

const json::Codec& json_codec(const LineWatchRequest*) {
  // A .defaulted() or .defaults() call applies to the field just before it, so keep the pairs
  // together when adding or moving fields. The defaults of 60 seconds and 1000 ms are raw values
  // too: duration() and interval() clamp them when the watch runs.
  static const auto record =
      json::Record<LineWatchRequest>("LineWatchRequest", "A request to watch a line.")
          .field("uids", &LineWatchRequest::uids,
                 "The units to watch; empty: every chosen unit discovery finds.")
          .defaulted()
          .field("seconds", &LineWatchRequest::seconds, "Asked length of the watch in seconds.")
          .defaults(std::uint32_t{60})
          .field("interval_ms", &LineWatchRequest::interval_ms,
                 "Asked time between rounds in ms.")
          .defaults(std::uint32_t{1000})
          .field("sensors", &LineWatchRequest::sensors, "Read every unit's sensors each round.")
          .defaulted();
  return record;
}

const json::Codec& json_codec(const WatchedUnit*) {
  // The model, label and saved path can be missing: watched() copies the first two only when the
  // unit reported them, and the path is set only once a journal has opened.
  static const auto record =
      json::Record<WatchedUnit>("WatchedUnit", "One unit a watch runs on.")
          .field("uid", &WatchedUnit::uid)
          .field("model", &WatchedUnit::model)
          .defaulted()
          .field("device_label", &WatchedUnit::device_label)
          .defaulted()
          .field("baseline_rollup", &WatchedUnit::baseline_rollup)
          .field("new_to_bench", &WatchedUnit::new_to_bench)
          .field("saved", &WatchedUnit::saved)
          .defaulted();
  return record;
}

const json::Codec& json_codec(const WatchReport*) {
  // Repeats the fields of WatchedUnit at the top level, so a field added there has to be added
  // here as well if a single watch is to report it.
  static const auto record =
      json::Record<WatchReport>("WatchReport", "What a watch of one unit found.")
          .field("uid", &WatchReport::uid)
          .field("model", &WatchReport::model)
          .defaulted()
          .field("device_label", &WatchReport::device_label)
          .defaulted()
          .field("baseline_rollup", &WatchReport::baseline_rollup)
          .field("new_to_bench", &WatchReport::new_to_bench)
          .field("saved", &WatchReport::saved)
          .defaulted()
          .field("summary", &WatchReport::summary)
          .field("notes", &WatchReport::notes)
          .defaulted()
          .field("problems", &WatchReport::problems);
  return record;
}

const json::Codec& json_codec(const LineWatchReport*) {
  // The failed list holds units whose baseline could not be read, while problems gathers what went
  // wrong later, such as a failed poll or a journal that could not be saved.
  static const auto record =
      json::Record<LineWatchReport>("LineWatchReport", "What a watch of a line found.")
          .field("fixtures", &LineWatchReport::fixtures)
          .field("failed", &LineWatchReport::failed)
          .field("summary", &LineWatchReport::summary)
          .field("notes", &LineWatchReport::notes)
          .defaulted()
          .field("problems", &LineWatchReport::problems);
  return record;
}

}  // namespace veltrix::tasks::watch
