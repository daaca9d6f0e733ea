/*
 * Derives the short finish record from the full report and describes the report's JSON form, with
 * both sharing the same unit, time, counters and problems.
 */
#include "veltrix/findings/finish/finish_report.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::findings::finish {

// Copies the five shared members and leaves the report as it was. The snapshot, the note and the
// stored paths are not carried over, so the record can be made before its own path is known.
FinishRecord record_of(const FinishReport& report) {
  return FinishRecord{.uid = report.uid,
                      .finished_at_unix_ms = report.finished_at_unix_ms,
                      .recorded = report.recorded,
                      .reset = report.reset,
                      .problems = report.problems};
}

const json::Codec& json_codec(const FinishReport*) {
  using T = FinishReport;
  // Built once, on the first call, and returned by reference afterwards. The pointer parameter is
  // unnamed and never read; its type alone selects this codec.
  static const auto record =
      json::Record<T>("FinishReport", "What Finish Repair did to one unit and stored.")
          .field("uid", &T::uid, "The unit.")
          .field("finished_at_unix_ms", &T::finished_at_unix_ms, "The closing report's taken_at_unix_ms.")
          .field("recorded", &T::recorded,
                 "What RECORD_SENSORS reached; null unless every recording request was carried out.")
          .field("reset", &T::reset, "The counters actually reset, in order.")
          .field("saved", &T::saved, "Path of the stored closing report; null when not stored.")
          .field("note", &T::note, "Path of the stored note; null when none was stored.")
          .field("record", &T::record, "Path of the stored finish record; null when not stored.")
          .field("snapshot", &T::snapshot, "The closing report.")
          .field("problems", &T::problems, "What did not go as asked, in the order it happened.");
  return record;
}

}  // namespace veltrix::findings::finish
