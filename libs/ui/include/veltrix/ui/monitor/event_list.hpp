#pragma once
// The lists of monitor events. EventListModel holds the rows (one per event,
// in the order the session reported them); EventRowDelegate paints a row on
// one line: the dot, the time right-aligned in a box 60 × the text scale
// wide so the times line up, the unit's name for a line, the sentence.
// EventsColumn is the events column of a monitor pane: "Events" and the
// count, "No changes yet." while there are none, else the list, which
// scrolls to the newest row whenever the count changes after it first
// appeared (never on first showing).

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QWidget>
#include <optional>
#include <vector>

#include "veltrix/ui/monitor/event_row.hpp"

class QLabel;
class QListView;
class QStackedWidget;

namespace veltrix::ui {

class EventListModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { SeverityRole = Qt::UserRole + 1, TimeRole, NameRole };
  using QAbstractListModel::QAbstractListModel;
  void set_rows(std::vector<EventRowData> rows);
  // `rows` after the ones shown, told as inserted (the rows above keep their place).
  void append_rows(std::vector<EventRowData> rows);
  const std::vector<EventRowData>& rows() const { return rows_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<EventRowData> rows_;
};

class EventRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A read-only list of event rows with the row delegate.
QListView* make_event_list(EventListModel* model, QWidget* parent);

// Whether a list should bring its newest row into view: only when its count
// changed after it first appeared.
bool scrolls_to_newest(bool appeared, int old_count, int new_count);

class EventsColumn final : public QWidget {
  Q_OBJECT

 public:
  explicit EventsColumn(QWidget* parent = nullptr);
  // The rows kept of the session's events; `total` counts every event of the
  // session (more than the rows once the oldest were dropped), none: the rows.
  void set_rows(std::vector<EventRowData> rows, std::optional<std::size_t> total = std::nullopt);
  QListView* list() const { return list_; }
  QLabel* count_label() const { return count_; }
  QLabel* empty_label() const { return empty_; }

 private:
  EventListModel* model_;
  QListView* list_;
  QLabel* count_;
  QLabel* empty_;
  QStackedWidget* body_;
  bool appeared_ = false;
  int total_ = 0;  // the count last shown
};

}  // namespace veltrix::ui
