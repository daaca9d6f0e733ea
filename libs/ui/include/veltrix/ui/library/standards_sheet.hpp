#pragma once
// StandardsSheet: the settings filed on this bench as standards, each what
// every unit of one model on one firmware should be set to, listed against
// the units on the line: "Match units…" opens Match Other Units to This… on
// a unit of the same model and firmware, a unit of the model on other
// firmware is warned about, the trash button asks "Forget this standard?"
// (a confirmation opened, never run modally) and the folder can be
// revealed. Built from the model's StandardsState, redrawn when it or the
// line's units change; it writes only the state's `deleting` and its
// closing. GUI thread.

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTableWidget>
#include <functional>
#include <optional>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/states/standards_state.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::appmodel {
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class StandardsSheet final : public SheetFrame {
  Q_OBJECT

 public:
  StandardsSheet(const appmodel::CoreFacts& facts, appmodel::RepairModel& repair, QWidget* parent = nullptr);

  // The confirmation while one is asked; none otherwise.
  QMessageBox* confirmation() const { return confirm_; }

 private:
  void refresh();
  void rebuild_table(const appmodel::StandardsState& state);
  void refresh_confirmation(const appmodel::StandardsState& state);

  const appmodel::CoreFacts& facts_;
  appmodel::RepairModel& repair_;
  QWidget* loading_;
  QWidget* empty_;
  QTableWidget* table_;
  QLabel* note_;
  QLabel* folder_;
  QPushButton* reveal_;
  QMessageBox* confirm_ = nullptr;
  std::optional<std::vector<tasks::template_::SavedTemplate>> shown_filed_;
  std::optional<std::vector<appmodel::Fixture>> shown_fixtures_;
};

}  // namespace veltrix::ui
