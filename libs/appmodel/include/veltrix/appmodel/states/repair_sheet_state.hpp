#pragma once
// RepairSheetState: the repair sheet window: the unit's customer-facing
// summary of its visit, as the engine builds it. The model holds it as an
// optional field, present while the window shows a unit; the sheet itself
// arrives after the window opened.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"

namespace veltrix::appmodel {

struct RepairSheetState {
  std::string uid;
  std::string title;  // the unit's sidebar title, or its UID when it is not listed
  std::optional<tasks::repair_sheet::RepairSheet> sheet;  // none until built
  std::string saved_to;  // the PDF last saved from the window, empty before
  // The sentence of the last print from the window that failed, with the
  // print system's reason; empty before, and once a print went through or
  // was cancelled.
  std::string print_failed{};
  // Which opening of the window this is (sheet_opening.hpp): the sheet built
  // goes only to the opening that asked for it.
  std::uint64_t opening = 0;

  friend bool operator==(const RepairSheetState&, const RepairSheetState&) = default;
};

}  // namespace veltrix::appmodel
