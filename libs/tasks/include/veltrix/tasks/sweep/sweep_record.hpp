#pragma once
// SweepRecord: a whole finished mode sweep of one unit: the personality and
// address it was found in, one column per mode picked, what differs between
// the modes, and how it was put back. Filed as `<UID>/<stamp>-sweep.json`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_difference.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::sweep {

// The personality and address a unit was in before the sweep.
struct Original {
  std::uint8_t personality = 0;
  std::uint16_t address = 0;

  friend bool operator==(const Original&, const Original&) = default;
};

struct SweepRecord {
  rdm::Uid uid;
  std::optional<std::string> model;  // DEVICE_MODEL_DESCRIPTION at the start
  SweepCheck check = SweepCheck::Snapshot;
  std::uint64_t started_at_unix_ms = 0;
  std::uint64_t ended_at_unix_ms = 0;  // the filed document's stamp
  std::uint8_t personality_count = 0;
  Original original;
  std::vector<SweepColumn> columns;  // one per mode picked, lowest first
  std::vector<SweepDifference> differences;
  bool restored = false;
  std::vector<edit::EditReport> restore;  // personality first, then address
  bool incomplete = false;
  text::Sentence summary;
  std::vector<text::Sentence> notes;
  std::vector<text::Sentence> problems;

  friend bool operator==(const SweepRecord&, const SweepRecord&) = default;
};

// JSON: {"personality", "address"}, both required.
const json::Codec& json_codec(const Original*);
// JSON: the members in this order; `model` left out when absent, `restore`,
// `notes` and `problems` when empty and `incomplete` when false, everything
// else always written (`columns` and `differences` also when empty). Read
// back, those five may be missing (null `model` is absent) and `model` is
// cleaned as stored prose; every other member is required.
const json::Codec& json_codec(const SweepRecord*);

}  // namespace veltrix::tasks::sweep
