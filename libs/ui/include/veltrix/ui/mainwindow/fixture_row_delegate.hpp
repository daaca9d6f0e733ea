#pragma once
// FixtureRowDelegate: draws the rows of the fixture list: section headers,
// finding and unresolved rows (a severity dot and the finding's text,
// wrapped), the line row, and each unit's row as fixture_row_look says: the
// top line (dot, patch on a rig, title, state mark, identify mark) and the
// lines under it. Each region of a unit row has its own tooltip; a finding
// with a help topic has its help button, which asks for that topic. Reads
// the model when it paints, so a repaint shows the model as it stands.

#include <QtWidgets/QStyledItemDelegate>

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::ui {

struct FixtureRowLook;

class FixtureRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit FixtureRowDelegate(appmodel::AppModel& model, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // Where a finding row's help button is, in the row's rect `rect`.
  static QRect help_button(const QRect& rect);

  // The tooltip of the unit row `index` at `pos` (in the row's rect `rect`,
  // laid out at `scale`); empty where there is none.
  QString tooltip_at(const QModelIndex& index, const QRect& rect, const QPoint& pos,
                     double scale = 1.0) const;

 Q_SIGNALS:
  // A finding's help button was pressed.
  void help_requested(const QString& address);

 private:
  FixtureRowLook look_of(const QModelIndex& index) const;

  appmodel::AppModel& model_;
};

}  // namespace veltrix::ui
