#pragma once
// SweepState: the mode sweep sheet: the unit and where it sat when the sheet
// opened, its personalities, which of them to sweep and how, and how the
// sweep went. A plain value; the model holds it as an optional field,
// present while the sheet is open.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_progress.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"

namespace veltrix::appmodel {

struct SweepState {
  enum class Phase { Setup, Running, Walking, Done };

  // Which opening of the sheet this is (sheet_opening.hpp): the set-up's
  // personality list goes only to the opening that asked for it.
  std::uint64_t opening = 0;
  std::string uid;
  std::string title;
  std::uint8_t personality = 0;  // as the snapshot the sheet opened from said
  std::uint16_t address = 0;     // as that snapshot said
  std::optional<tasks::edit::Personalities> personalities;  // none until read
  std::optional<std::string> list_problem;  // why reading them failed
  std::set<std::uint8_t> picked;            // the personalities to sweep
  tasks::sweep::SweepCheck check = tasks::sweep::SweepCheck::Snapshot;
  int seconds = 30;  // per mode, for the load check
  Phase phase = Phase::Setup;
  std::optional<tasks::sweep::SweepProgress> progress;
  std::optional<std::string> error;  // the failure shown in the sheet
  std::optional<tasks::sweep::SweepColumn> entered;  // the mode walked now (walk check)
  int walked_so_far = 0;  // modes the engine entered so far (walk check)
  std::optional<tasks::sweep::SweepRecord> record;
  bool rereading = false;  // the unit is read again after the sweep

  // "N description" for a listed personality (the description only when not
  // empty), else "Personality N".
  std::string describe(int number) const;
  // The picked personalities, ascending, whose footprint runs past slot 512
  // at `address`; a personality without a footprint never does.
  std::vector<std::uint8_t> past_the_end() const;

  friend bool operator==(const SweepState&, const SweepState&) = default;
};

}  // namespace veltrix::appmodel
