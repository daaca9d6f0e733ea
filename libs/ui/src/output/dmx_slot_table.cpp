// DmxSlotTable: the slot table's header, sizes and the pointer on its controls.

#include "veltrix/ui/output/dmx_slot_table.hpp"

#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolTip>
#include <algorithm>

#include "veltrix/ui/output/dmx_rules.hpp"
#include "veltrix/ui/output/dmx_slot_delegate.hpp"
#include "veltrix/ui/output/dmx_slot_model.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

// Shows the slot rows through a model and a delegate, and turns presses, drags and keys into
// level_wanted() with a level and a channel. It never writes a level itself: the new value appears
// when set_rows() brings it back. The delegate supplies the geometry for both measuring and hit
// testing, so the cells' rectangles and the pointer's must come from the same scale. Column widths
// are refitted after a change of text size, viewport size or rows.
DmxSlotTable::DmxSlotTable(QWidget* parent)
    : QTableView(parent), model_(new DmxSlotModel(this)), delegate_(new DmxSlotDelegate(this)) {
  setObjectName(QStringLiteral("dmxSlotTable"));
  setModel(model_);
  setItemDelegate(delegate_);
  // Gives the delegate the model whose texts the column widths follow.
  delegate_->measure(model_);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);  // Tab goes on to the next control; the arrows move in the table
  setShowGrid(false);
  setWordWrap(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setMinimumSectionSize(0);  // a meaning with no room takes none
  follow_text_scale(this, [this](double scale) { size_columns(scale); });
}

void DmxSlotTable::size_columns(double scale) {
  // Comes first: the row height and the column widths read below depend on the delegate's scale.
  delegate_->set_scale(scale);
  QFont header = ScaledFont{TextStyle::Caption}.font(scale);
  horizontalHeader()->setFont(header);
  verticalHeader()->setDefaultSectionSize(delegate_->row_height());
  horizontalHeader()->setFixedHeight(delegate_->row_height());
  fit_columns();
}

void DmxSlotTable::fit_columns() {
  // Measured on the viewport, so a visible scroll bar's width is already taken off. The result
  // needs an entry for every model column.
  const std::vector<int> widths = delegate_->column_widths(viewport()->width());
  for (int column = 0; column < DmxSlotModel::ColumnCount; ++column)
    setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  // Setting a width that is unchanged repaints nothing, so the repaint is asked for here.
  viewport()->update();
}

int DmxSlotTable::wanted_width() const { return wanted_width_at(delegate_->scale()); }

// Uses a delegate of its own, so asking about another scale leaves the shown table alone. That
// delegate is given no model, and the scroll bar's room is counted whether or not the bar is
// showing.
int DmxSlotTable::wanted_width_at(double scale) const {
  DmxSlotDelegate cells;
  cells.set_scale(scale);
  return cells.table_width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
}

void DmxSlotTable::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  fit_columns();
}

bool DmxSlotTable::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) {  // the scroll bar came or went
    const bool handled = QTableView::viewportEvent(event);
    fit_columns();
    return handled;
  }
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // An invalid index has an invalid sibling; the test below then stops before the delegate is
    // asked about it.
    const QModelIndex meaning = index.siblingAtColumn(DmxSlotModel::Meaning);
    const bool meaning_cut = index.isValid() && !delegate_->meaning_whole(visualRect(meaning), meaning);
    // Just the name column gets the combined tip, and only if something is cut; the rest goes to
    // the base class, which shows the model's own tooltip.
    if (index.isValid() && index.column() == DmxSlotModel::Name &&
        (!delegate_->name_whole(visualRect(index), index) || meaning_cut)) {
      // A cut name shows whole in its tooltip, above what the tooltip says
      // of its source, and a meaning with no room to show below them.
      QStringList tip{QString::fromStdString(model_->row(index.row()).label)};
      if (const QString source = index.data(Qt::ToolTipRole).toString(); !source.isEmpty()) tip << source;
      if (meaning_cut) tip << meaning.data().toString() << meaning.data(Qt::ToolTipRole).toString();
      // Drops empty parts so that no blank paragraphs show: a label, no source and a cut meaning
      // without a tooltip give two paragraphs.
      tip.removeAll(QString());
      QToolTip::showText(help->globalPos(), tip.join(QStringLiteral("\n\n")), viewport(), visualRect(index));
      return true;
    }
  }
  return QTableView::viewportEvent(event);
}

