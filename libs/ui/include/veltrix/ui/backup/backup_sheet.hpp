#pragma once
// BackupSheet: the one sheet, 560 wide, in which the technician backs the
// bench's data up and restores a backup. It shows the model's backup state
// and keeps none of its own: a working line while a backup is written, an
// archive read or restored; what was written (the file, its folder, the
// counts and what was left out); the restore preview before and after the
// restore (where the archive came from, what it adds, what is here
// already or differs here, what the library does not vouch for with the
// switch that restores it too, what was refused or failed, and the
// settings it applies); or the failure, whole and selectable. "Done"
// (Return) and "Cancel" (Escape, while a restore waits) close it through
// the model; "Restore" stands only when the restore would do something.
// While work runs, "Done" is disabled, Return does nothing and the sheet
// cannot be dismissed. GUI thread.

#include <QtWidgets/QLabel>
#include <functional>
#include <optional>

#include "veltrix/appmodel/backup/backup_state.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::appmodel {
class BackupModel;
struct ModelServices;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class SymbolImage;

// Whether the state is at a step that must run to its end.
bool backup_working(const appmodel::BackupState& state);

class BackupSheet final : public SheetFrame {
  Q_OBJECT

 public:
  // Built for the state open now; `open_help` opens a help topic.
  BackupSheet(appmodel::BackupModel& model, const appmodel::ModelServices& services,
              std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  // Escape and the window's close: nothing while work runs; Cancel's close otherwise.
  void reject() override;

 private:
  void refresh();
  QWidget* phase_content(const appmodel::BackupState& state);
  QWidget* written_view(const stores::backup::Written& written);
  QWidget* plan_view(const stores::backup::Plan& plan, const appmodel::BackupState& state, bool done);

  appmodel::BackupModel& model_;
  const appmodel::ModelServices& services_;
  SymbolImage* symbol_ = nullptr;
  QLabel* caption_ = nullptr;
  QWidget* content_ = nullptr;
  QPushButton* reveal_;
  QPushButton* restore_;
  QPushButton* done_;
  std::optional<appmodel::BackupState> shown_;
};

}  // namespace veltrix::ui
