#pragma once
// FinishSheet: the sheet that closes a repair on one unit before it leaves
// the bench: whether a new lamp was fitted (its counters reset), whether
// every sensor's recorded value is set to its present reading, and a note
// of what was done; then what finishing did (FinishResultView) and the way
// on to the customer's repair sheet. It keeps nothing of its own: the
// toggles and the note read and write the model's finish state, and a
// write after the state has gone does nothing.
//
// "Repair Sheet…" closes the sheet at once and asks the model for the
// unit's repair sheet 0.3 s later on the model's clock, so that the repair
// sheet comes up after this one has gone, also when the wait is cut short.
// GUI thread.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <string>

#include "veltrix/appmodel/states/finish_state.hpp"
#include "veltrix/findings/finish/finish_report.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"

namespace veltrix::appmodel {
class ModelClock;
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class FinishSheet final : public EditSheet {
  Q_OBJECT

 public:
  FinishSheet(appmodel::RepairModel& model, appmodel::ModelClock& clock, QWidget* parent = nullptr);

  // What "Repair Sheet…" does: closes the sheet and shows the repair sheet
  // of `uid` after the model's clock has moved on 0.3 s.
  static void show_repair_sheet_later(appmodel::RepairModel& model, appmodel::ModelClock& clock,
                                      const std::string& uid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void edit(const std::function<void(appmodel::FinishState&)>& change);

  appmodel::RepairModel& model_;
  appmodel::ModelClock& clock_;
  QWidget* form_;
  QCheckBox* new_lamp_;
  QLabel* no_lamp_;
  QCheckBox* record_;
  QLabel* sensor_note_;
  QLineEdit* note_;
  QWidget* result_ = nullptr;
  std::optional<findings::finish::FinishReport> shown_;
  QPushButton* finish_;
  QPushButton* repair_sheet_;
  QPushButton* done_;
};

}  // namespace veltrix::ui
