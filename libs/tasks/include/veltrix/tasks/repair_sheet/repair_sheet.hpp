#pragma once
// RepairSheet: one repair of one unit, read for the customer who gets the unit
// back: who the unit is as it leaves, what the customer said is wrong, what
// the bench found before the work began, what it did, the checks run during
// the repair (the last channel walk, every load run, every mode sweep) and how
// the unit leaves.
// Every line is a Sentence already rendered in the session's locale, or a
// value the unit gave. The sheet owns copies of everything it shows.
//
//   auto sheet = repair_sheet::repair_sheet(store, uid, shop, models, locale);
//   if (sheet) send(json::write(*sheet));      // one compact JSON object
//
// build.hpp turns a unit's captures into a sheet.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/findings/compare/snapshot_ref.hpp"
#include "veltrix/tasks/repair_sheet/sheet_load.hpp"
#include "veltrix/tasks/sweep/sweep_difference.hpp"
#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::repair_sheet {

// The unit as it leaves, from its closing report.
struct SheetUnit {
  std::optional<std::string> manufacturer{};
  std::optional<std::string> model{};  // display forms of the device texts
  std::optional<std::string> label{};
  std::optional<std::string> serial{};  // the closing report's, else the opening one's
  bool serial_blank = false;            // the serial parameter answered with nothing
  std::optional<std::string> firmware{};
  std::optional<std::uint16_t> dmx_address{};  // none without a footprint
  std::optional<std::string> personality{};

  friend bool operator==(const SheetUnit&, const SheetUnit&) = default;
};

// How the unit leaves: the closing report's verdict and counters.
struct Leaving {
  findings::assess::Severity rollup = findings::assess::Severity::Ok;
  // Each the lifetime figure where the unit has one, else what its counter said.
  std::optional<std::uint32_t> device_hours{};
  std::optional<std::uint32_t> lamp_hours{};
  std::optional<std::uint32_t> lamp_strikes{};
  std::optional<std::uint32_t> power_cycles{};
  // "repair-sheet-lifetime", one per reset counter; none when no counter was
  // reset. Kept apart from a present empty list, which a stored sheet may carry.
  std::optional<std::vector<text::Sentence>> lifetime{};
  std::vector<findings::symptom::Evidence> outstanding{};  // worst first

  friend bool operator==(const Leaving&, const Leaving&) = default;
};

// One mode sweep of the repair: the unit checked in each of its DMX modes,
// and what differed between them, as the sweep stored it.
struct SheetSweep {
  std::uint64_t ended_at_unix_ms = 0;
  text::Sentence summary{};  // "repair-sheet-sweep"
  std::vector<sweep::SweepDifference> differences{};

  friend bool operator==(const SheetSweep&, const SheetSweep&) = default;
};

struct RepairSheet {
  rdm::Uid uid{};  // the closing report's
  std::uint64_t written_at_unix_ms = 0;
  std::optional<std::string> shop{};  // trimmed, never empty when present
  SheetUnit unit{};
  std::optional<findings::compare::SnapshotRef> opened{};
  findings::compare::SnapshotRef closed{};
  bool finished = false;
  std::vector<findings::symptom::SymptomReading> complaint{};
  std::vector<findings::symptom::Evidence> found{};      // worst first
  std::optional<text::Sentence> found_none{};  // exactly when `found` is empty
  std::vector<text::Sentence> not_covered{};
  std::vector<stores::captures::RepairNote> notes{};  // oldest first, as written
  std::vector<text::Sentence> done{};
  std::vector<text::Sentence> checked{};
  std::vector<SheetLoad> under_load{};  // oldest first
  std::vector<SheetSweep> swept{};      // oldest first
  Leaving leaving{};
  std::vector<text::Sentence> remarks{};

  friend bool operator==(const RepairSheet&, const RepairSheet&) = default;
};

// JSON forms, compact, keys in declaration order. Left out: `shop` and
// `found_none` when absent, `serial` when absent, `serial_blank` unless true,
// `lifetime` when none (an empty one is written and read back empty); every other optional is written as null and every
// other list always. On reading, `not_covered`, `checked`, `under_load`,
// `swept` and a load's `faults` may be missing (empty), as may the keys that
// are left out. Schemas "RepairSheet", "SheetUnit", "Leaving", "SheetSweep".
const json::Codec& json_codec(const SheetUnit*);
const json::Codec& json_codec(const Leaving*);
const json::Codec& json_codec(const SheetSweep*);
const json::Codec& json_codec(const RepairSheet*);

}  // namespace veltrix::tasks::repair_sheet
