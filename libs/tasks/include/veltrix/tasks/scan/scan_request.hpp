#pragma once
// ScanRequest: what a caller asks of a line scan: one named unit, every
// chosen unit, or (by default) only the units not read before, with what the
// one unit came in for.

#include <optional>
#include <vector>

#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::scan {

struct ScanRequest {
  std::optional<rdm::Uid> uid;            // scan only this unit
  bool all = false;                       // every chosen unit, scanned before or not
  std::vector<findings::symptom::Symptom> symptoms;  // what the one unit came in for

  friend bool operator==(const ScanRequest&, const ScanRequest&) = default;
};

// JSON: every key may be left out (none, false, empty); unknown keys are
// skipped, a key given twice is refused.
const json::Codec& json_codec(const ScanRequest*);

}  // namespace veltrix::tasks::scan
