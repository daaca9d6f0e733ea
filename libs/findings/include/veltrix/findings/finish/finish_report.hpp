#pragma once
// FinishReport: what Finish Repair answers: the counters reset, the sensors
// recorded, where the closing report, the note and the finish record were
// stored, the closing report itself, and what did not go as asked.
//
// JSON, keys in field order, every key written ("recorded", "saved", "note"
// and "record" as null when absent).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::finish {

struct FinishReport {
  rdm::Uid uid;
  std::uint64_t finished_at_unix_ms = 0;  // the closing report's taken_at_unix_ms
  std::optional<Recorded> recorded;       // only when every recording request was carried out
  std::vector<CounterReset> reset;        // the counters actually reset, in order
  std::optional<std::string> saved;       // the stored closing report
  std::optional<std::string> note;        // the stored note
  std::optional<std::string> record;      // the stored finish record
  snapshot::DiagnosticSnapshot snapshot;  // the closing report
  std::vector<text::Sentence> problems;   // in the order they happened

  friend bool operator==(const FinishReport&, const FinishReport&) = default;
};

// The record stored beside the closing report: the report's unit, time,
// recording, resets and problems so far.
FinishRecord record_of(const FinishReport& report);

const json::Codec& json_codec(const FinishReport*);

}  // namespace veltrix::findings::finish
