#pragma once
// RigRowDelegate: draws the rows a rig adds to the sidebar list: a notice
// (an info symbol and its wrapped text), a universe's header (severity dot,
// "Universe N", the watch mark, the counts and problems; the node or
// Port-Address under it), a universe's error (in the fault colour) and a
// unit also listed on another universe. Every other row goes to the list's
// own FixtureRowDelegate. Reads the model when it paints. GUI thread.

#include <QtWidgets/QStyledItemDelegate>

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::ui {

class FixtureRowDelegate;

class RigRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  RigRowDelegate(appmodel::AppModel& model, FixtureRowDelegate* rows, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // The tooltip of a header row at `pos` in its rect `rect`, laid out at
  // `scale`; empty where there is none.
  QString header_tooltip(const QModelIndex& index, const QRect& rect, const QPoint& pos,
                         double scale = 1.0) const;

 private:
  bool is_rig_row(const QModelIndex& index) const;

  appmodel::AppModel& model_;
  FixtureRowDelegate* rows_;
};

}  // namespace veltrix::ui
