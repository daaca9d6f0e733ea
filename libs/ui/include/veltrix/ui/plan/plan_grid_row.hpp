#pragma once
// PlanGridRow: one unit of the plan grid: its row number, name and UID,
// where it is now, its address field (or "—" for a unit that takes no
// address), its mode picker, the mark of what the check says of it and its
// identify button. Hovering it marks the unit on the maps too; the held
// units (or the selected one) have a border. Every address keystroke is
// written to the plan and checked again. GUI thread.

#include <QtWidgets/QWidget>
#include <array>
#include <vector>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/plan/plan_undo_sink.hpp"
#include "veltrix/ui/plan/plan_grid_rules.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace veltrix::appmodel {
class OutputFacts;
class PlanModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class SymbolImage;

class PlanGridRow final : public QWidget {
  Q_OBJECT

 public:
  PlanGridRow(const appmodel::CoreFacts& facts, appmodel::PlanModel& plan, const appmodel::OutputFacts& output,
              appmodel::PlanUndoSink* undo, std::int64_t row, const tasks::edit::plan::LineUnit& unit,
              QWidget* parent = nullptr);

  const std::string& uid() const { return uid_; }
  // Shows the plan as it is now.
  void refresh(const appmodel::LinePlanState& plan);

  // The width the cell of `column` (0 to kGridColumns - 1, the grid's
  // column order) asks for to show its content whole.
  int natural_width(int column) const;
  // The columns' widths, in pixels, as the grid shares them out.
  void set_column_widths(const std::vector<int>& widths);

  bool hovered() const { return hovered_; }
  bool marked() const { return marked_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void address_edited(const QString& text);
  void mode_chosen(int index);

  const appmodel::CoreFacts& facts_;
  appmodel::PlanModel& plan_;
  const appmodel::OutputFacts& output_;
  appmodel::PlanUndoSink* undo_;
  std::string uid_;
  QString name_;
  std::int64_t row_;
  std::array<QWidget*, kGridColumns> cells_{};
  QLabel* now_;
  QLineEdit* address_;
  QLabel* no_address_;
  QComboBox* mode_ = nullptr;
  SymbolImage* mark_;
  QToolButton* identify_;
  bool hovered_ = false;
  bool marked_ = false;
  // What the mark and the identify button show now, so that a hover does
  // not draw them again.
  std::optional<GridMark> shown_mark_;
  QStringList shown_notes_;
  std::optional<bool> shown_lit_;
};

}  // namespace veltrix::ui
