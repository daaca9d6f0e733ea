#pragma once
// LinePlanState: the one open line plan ("Addresses and Modes", window
// "line-plan"): the chosen units of one line as read, the start addresses
// and personalities the technician plans for them, the engine's check of
// that plan, the block that moves with the selected unit, and the progress,
// result and read-back of sending it. The model holds it as an optional
// field; the window reads it whole and changes `changes_only`, `reflow`,
// `hovered`, the typed addresses and `phase` through the model's operations.
//
// Derived values are pure reads of the record:
//
//   plan.address_of(uid);   // " +7 " plans 7, "12a" plans 0, blank keeps the unit's address
//   plan.plan();            // one row per unit that changes, both fields always set
//   plan.stack_of(uid);     // the units of its model planned on exactly its slots
//   plan.spoken_name({"A", "B", "C"});   // "rows 3 to 5, a stack of 3, Spot left"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/tasks/edit/plan/line_unit.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"
#include "veltrix/session/plan_progress.hpp"

namespace veltrix::appmodel {

// Address texts by unit; an absent text: the unit had no entry.
using PlanFields = std::map<std::string, std::optional<std::string>>;

struct LinePlanState {
  using LineUnit = tasks::edit::plan::LineUnit;
  using UnitCheck = tasks::edit::plan::UnitCheck;

  enum class Phase {
    Reading,     // the units are being read from the line
    Editing,     // the technician edits addresses and modes
    Confirming,  // the changes are reviewed before sending; a put-back opens here
    Applying,    // the plan is being sent
    Done,        // the send finished or failed; its result shows
  };

  // The block that moves with the selected unit.
  struct Held {
    std::string uid;                // the unit that was selected
    std::vector<std::string> uids;  // the units moving together (its stack, or it alone)
    PlanFields was;                 // their address texts when the hold began
    bool moved = false;             // a nudge moved it and registered its undo
    friend bool operator==(const Held&, const Held&) = default;
  };

  std::optional<std::uint16_t> universe;  // the rig universe planned; none on a single line
  Phase phase = Phase::Reading;
  std::vector<LineUnit> units;  // as read, in row order; row 1 first
  std::vector<LineUnit> line;   // the line as the engine read it; every check, reflow and send takes it
  std::int64_t left_alone = 0;  // units of the universe not chosen when the plan opened
  std::optional<std::string> problem;            // the last check's or reflow's failure
  std::map<std::string, std::string> addresses;  // start addresses typed or placed, as text
  std::map<std::string, std::int64_t> modes;     // personalities chosen
  std::optional<tasks::edit::plan::CheckedPlan> checked;  // the engine's latest check
  bool changes_only = false;  // the window's filter
  bool reflow = false;        // a mode change moves the units after the unit
  std::optional<std::string> hovered;
  std::optional<std::string> selected;
  std::optional<Held> held;
  std::optional<session::PlanProgress> progress;
  std::optional<tasks::edit::plan::AppliedPlan> applied;
  std::optional<tasks::edit::plan::CheckedPlan> read_back;  // the line after the send
  bool putting_back = false;  // opened from the engine's put-back plan
  // Which opening of the sheet this is (sheet_opening.hpp): the line's
  // reads and a send's report go only to the opening that asked for them.
  std::uint64_t opening = 0;

  // "plan-" and the universe, 0 without one.
  std::string id() const;
  // The unit's 1-based row; none when it is not a unit of the plan.
  std::optional<std::int64_t> row_of(const std::string& uid) const;
  const LineUnit* unit(const std::string& uid) const;
  // The start address planned: the unit's own without an entry or with a
  // blank one; else the text (spaces and tabs trimmed) as a decimal integer
  // with an optional sign, 0 when it does not read. No range check.
  std::int64_t address_of(const std::string& uid) const;
  // The rows to send, in row order: a unit whose planned address or
  // personality differs from its own gives a row with both.
  tasks::edit::plan::Plan plan() const;
  // The unit's entry in the latest check; none without a check.
  const UnitCheck* check_of(const std::string& uid) const;
  // The units of the unit's model that the check places on exactly its
  // slots in its personality, in row order; the unit alone otherwise.
  std::vector<std::string> stack_of(const std::string& uid) const;
  // The address texts of those units now (absent: no entry); a repeated
  // unit keeps its first.
  PlanFields fields(const std::vector<std::string>& uids) const;
  // Units with a planned place of known, non-zero footprint, in row order.
  std::vector<std::string> movable() const;
  // Of those, the first unit of each stack (and every unit not stacked).
  std::vector<std::string> movable_blocks() const;
  // "row 3, Spot left"; "rows 3 to 5, a stack of 3, Spot left"; "" for none.
  std::string spoken_name(const std::vector<std::string>& uids) const;
  // "12 to 23, stacked with row 4, overlaps row 6 on 20 to 23, <refusals>".
  std::string spoken_place(const std::vector<std::string>& uids) const;
  // The picker's text of a personality of the unit: "3 Extended — 16 ch".
  static std::string describe(const LineUnit& unit, std::int64_t personality);

  friend bool operator==(const LinePlanState&, const LinePlanState&) = default;
};

}  // namespace veltrix::appmodel
