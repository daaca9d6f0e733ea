#pragma once
// PlanGrid: the table half of the line plan window: the "Changes only" and
// "Move the units after a mode change" toggles, and a scrolling column of
// PlanGridRow, one per unit (or per changing unit), under the column titles,
// which scrolls to the unit the map selects. The columns have their widths
// at the window's text size while the pane holds them; in a narrower pane
// the Unit, Now and Mode columns give way, down to the widest text each
// shows, before the rows scroll sideways. The titles are as wide as the
// rows and scroll sideways with them, so each stays over its column. It shows
// the model's plan and keeps nothing of its own; with no plan it is empty.
// GUI thread.

#include <QtWidgets/QWidget>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/plan/plan_undo_sink.hpp"
#include "veltrix/appmodel/states/line_plan_state.hpp"

class QCheckBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace veltrix::appmodel {
class OutputFacts;
class PlanModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class PlanGridRow;

class PlanGrid final : public QWidget {
  Q_OBJECT

 public:
  PlanGrid(const appmodel::CoreFacts& facts, appmodel::PlanModel& plan, const appmodel::OutputFacts& output,
           appmodel::PlanUndoSink* undo, QWidget* parent = nullptr);

  // Shows the model's plan as it is now.
  void refresh();

  std::vector<PlanGridRow*> rows() const { return rows_; }
  PlanGridRow* row(const std::string& uid) const;
  QScrollArea* scroll() const { return scroll_; }
  // The width the grid takes with every column at its width at the text size.
  int wanted_width() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place_empty_note();
  // The columns' widths shared out within the rows' room, titles and rows alike.
  void fit_columns();

  const appmodel::CoreFacts& facts_;
  appmodel::PlanModel& plan_;
  const appmodel::OutputFacts& output_;
  appmodel::PlanUndoSink* undo_;
  QCheckBox* changes_only_;
  QCheckBox* reflow_;
  QScrollArea* scroll_ = nullptr;
  QWidget* body_;
  QVBoxLayout* body_rows_;
  QLabel* empty_;
  std::vector<QLabel*> titles_;
  std::vector<PlanGridRow*> rows_;
  std::vector<std::string> shown_;
  std::optional<std::string> selected_;
  bool seen_plan_ = false;
};

}  // namespace veltrix::ui
