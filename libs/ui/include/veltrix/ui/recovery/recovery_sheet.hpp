#pragma once
// RecoverySheet: the sheet, 620 wide, that offers what to do with the work
// an earlier run of the bench left when it quit: one row per task of every
// interrupted run, each saying what the task left behind (an open
// monitoring journal, a channel walk, a load, DMX still held, a unit left
// in another mode) and offering the choices of its kind, or, once one was
// taken, what it did. "Discard…" asks for a second press ("Delete It"); a
// task's buttons are off while its action runs, and resume and put-back
// while the bench is busy. "Done" (Escape) closes it through the model,
// and a note says that unanswered tasks are offered again. It shows the
// model's recovery state and keeps none of its own. GUI thread.

#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::ui {

inline constexpr int kRecoveryListMostHeight = 440;

class RecoverySheet final : public SheetFrame {
  Q_OBJECT

 public:
  RecoverySheet(const appmodel::CoreFacts& facts, appmodel::RecoveryModel& recovery, QWidget* parent = nullptr);

  // Done, Escape and the window's close: the model's close of the sheet.
  void reject() override;

 private:
  void refresh();
  QWidget* row(const session::InterruptedRun& run, const state::running::Task& task, QWidget* parent);
  QWidget* choices(const session::InterruptedRun& run, const state::running::Task& task, QWidget* parent);

  const appmodel::CoreFacts& facts_;
  appmodel::RecoveryModel& recovery_;
  QLabel* subtitle_ = nullptr;
  QScrollArea* list_;
  QLabel* pending_;
};

}  // namespace veltrix::ui
