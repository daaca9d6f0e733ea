// The repair sheet window: the engine builds the unit's sheet with the shop's
// line from the settings as they are now; the views' document draws it,
// saved as a PDF the technician names, or printed.

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "answer_while.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/repair/repair_sheet_file_name.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/sheet_opening.hpp"
#include "veltrix/client/line/repair_line.hpp"

namespace veltrix::appmodel {

std::optional<std::string> RepairModel::repair_sheet_shop() const {
  return actions_.services().settings->text(setting_keys::kRepairSheetShop);
}

void RepairModel::set_repair_sheet_shop(const std::string& shop) {
  // The shop's lines hold no tab (the field's Tab moves on): one that came
  // in anyway is stored as a space, as the sheet would print it.
  std::string lines = shop;
  std::replace(lines.begin(), lines.end(), '\t', ' ');
  actions_.services().settings->set(setting_keys::kRepairSheetShop, lines);
}

void RepairModel::show_repair_sheet(const std::string& uid) {
  LineOf<client::RepairLine> line = actions_.client();
  if (!line) return;
  std::optional<std::string> unit =
      uid.empty() ? facts_.selected_uid() : std::optional<std::string>(uid);
  if (!unit) return;
  RepairSheetState window;
  window.uid = *unit;
  window.title = *unit;
  window.opening = next_sheet_opening();
  for (const Fixture& row : facts_.fixtures())
    if (row.uid == *unit) {
      window.title = row.title();
      break;
    }
  set_repair_sheet(window);
  // Read at the moment the sheet is built, as the technician last typed it.
  std::optional<std::string> shop = repair_sheet_shop();
  // This opening's window, not one opened again since for the same unit.
  auto showing_unit = [this, opening = window.opening] {
    return repair_sheet() && repair_sheet()->opening == opening;
  };

  actions_.run(
      [this, line, unit = *unit, shop, showing_unit]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto building = answer_while(held, line->repair_sheet(unit, shop), showing_unit);
        std::optional<tasks::repair_sheet::RepairSheet> built = co_await building;
        if (!built) co_return;
        RepairSheetState window = *repair_sheet();
        window.sheet = std::move(*built);
        set_repair_sheet(window);
      },
      [this, showing_unit] {
        // Another unit's window opened meanwhile stays open.
        if (showing_unit() && !repair_sheet()->sheet) set_repair_sheet(std::nullopt);
      });
}

void RepairModel::save_repair_sheet() {
  if (!repair_sheet() || !repair_sheet()->sheet) return;
  const RepairSheetState window = *repair_sheet();
  std::optional<QString> chosen = actions_.services().platform->choose_save_file(
      QCoreApplication::translate("AppModel", "Save Repair Sheet"),
      QString::fromStdString(repair_sheet_file_name(*window.sheet, window.title)),
      QCoreApplication::translate("AppModel", "PDF document (*.pdf)"));
  if (!chosen || chosen->isEmpty()) return;
  if (actions_.services().platform->write_repair_sheet_pdf(*window.sheet, *chosen)) {
    // The window says where the file went, also where no file manager shows it.
    if (repair_sheet() && repair_sheet()->opening == window.opening) {
      RepairSheetState saved = *repair_sheet();
      saved.saved_to = chosen->toStdString();
      set_repair_sheet(saved);
    }
    actions_.services().platform->reveal_in_file_manager(*chosen);
    return;
  }
  actions_.fail(ClientError(
      QCoreApplication::translate("AppModel", "The repair sheet could not be written to %1.")
          .arg(*chosen)
          .toStdString()));
}

void RepairModel::print_repair_sheet() {
  if (!repair_sheet() || !repair_sheet()->sheet) return;
  // The print dialog runs its own loop: the window may be another's after.
  const RepairSheetState asked = *repair_sheet();
  const auto failed = actions_.services().platform->print_repair_sheet(*asked.sheet);
  if (!repair_sheet() || repair_sheet()->opening != asked.opening) return;
  RepairSheetState said = *repair_sheet();
  said.print_failed =
      failed ? QCoreApplication::translate("AppModel", "The repair sheet could not be printed: %1.")
                   .arg(*failed)
                   .toStdString()
             : std::string();
  set_repair_sheet(said);
}

}  // namespace veltrix::appmodel
