#pragma once
// SweepSheet: the sheet in which the technician checks one unit in each of
// its DMX personalities: the setup (the check, the hold under load, the
// modes to sweep, what the sweep will skip and why), the running line with
// "Stop", and the results (the summary, the modes side by side, what differs,
// and what to know about it), 720 wide. While a mode is walked by eye the
// channel walk's content stands in the sheet's place, and leaves it between
// modes. It keeps nothing of its own: the choices are written into the
// model's sweep state and every button calls one model operation. It cannot
// be dismissed except through "Cancel", "Done", "Repair Sheet…" or the
// model clearing the sweep. The keyboard goes where the technician acts
// first: as the sheet shows, as the walk comes in (and after each of its
// steps, as in the walk's own sheet) and as it leaves. GUI thread.
//
//   presenter.add({"sweepSheet", ..., [&](QWidget* host) {
//     return new SweepSheet(model.facts(), model.output_model(), model.repair_model(), open_help, host); }, ...});

#include <functional>
#include <optional>
#include <vector>

#include "veltrix/appmodel/states/sweep_state.hpp"
#include "veltrix/ui/output/walk_keyboard.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace veltrix::appmodel {
class CoreFacts;
class OutputModel;
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ChannelWalkView;

class SweepSheet final : public SheetFrame {
  Q_OBJECT

 public:
  SweepSheet(const appmodel::CoreFacts& facts, appmodel::OutputModel& output, appmodel::RepairModel& repair,
             std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  QWidget* setup() const { return setup_; }
  QToolButton* check_button(tasks::sweep::SweepCheck check) const;
  QWidget* hold_row() const { return hold_row_; }
  QSpinBox* hold() const { return hold_; }
  QLabel* hold_label() const { return hold_label_; }
  QList<QCheckBox*> mode_toggles() const;
  QLabel* list_problem() const { return list_problem_; }
  QWidget* list_wait() const { return list_wait_; }
  QWidget* past_the_end() const { return past_end_; }
  QLabel* caveat() const { return caveat_; }
  QLabel* no_dmx_note() const { return no_dmx_; }
  QWidget* error_line() const { return error_; }
  QPushButton* sweep_button() const { return sweep_; }
  QWidget* running_view() const { return running_; }
  QLabel* progress_line() const { return progress_line_; }
  QPushButton* stop_button() const { return stop_; }
  QWidget* results() const { return results_; }
  QScrollArea* comparison() const { return comparison_; }
  QPushButton* repair_sheet_button() const { return repair_sheet_; }
  QPushButton* done_button() const { return done_; }
  ChannelWalkView* walk() const { return walk_; }

  // Escape: "Cancel" in the setup, nothing elsewhere.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build_setup();
  void build_running();
  void build_results();
  void refresh();
  void refresh_setup(const appmodel::SweepState& sweep);
  void refresh_modes(const appmodel::SweepState& sweep);
  void refresh_results(const appmodel::SweepState& sweep);
  void fill_results(const tasks::sweep::SweepRecord& record);
  void fill_table(QGridLayout* grid, const tasks::sweep::SweepRecord& record);
  // Writes a changed copy of the sweep state; dropped once it was cleared.
  void edit(const std::function<void(appmodel::SweepState&)>& change);

  const appmodel::CoreFacts& facts_;
  appmodel::OutputModel& output_;
  appmodel::RepairModel& repair_;
  std::string uid_;  // the unit the sheet was opened for
  QWidget* setup_;
  QLabel* intro_;
  QButtonGroup* checks_;
  QWidget* hold_row_;
  QLabel* hold_label_;
  QSpinBox* hold_;
  QWidget* modes_;
  std::optional<tasks::edit::Personalities> modes_shown_;
  QLabel* list_problem_;
  QWidget* list_wait_;
  QWidget* past_end_;
  QLabel* past_end_text_;
  QLabel* caveat_;
  QLabel* no_dmx_;
  QWidget* error_;
  QLabel* error_text_;
  QPushButton* sweep_;
  QWidget* running_;
  QLabel* progress_line_;
  QPushButton* stop_;
  QWidget* results_;
  QWidget* results_body_ = nullptr;
  QScrollArea* comparison_ = nullptr;
  std::optional<tasks::sweep::SweepRecord> record_shown_;
  QWidget* results_wait_;
  QPushButton* repair_sheet_;
  QPushButton* done_;
  ChannelWalkView* walk_;
  std::optional<WalkKeyboard> walk_keys_;
  bool walk_shown_ = false;   // the walk stood in the sheet's place at the last refresh
  bool sweep_ready_ = false;  // Sweep was on at the last refresh of the setup
};

}  // namespace veltrix::ui
