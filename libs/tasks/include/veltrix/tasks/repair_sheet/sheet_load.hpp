#pragma once
// SheetLoad: one load run of a repair read for the customer: how hard and how
// long the unit ran with its output up, each sensor reading that moved,
// whether it went silent, and the faults that appeared. The repair sheet's
// builder applies `load_run` to the unit's load reports, oldest first.
//
//   for (const auto& r : loads)
//     if (auto run = repair_sheet::load_run(r, bounds, unrated, locale)) sheet.under_load.push_back(*run);

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/load/sensor_movement.hpp"
#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::repair_sheet {

struct SheetLoad {
  std::uint64_t ended_at_unix_ms = 0;  // when output came down
  text::Sentence summary{};            // "repair-sheet-load"
  std::vector<text::Sentence> lines{};
  std::vector<findings::symptom::Evidence> faults{};

  friend bool operator==(const SheetLoad&, const SheetLoad&) = default;
};

// JSON form: {"ended_at_unix_ms", "summary", "lines", "faults"}, all written;
// `faults` reads as empty when left out. Schema "SheetLoad".
const json::Codec& json_codec(const SheetLoad*);

// Where a repair begins and ends, for telling which runs belong to it.
struct RepairBounds {
  std::optional<std::uint64_t> started_ms{};  // none when not known
  bool finished = false;                      // Finish Repair was run
  std::uint64_t closed_ms = 0;                // when the closing report was taken
};

// A sensor by (sub-device, sensor number), 0 for the unit itself.
using SensorKey = std::pair<std::uint16_t, std::uint8_t>;

// One line for each movement marked as moved, in order:
// "repair-sheet-load-reading-unrated" for a sensor in `unrated` (the unit
// describes it in a way that cannot be right), else
// "repair-sheet-load-reading" with the values before and under load to one
// decimal.
std::vector<text::Sentence> load_reading_lines(const std::vector<load::SensorMovement>& movements,
                                               const std::vector<SensorKey>& unrated,
                                               const text::Locale& locale);

// The run of `report` read for the customer; none when it ended at or before
// the repair's start, or after the closing report of a finished repair.
std::optional<SheetLoad> load_run(const load::LoadReport& report, const RepairBounds& bounds,
                                  const std::vector<SensorKey>& unrated,
                                  const text::Locale& locale);

}  // namespace veltrix::tasks::repair_sheet
