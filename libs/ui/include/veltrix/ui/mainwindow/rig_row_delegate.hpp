#pragma once
// RigRowDelegate: draws the rows a rig adds to the sidebar list: a notice
// (an info symbol and its wrapped text), a universe's header (severity dot,
// "Universe N", the watch mark, the counts and problems; the node or
// Port-Address under it), a universe's error (in the fault colour) and a
// unit also listed on another universe. Every other row goes to the list's
// own FixtureRowDelegate. A header draws the look its row was laid out
// with (the row's LookRole, brought up to date with the list); the other
// rows, and a header without one, read the core's facts and the models when
// they paint. GUI thread.

#include <QtWidgets/QStyledItemDelegate>

namespace veltrix::appmodel {
class CoreFacts;
class MonitorModel;
class Readings;
struct UniverseLine;
class WatchModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class FixtureRowDelegate;
struct UniverseHeaderLook;

class RigRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  RigRowDelegate(const appmodel::CoreFacts& facts, const appmodel::Readings& readings,
                 const appmodel::WatchModel& watch, const appmodel::MonitorModel& monitor, FixtureRowDelegate* rows,
                 QObject* parent = nullptr);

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
  UniverseHeaderLook header_look(const QModelIndex& index, const appmodel::UniverseLine& line) const;

  const appmodel::CoreFacts& facts_;
  const appmodel::Readings& readings_;
  const appmodel::WatchModel& watch_;
  const appmodel::MonitorModel& monitor_;
  FixtureRowDelegate* rows_;
};

}  // namespace veltrix::ui
