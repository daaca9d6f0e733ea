#pragma once
// MapCanvas: the drawn grid of a channel map, 16 rows of 32 cells, each
// unit a block of its row's colour over the slots it claims (a stack with a
// diagonal stroke, an overlap in the fault colour), with change, hover,
// identify and selection outlines and each block's row number. It is
// painted in one paintEvent, no widget per cell or unit.
//
// It edits nothing itself: the pointer and keys become the model's plan
// operations. On every map the pointer sets the plan's hovered unit; on
// the editable map a click selects a unit with its stack (alone with Alt or
// Ctrl held), a drag of 3 points or more moves it (one undo step a drag),
// the arrows step it (Shift-left and Shift-right flush it against its
// neighbour), Tab and Backtab walk the movable blocks, and Return and
// Escape clear the selection. Keys it does not take go on to the window.
// It takes the keyboard focus only when editable. GUI thread.

#include <QtWidgets/QWidget>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/plan/plan_undo_sink.hpp"
#include "veltrix/ui/plan/map_rules.hpp"

namespace veltrix::appmodel {
class OutputFacts;
class PlanModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class MapCanvas final : public QWidget {
  Q_OBJECT

 public:
  // `undo` receives the moves' undo steps; it may be null. `output` tells
  // which units are identifying.
  MapCanvas(appmodel::PlanModel& plan, const appmodel::OutputFacts& output, appmodel::PlanUndoSink* undo,
            QWidget* parent = nullptr);

  // What the map shows now; the window sets it whenever the plan changes.
  void show_units(std::vector<MapUnit> units, std::optional<std::string> hovered,
                  std::optional<std::string> selected, bool editable);

  const std::vector<MapUnit>& units() const { return units_; }
  const MapClaims& claims() const { return claims_; }
  bool editable() const { return editable_; }
  const std::optional<std::string>& selected() const { return selected_; }
  // Whether the pointer is over a claimed slot, and the drag in progress.
  bool over_block() const { return over_block_; }
  bool dragging() const { return grab_.has_value(); }
  // The uid whose block has the screen reader's focus.
  const std::optional<std::string>& spoken() const { return spoken_; }
  void set_spoken(std::optional<std::string> uid);
  // Whether the unit's identify is lit.
  bool lit(const std::string& uid) const;
  appmodel::PlanModel& plan() const { return plan_; }
  appmodel::PlanUndoSink* undo() const { return undo_; }

  // How much larger than its grid's own points the map is drawn: as much
  // as its window's text, in whole pixels a row.
  double zoom() const { return zoom_; }
  // Draws the grid at `pitch` pixels a cell (13 at the grid's own size).
  void set_pitch(int pitch);
  QSize sizeHint() const override { return size(); }

 Q_SIGNALS:
  // The screen reader's focus moved to the block of `uid`.
  void spoken_changed();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Grab {
    std::string uid;
    std::int64_t offset = 0;
    appmodel::PlanFields was;
  };

  void hover(std::optional<std::string> owner);
  void click(QPointF point, bool alone);
  void begin_drag(QPointF start, bool alone);
  void drag_to(QPointF point);
  bool tab(bool backward);
  void update_cursor();
  const MapUnit* find(const std::string& uid) const;

  appmodel::PlanModel& plan_;
  const appmodel::OutputFacts& output_;
  appmodel::PlanUndoSink* undo_;
  std::vector<MapUnit> units_;
  MapClaims claims_;
  std::optional<std::string> hovered_;
  std::optional<std::string> selected_;
  bool editable_ = false;
  double zoom_ = 1.0;

  bool over_block_ = false;
  std::optional<Grab> grab_;
  std::optional<std::string> spoken_;
  // The press of the left button, until its release: where and with which keys.
  std::optional<QPointF> pressed_at_;
  bool press_alone_ = false;
  bool drag_begun_ = false;
};

}  // namespace veltrix::ui
