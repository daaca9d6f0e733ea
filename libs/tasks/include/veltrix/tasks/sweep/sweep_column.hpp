#pragma once
// SweepColumn: one mode of a mode sweep: what entering the personality did,
// what the unit's report said there, and the result of the check run in it.
// ColumnOutcome says in one word how the column came out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::sweep {

enum class ColumnOutcome : std::uint8_t {
  Checked,     // "checked": entered, reported on, the check run
  Skipped,     // "skipped": not entered, nothing sent
  Failed,      // "failed": the SET or the report failed
  NotReached,  // "not_reached": the sweep stopped before it
};

struct SweepColumn {
  std::uint8_t personality = 0;
  std::optional<std::string> description;  // the unit's own name for the mode
  std::optional<std::uint16_t> footprint;
  // DEVICE_INFO's footprint in the mode, kept only where it differs.
  std::optional<std::uint16_t> device_info_footprint;
  ColumnOutcome outcome = ColumnOutcome::Failed;
  std::optional<edit::EditReport> entered;  // none when nothing was sent
  text::Sentence sentence;
  // From the mode's report; `checked` columns only.
  std::optional<std::uint64_t> taken_at_unix_ms;
  std::optional<findings::assess::Severity> rollup;
  std::vector<findings::symptom::Evidence> lines;  // the report's lines above OK
  // The check's own result; `checked` columns only.
  std::optional<load::LoadReport> load;
  std::optional<walk::WalkRecord> walk;
  std::optional<text::Sentence> check_failed;

  friend bool operator==(const SweepColumn&, const SweepColumn&) = default;
};

const json::Codec& json_codec(const ColumnOutcome*);
// JSON: the members in this order; `personality`, `outcome` and `sentence`
// always written and required, every absent optional and an empty `lines`
// left out (never null). Read back, null is absent except for `lines`, which
// must be a list when given; `description` is cleaned as stored prose.
const json::Codec& json_codec(const SweepColumn*);

}  // namespace veltrix::tasks::sweep
