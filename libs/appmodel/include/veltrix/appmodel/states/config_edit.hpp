#pragma once
// ConfigEdit: the address and mode sheet of one unit: where the unit stood
// when the sheet opened (from its latest snapshot), the personalities read
// for the picker, what the technician typed and chose, and the reports of
// the last write. The model holds it as an optional field, present while the
// sheet is open; the sheet edits `new_address`, `new_personality` and
// `confirming` directly.
//
//   ConfigEdit edit = ...;              // footprint 16
//   edit.new_address = " 497 ";
//   edit.parsed_address();              // 497
//   edit.last_address();                // 497: 513 minus the footprint

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"

namespace veltrix::appmodel {

struct ConfigEdit {
  // Which opening of the sheet this is (sheet_opening.hpp): the personality
  // list and a write's reports go only to the opening that asked for them.
  std::uint64_t opening = 0;
  std::string uid;
  std::string title;                // the unit's sidebar title
  std::int64_t address = 0;         // the start address in the snapshot the sheet opened from
  std::int64_t personality = 0;     // the personality in that snapshot
  std::int64_t footprint = 0;       // the footprint in use (footprint_in_use)
  // Read when the sheet opened; none until then, and never read for a unit
  // with fewer than two personalities.
  std::optional<tasks::edit::Personalities> personalities;
  std::optional<std::string> list_problem;  // why the personalities could not be read
  std::string new_address;                  // as typed; starts as `address`
  std::int64_t new_personality = 0;         // starts as `personality`
  bool confirming = false;                  // the sheet's confirm step; the sheet's own
  bool running = false;                     // a write is in progress
  std::vector<tasks::edit::EditReport> results;  // the last write's, in the order written

  // The slots the unit is placed by: DEVICE_INFO's footprint without a
  // described one; the described one when the model's DEVICE_INFO footprint
  // is stuck; else the smaller of the two.
  static std::int64_t footprint_in_use(const findings::snapshot::DmxConfig& config);

  // The first choice of that number; none when there is none or none were read.
  std::optional<tasks::edit::PersonalityChoice> choice(std::int64_t number) const;
  // The chosen personality's footprint when known, else the unit's.
  std::int64_t new_footprint() const;
  // The highest start address the new footprint fits at: 513 minus it (a
  // footprint below 1 counts as 1). Below 1 when the footprint exceeds 512.
  std::int64_t last_address() const;
  // `new_address` without surrounding spaces and tabs, read as a decimal
  // integer (an optional leading sign); none unless it lies in 1 to last_address().
  std::optional<std::int64_t> parsed_address() const;
  // The picker's text: "3 Extended — 16 ch"; "Personality N" without a choice.
  std::string describe(std::int64_t number) const;

  friend bool operator==(const ConfigEdit&, const ConfigEdit&) = default;
};

}  // namespace veltrix::appmodel
