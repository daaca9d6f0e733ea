#pragma once
// ConfigEditSheet: the sheet through which the technician moves one unit's
// DMX start address and personality, in three steps over the model's
// address and mode state: a form that checks the typed address against the
// chosen personality's footprint, a confirmation of the old and new values,
// and the read-back of each setting the bench wrote. It keeps nothing of its
// own: every field reads and writes the model's state, and a write after
// the state has gone does nothing. While the write runs, the step's buttons
// are disabled and the running indicator shows; the confirmation and the
// results have no cancel action. GUI thread.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <functional>
#include <vector>

#include "veltrix/appmodel/states/config_edit.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"

namespace veltrix::appmodel {
class ChangeModel;
class Readings;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ConfigEditSheet final : public EditSheet {
  Q_OBJECT

 public:
  enum class Step { Form, Confirm, Results };

  ConfigEditSheet(appmodel::ChangeModel& changes, const appmodel::Readings& readings,
                  QWidget* parent = nullptr);

  // The step on screen.
  Step step() const { return step_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void refresh_form(const appmodel::ConfigEdit& state);
  void refresh_confirm(const appmodel::ConfigEdit& state);
  void refresh_results(const appmodel::ConfigEdit& state);
  // Writes into the open state; nothing once it has gone.
  void edit(const std::function<void(appmodel::ConfigEdit&)>& change);
  void go_on();

  appmodel::ChangeModel& changes_;
  const appmodel::Readings& readings_;
  Step step_ = Step::Form;

  QWidget* form_;
  QFormLayout* fields_;
  QLineEdit* address_;
  QWidget* personality_;
  QComboBox* picker_;
  QLabel* list_problem_;
  QProgressBar* list_reading_;
  QLabel* hint_;
  std::optional<tasks::edit::Personalities> listed_;

  QWidget* confirm_;
  QFormLayout* confirm_rows_;

  QWidget* results_;
  QWidget* reports_ = nullptr;
  QLabel* address_left_;
  std::optional<std::vector<tasks::edit::EditReport>> shown_results_;

  QPushButton* back_;
  QPushButton* continue_;
  QPushButton* change_;
  QPushButton* done_;
};

}  // namespace veltrix::ui
