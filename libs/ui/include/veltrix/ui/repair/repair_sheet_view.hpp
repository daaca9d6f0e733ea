#pragma once
// RepairSheetView: the sheet in which the technician sees a unit's repair
// sheet as it will print, on a white page with the printed margins, and
// prints it, saves it as a PDF file or puts it away. It shows the model's
// repair sheet state and keeps none of its own: while the record is read a
// progress line stands in for the page and "Print…" and "Save as PDF…" are
// off; "Done" (Return) clears the state, which closes the sheet. Under the
// page, a hint says where the shop's name and contact are set, for as long
// as the setting "repairSheetShop" holds nothing but blanks (read again
// whenever the sheet comes back to the front). GUI thread.

#include <QtWidgets/QTextBrowser>
#include <functional>
#include <optional>
#include <string>

#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::appmodel {
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

// Whether the shop hint shows: once the record is shown, and only while the
// shop's text is absent or blank (spaces and line breaks).
bool shows_shop_hint(bool sheet_shown, const std::optional<std::string>& shop);

class RepairSheetView final : public SheetFrame {
  Q_OBJECT

 public:
  // Built for the state open now; `open_help` opens a help topic.
  RepairSheetView(appmodel::RepairModel& model, std::function<void(const QString&)> open_help,
                  QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;

 private:
  void refresh();

  appmodel::RepairModel& model_;
  QTextBrowser* page_;
  QWidget* reading_;
  QLabel* hint_;
  QLabel* saved_;  // where the PDF last saved from here went
  QPushButton* print_;
  QPushButton* save_;
  std::optional<tasks::repair_sheet::RepairSheet> shown_;
};

}  // namespace veltrix::ui
