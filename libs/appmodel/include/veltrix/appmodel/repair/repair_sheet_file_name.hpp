#pragma once
// The file name a repair sheet is proposed under when it is saved: "Repair
// sheet ", the unit's title with every "/" and ":" made "-", a space, the
// day its closing report was taken (year-month-day, UTC) and ".pdf".
//
//   repair_sheet_file_name(sheet, "Acme Spot 2/3")   // "Repair sheet Acme Spot 2-3 2026-12-17.pdf"

#include <string>

#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"

namespace veltrix::appmodel {

std::string repair_sheet_file_name(const tasks::repair_sheet::RepairSheet& sheet,
                                   const std::string& title);

}  // namespace veltrix::appmodel