void DmxSlotTable::set_rows(const std::vector<appmodel::DmxRow>& rows) {
  model_->set_rows(rows);
  fit_columns();  // the name and meaning columns follow the rows' texts
}

QPoint DmxSlotTable::slider_point(int row, int level) const {
  const QRect cell = visualRect(model_->index(row, DmxSlotModel::Slider));
  return {delegate_->slider_x_of(cell, level, this), cell.center().y()};
}

// Tries the cell's middle line pixel by pixel until the delegate reports this level, then goes 2
// pixels further in from that edge. A first hit at x = 310 gives 312; a level with no preset gives
// the cell's centre.
QPoint DmxSlotTable::preset_point(int row, int level) const {
  const QRect cell = visualRect(model_->index(row, DmxSlotModel::Presets));
  for (int x = cell.left(); x <= cell.right(); ++x) {
    const QPoint point(x, cell.center().y());
    if (delegate_->preset_at(cell, point) == level) return point + QPoint(2, 0);
  }
  return cell.center();
}

QPoint DmxSlotTable::reset_point(int row) const {
  return delegate_->reset_rect(visualRect(model_->index(row, DmxSlotModel::Reset))).center();
}

void DmxSlotTable::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !index.isValid())
    return QTableView::mousePressEvent(event);
  const appmodel::DmxRow& row = model_->row(index.row());
  const QRect cell = visualRect(index);
  const QPoint at = event->position().toPoint();
  // Makes the pressed cell current, so that the arrow keys go on from a slider just pressed.
  setCurrentIndex(index);
  switch (index.column()) {
    case DmxSlotModel::Slider:
      if (delegate_->slider_rect(cell).contains(at)) {
        // A drag starts only from a press on the slider itself; later moves follow this row
        // wherever the pointer goes.
        dragging_ = index.row();
        Q_EMIT level_wanted(delegate_->slider_level_at(cell, at.x(), this), row.channel);
      }
      break;
    case DmxSlotModel::Presets:
      if (const auto level = delegate_->preset_at(cell, at))
        Q_EMIT level_wanted(*level, row.channel);
      break;
    case DmxSlotModel::Reset:
      if (differs_from_default(row) &&
          delegate_->reset_rect(cell).adjusted(-4, -4, 4, 4).contains(at))
        Q_EMIT level_wanted(row.default_value, row.channel);
      break;
    default:
      break;
  }
  event->accept();
}

void DmxSlotTable::mouseMoveEvent(QMouseEvent* event) {
  // New rows may arrive during a drag, so the remembered row is checked against the present count
  // before it is used.
  if (!dragging_ || *dragging_ >= model_->rowCount()) return QTableView::mouseMoveEvent(event);
  const QRect cell = visualRect(model_->index(*dragging_, DmxSlotModel::Slider));
  // Only x counts, so the pointer may leave the row vertically without ending the drag.
  Q_EMIT level_wanted(delegate_->slider_level_at(cell, event->position().toPoint().x(), this),
                      model_->row(*dragging_).channel);
  event->accept();
}

void DmxSlotTable::mouseReleaseEvent(QMouseEvent* event) {
  dragging_.reset();
  event->accept();
}

void DmxSlotTable::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a quick pair as a double click; passed on, it still sets a
  // preset or starts a drag.
  mousePressEvent(event);
}

void DmxSlotTable::keyPressEvent(QKeyEvent* event) {
  const QModelIndex index = currentIndex();
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      step = -1;
      break;
    case Qt::Key_Right:
      step = 1;
      break;
    case Qt::Key_PageDown:
      step = -16;
      break;
    case Qt::Key_PageUp:
      step = 16;
      break;
    default:
      break;
  }
  // A step of 0 means a key not handled here. Off the slider column the arrows and page keys keep
  // their usual table behaviour.
  if (step == 0 || !index.isValid() || index.column() != DmxSlotModel::Slider)
    return QTableView::keyPressEvent(event);
  const appmodel::DmxRow& row = model_->row(index.row());
  // No level counts as 0, so Right gives 1 and Page Down stays at 0; from 250, Page Up stops at
  // 255.
  Q_EMIT level_wanted(std::clamp(row.level.value_or(0) + step, 0, 255), row.channel);
  event->accept();
}

}  // namespace veltrix::ui
