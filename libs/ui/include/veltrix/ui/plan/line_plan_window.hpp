#pragma once
// LinePlanWindow: the "line-plan" window, "Addresses and Modes": the model's
// open line plan in its five steps. Reading shows a progress line; editing
// the two channel maps ("Current" and "Proposed", side by side when they
// fit, else one above the other), the plan grid, the problems and a footer
// with "Cancel" and "Continue…"; confirming the list of changes and the
// send button; applying the progress and each unit's result with "Stop";
// done the result, "Put Them Back…" and "Done". It keeps no plan state:
// buttons call the model's operations or write the plan's phase.
//
// Its undo stack (Ctrl+Z, Ctrl+Shift+Z) takes the maps' and the grid's
// moves and mode changes. Shown without a plan, or when the plan closes, the
// window closes itself; closing it clears the undo stack and drops the plan,
// unless the plan is being sent, which goes on. Return and Escape reach the
// step's default and cancel buttons only while no unit is selected on the
// map. GUI thread.

#include <QtGui/QUndoStack>
#include <QtWidgets/QWidget>
#include <optional>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/states/line_plan_state.hpp"
#include "veltrix/ui/plan/plan_undo_stack.hpp"

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace veltrix::appmodel {
class MonitorModel;
class OutputFacts;
class PlanModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ChannelMap;
class LineList;
class PlanGrid;

class LinePlanWindow final : public QWidget {
  Q_OBJECT

 public:
  // `output` and `monitor` are followed for the work that holds the line
  // (held DMX, a channel walk, a sweep, a monitor), which blocks the plan.
  LinePlanWindow(const appmodel::CoreFacts& facts, appmodel::PlanModel& plan, const appmodel::OutputFacts& output,
                 appmodel::MonitorModel& monitor, QWidget* parent = nullptr);

  QUndoStack& undo_stack() { return undo_stack_; }
  ChannelMap* current_map() const { return current_; }
  ChannelMap* proposed_map() const { return proposed_; }
  PlanGrid* grid() const { return grid_; }
  // Whether the maps stand side by side.
  bool maps_side_by_side() const;

  QSize sizeHint() const override { return {1100, 900}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build_reading();
  QWidget* build_editing();
  QWidget* build_confirming();
  QWidget* build_applying();
  QWidget* build_done();

  void plan_changed();
  void refresh();
  void refresh_maps(const appmodel::LinePlanState& plan);
  void refresh_editing(const appmodel::LinePlanState& plan);
  void refresh_confirming(const appmodel::LinePlanState& plan);
  void refresh_applying(const appmodel::LinePlanState& plan);
  void refresh_done(const appmodel::LinePlanState& plan);
  // Side by side where both stand in the window's width at the text size;
  // else one above the other, or, where the step would leave them too
  // little height for that, side by side drawn smaller (not below 7/10 of
  // the text's pitch).
  void place_maps();
  // Each map at the text size, drawn smaller only where one is wider than
  // the widest window the screen holds (or two side by side, place_maps).
  void fit_maps();
  // The maps' box takes the height the step's page leaves, at least a third
  // of the screen's height; taller maps scroll within it.
  void hold_maps_height();
  int room_for_maps() const;
  // The content's least height: 760 and its margins, or what the window
  // shows of it where that is less, never less than its parts need.
  void hold_content_height();
  void close_plan();
  void continue_to_confirm();

  const appmodel::CoreFacts& facts_;
  appmodel::PlanModel& plan_;
  const appmodel::OutputFacts& output_;
  appmodel::MonitorModel& monitor_;
  QUndoStack undo_stack_;
  PlanUndoStack undo_{undo_stack_};
  bool had_plan_;

  QWidget* content_;
  QLabel* header_;
  QWidget* maps_;
  QBoxLayout* maps_row_;
  QScrollArea* maps_scroll_;
  int maps_room_ = 0;  // the least the maps' box stands high: a third of the screen's height
  int one_map_width_ = 0;  // the most one map stands wide: the widest window the screen holds
  ChannelMap* current_;
  ChannelMap* proposed_;
  QStackedWidget* steps_;

  PlanGrid* grid_ = nullptr;
  QLabel* problem_ = nullptr;
  LineList* problems_ = nullptr;
  QLabel* footer_ = nullptr;
  QPushButton* continue_ = nullptr;

  QLabel* headline_ = nullptr;
  LineList* changes_ = nullptr;
  QWidget* stacks_block_ = nullptr;
  LineList* stacks_ = nullptr;
  QWidget* overlaps_block_ = nullptr;
  LineList* overlaps_ = nullptr;
  QLabel* blocked_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* send_ = nullptr;

  QProgressBar* progress_ = nullptr;
  QLabel* sending_ = nullptr;
  LineList* progress_rows_ = nullptr;

  QLabel* applied_ = nullptr;
  QWidget* applied_line_ = nullptr;
  LineList* results_ = nullptr;
  QLabel* unfinished_ = nullptr;
  QProgressBar* done_busy_ = nullptr;
  QPushButton* put_back_ = nullptr;
  QPushButton* done_ = nullptr;

  // What the lists were built from, so that a hover does not rebuild them.
  std::optional<appmodel::LinePlanState> listed_;
};

}  // namespace veltrix::ui
