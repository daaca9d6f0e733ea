#pragma once
// The line a match-other-units step runs on: the reference unit's line, kept
// when the sheet opened, else the model's line; none when there is neither.
// And the sheet's check after a wait: still the opening that asked, not one
// opened again since on the same reference unit.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"

namespace veltrix::appmodel {

inline LineClientPtr template_line(const RepairModel& repair, const CoreActions& actions) {
  return repair.template_client() ? repair.template_client() : actions.client();
}

inline std::function<bool()> template_open_for(const RepairModel& repair, std::uint64_t opening) {
  return [&repair, opening] {
    return repair.template_sheet() && repair.template_sheet()->opening == opening;
  };
}

// A step of the open sheet, begun: its line, the key the line holds the
// template under (the standard's path, else the reference unit's UID), the
// sheet as the step found it, and the check for later. None, and nothing
// begun, without a line, a sheet or a template, or while a step runs.
struct TemplateStep {
  LineOf<client::RepairLine> line;
  std::string key;
  TemplateState began;
  std::function<bool()> open;
};

// The model's writer of the sheet, handed to the helpers below.
using TemplateSheetWriter = void (RepairModel::*)(const std::optional<TemplateState>&);

inline std::optional<TemplateStep> begin_template_step(RepairModel& repair,
                                                       const CoreActions& actions,
                                                       TemplateSheetWriter write) {
  LineOf<client::RepairLine> line = template_line(repair, actions);
  if (!line || !repair.template_sheet() || repair.template_sheet()->running ||
      !repair.template_sheet()->template_)
    return std::nullopt;
  TemplateState sheet = *repair.template_sheet();
  sheet.running = true;
  (repair.*write)(sheet);
  std::string key = sheet.source.is_saved() ? *sheet.source.path : sheet.uid;
  auto open = template_open_for(repair, sheet.opening);
  return TemplateStep{std::move(line), std::move(key), std::move(sheet), std::move(open)};
}

// The open sheet with `change` made to it, written through `write`.
template <class Change>
void change_template_sheet(RepairModel& repair, TemplateSheetWriter write, Change change) {
  TemplateState sheet = *repair.template_sheet();
  change(sheet);
  (repair.*write)(sheet);
}

}  // namespace veltrix::appmodel
