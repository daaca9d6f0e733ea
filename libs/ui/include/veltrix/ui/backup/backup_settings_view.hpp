#pragma once
// BackupSettingsView: the settings window's Backups tab, 520 wide and as
// tall as its content. "Schedule": how often the bench backs itself up
// (off, daily, or weekly on a day), at what time, into which folder and how
// many backups that folder keeps; the five are settings ("backupFrequency",
// "backupFolder", "backupKeep", "backupTime", "backupWeekday") written at
// once, and a change of any but the number kept restarts the scheduler,
// once per change. "Status": when the last scheduled backup was written
// (with the file shown in the file manager while it is there), what the
// last attempt came to, when the next is due, and "Back Up Now". The view
// keeps no state of its own and follows the model's backup fields.
// GUI thread.

#include <functional>

#include <QtWidgets/QWidget>


class QComboBox;
class QLabel;
class QPushButton;
class QProgressBar;
class QSpinBox;
class QTimeEdit;

namespace veltrix::appmodel {
class BackupModel;
struct ModelServices;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ElidedPathLabel;
class SymbolImage;

class BackupSettingsView final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` shows a help topic address.
  BackupSettingsView(appmodel::BackupModel& model, const appmodel::ModelServices& services,
                     std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  // Reads the five settings and the model's backup fields again.
  void refresh();

 private:
  void choose_folder();
  void schedule_changed();

  appmodel::BackupModel& model_;
  const appmodel::ModelServices& services_;
  std::function<void(const QString&)> open_help_;
  bool loading_ = false;  // the controls are being set from the settings
  QComboBox* frequency_;
  QWidget* day_row_;
  QComboBox* weekday_;
  QWidget* time_row_;
  QTimeEdit* time_;
  ElidedPathLabel* folder_;
  QPushButton* choose_;
  QSpinBox* keep_;
  QLabel* keep_title_;
  QLabel* last_;
  QPushButton* show_last_;
  QWidget* result_;
  SymbolImage* result_mark_;
  QLabel* result_text_;
  QLabel* next_;
  QProgressBar* running_;
  QPushButton* now_;
};

}  // namespace veltrix::ui
