#pragma once
// DmxSlotTable: the DMX sheet's slot table: one 26-high row per channel of
// the unit, drawn by DmxSlotDelegate, under the header "Ch", "DMX", "Slot",
// "Level". A press or drag on a row's slider, a click on a preset or on the
// reset arrow (only while the row is off its default) asks for a new level
// through `level_wanted`; the table itself changes nothing, the sheet writes
// the level into the model and hands the rows back. With a row's slider
// current, the arrow keys move it by 1 and Page Up and Down by 16.
// The controls keep their widths; where the table is narrower than its
// columns, the meanings and then the names give up room, a cut name whole
// in its tooltip. No selection, no sorting. GUI thread.

#include <QtWidgets/QTableView>
#include <optional>
#include <vector>

#include "veltrix/appmodel/states/dmx_state.hpp"

namespace veltrix::ui {

class DmxSlotDelegate;
class DmxSlotModel;

class DmxSlotTable final : public QTableView {
  Q_OBJECT

 public:
  explicit DmxSlotTable(QWidget* parent = nullptr);

  void set_rows(const std::vector<appmodel::DmxRow>& rows);
  DmxSlotModel* slot_model() const { return model_; }
  DmxSlotDelegate* delegate() const { return delegate_; }
  // The centre of a control of row `row`, as a click would find it: the
  // slider at `level`, the preset giving `level`, or the reset arrow.
  QPoint slider_point(int row, int level) const;
  QPoint preset_point(int row, int level) const;
  QPoint reset_point(int row) const;
  // The width the table needs for every column whole at its scale (or at
  // `scale`), its scroll bar included.
  int wanted_width() const;
  int wanted_width_at(double scale) const;

 Q_SIGNALS:
  // The row of unit channel `channel` is to take `level` (none: not sent).
  void level_wanted(std::optional<int> level, int channel);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void size_columns(double scale);
  void fit_columns();

  DmxSlotModel* model_;
  DmxSlotDelegate* delegate_;
  std::optional<int> dragging_;  // the row whose slider follows the pointer
};

}  // namespace veltrix::ui
