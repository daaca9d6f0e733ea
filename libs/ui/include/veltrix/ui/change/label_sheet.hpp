#pragma once
// LabelSheet: the sheet in which the technician gives a unit its device
// label ("truss 2 #4"). It keeps nothing of its own: the field reads and
// writes the label of the model's label sheet state, "Set Label" and Return
// in the field ask the model to save it, Cancel closes the sheet. What is
// typed is passed on as typed; the 32-character limit is told, not enforced.
// When the unit's model is known to ignore DEVICE_LABEL, the model file's
// note shows in the caution colour. GUI thread.

#include <QtWidgets/QLineEdit>

#include "veltrix/ui/toolbox/edit_sheet.hpp"

namespace veltrix::appmodel {
class ChangeModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class LabelSheet final : public EditSheet {
  Q_OBJECT

 public:
  // Built for the state open now; an absent state shows an empty sheet.
  explicit LabelSheet(appmodel::ChangeModel& model, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  appmodel::ChangeModel& model_;
  QLineEdit* field_;
  QWidget* note_;
  QLabel* note_text_;
  QLabel* too_long_;
};

}  // namespace veltrix::ui
