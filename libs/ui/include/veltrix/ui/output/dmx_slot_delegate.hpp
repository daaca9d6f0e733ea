#pragma once
// DmxSlotDelegate: draws the cells of the DMX sheet's slot table, so that a
// unit of 512 channels needs no widget per row: the name with its indent,
// kind and source mark; the 0–255 slider; the level with its percentage
// (raised levels semibold in the caution colour, "—" without a level); the
// presets "0", "50" and "Full"; the reset arrow (drawn only while the row is
// off its default); and the meaning of the level's band. Where each control
// sits in its cell is asked of the delegate, so the table's clicks and drags
// land where the drawing is. GUI thread.

#include <QtWidgets/QStyledItemDelegate>
#include <optional>
#include <vector>

namespace veltrix::ui {

class DmxSlotModel;

class DmxSlotDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit DmxSlotDelegate(QObject* parent = nullptr);

  // The text scale the cells are drawn at.
  void set_scale(double scale) { scale_ = scale; }
  double scale() const { return scale_; }
  // The rows whose texts the name and meaning columns are measured by (the
  // table's own model, which outlives it); none: their widths at the scale.
  void measure(const DmxSlotModel* rows) { rows_ = rows; }
  // The width each column needs at the scale, its 10 between columns
  // included: the name and the meaning at least as wide as their texts.
  int column_width(int column) const;
  // The width all the columns need side by side at the scale.
  int table_width() const;
  // A row's height at the scale, the header's too: 26 at 1.0, and at a
  // larger scale the height of the row's text with the room 1.0 leaves
  // around it.
  int row_height() const;
  // Each column's width where the table has `room`: as it needs, or, where
  // the room is short, the meaning and then the name narrower, first down to
  // their texts (an empty meaning column to nothing), then the slider, and
  // only then below their texts (down to a least each; what is cut of them
  // ends in an ellipsis and shows whole in the name's tooltip). The controls
  // keep their widths.
  std::vector<int> column_widths(int room) const;
  // Whether row `index`'s name is drawn whole in its cell `cell`.
  bool name_whole(const QRect& cell, const QModelIndex& index) const;
  // Whether the meaning of row `index` is drawn whole in its cell `cell`.
  bool meaning_whole(const QRect& cell, const QModelIndex& index) const;

  // Where the slider lies in its cell, and the level at x within it.
  QRect slider_rect(const QRect& cell) const;
  int slider_level_at(const QRect& cell, int x, const QWidget* widget) const;
  // Where the slider's handle centre sits for `level`.
  int slider_x_of(const QRect& cell, int level, const QWidget* widget) const;
  // The level of the preset under `pos` in a presets cell; none between them.
  std::optional<int> preset_at(const QRect& cell, const QPoint& pos) const;
  // Where the reset arrow lies in its cell.
  QRect reset_rect(const QRect& cell) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  struct Track {
    int start;  // x of the handle's centre at level 0
    int span;   // pixels it travels up to 255, at least 1
  };
  Track slider_track(const QRect& cell, const QWidget* widget) const;

  // The widths the widest name and meaning take whole, 0 without rows.
  int widest_name() const;
  int widest_meaning() const;

  double scale_ = 1.0;
  const DmxSlotModel* rows_ = nullptr;
};

}  // namespace veltrix::ui
