/*
 * Keeps a list of events and draws each on one line: a severity dot, the time, a name where there
 * is one, and the text. The model hands out the fields of its rows by role, and the delegate reads
 * them back through those roles while painting. EventsColumn sets such a list under a title and a
 * count, and shows a placeholder instead while there are no rows. Its rows arrive as a whole list
 * each time, and the change in the count decides whether the view jumps to the end.
 */
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/steady_on_activation.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

void EventListModel::set_rows(std::vector<EventRowData> rows) {
  // Equal rows leave the view alone: a reset would make it lay out everything again and lose its
  // current index.
  if (rows == rows_) return;
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void EventListModel::append_rows(std::vector<EventRowData> rows) {
  // The last row told to beginInsertRows is inclusive: two rows added to three are 3 to 4. With
  // none to add, the last would come before the first.
  if (rows.empty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  endInsertRows();
}

int EventListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant EventListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const EventRowData& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.text;
    case Qt::ToolTipRole:
      return row.text;
    case Qt::AccessibleTextRole:
      // An empty name leaves two spaces side by side; simplified() folds them into one.
      return QStringList{spoken(row.severity), row.time, row.name, row.text}.join(QLatin1Char(' ')).simplified();
    case SeverityRole:
      return static_cast<int>(row.severity);
    case TimeRole:
      return row.time;
    case NameRole:
      return row.name;
    default:
      return {};
  }
}

namespace {

constexpr int kEventGap = 8;

}  // namespace

void EventRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  painter->save();
  const QWidget* view = option.widget;
  const double scale = view ? text_scale_of(view) : 1.0;
  // The left edge of this area moves past each part once it is drawn, so the order of the steps is
  // the order on screen. From a left edge of 4, a dot 8 wide puts the time at 4 + 8 + 8 = 20.
  QRect area = option.rect.adjusted(4, 0, -4, 0);
  const auto severity = static_cast<Severity>(index.data(EventListModel::SeverityRole).toInt());
  const QFont body = view_font(scale, TextStyle::Body);
  const int dot = severity_dot_side(body);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(severity_colour(mark_colour(severity), option.palette));
  painter->drawEllipse(QRectF(area.left(), area.center().y() - dot / 2.0, dot, dot));
  area.setLeft(area.left() + dot + kEventGap);

  const QFont caption = view_font(scale, TextStyle::Caption, std::nullopt, false, true);
  painter->setFont(caption);
  painter->setPen(secondary_text(option.palette));
  // The width depends on the text scale alone, not on the time shown, so the names start at the
  // same place in every row.
  const int time_width = static_cast<int>(60 * text_ratio(scale));
  painter->drawText(QRect(area.left(), area.top(), time_width, area.height()),
                    Qt::AlignRight | Qt::AlignVCenter, index.data(EventListModel::TimeRole).toString());
  area.setLeft(area.left() + time_width + kEventGap);

  const QString name = index.data(EventListModel::NameRole).toString();
  painter->setPen(option.palette.color(QPalette::Text));
  // Without a name neither its width nor its gap is taken, and the text moves up to the time.
  if (!name.isEmpty()) {
    QFont medium = body;
    medium.setWeight(QFont::Medium);
    painter->setFont(medium);
    const int width = QFontMetrics(medium).horizontalAdvance(name);
    painter->drawText(QRect(area.left(), area.top(), width, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      name);
    area.setLeft(area.left() + width + kEventGap);
  }
  painter->setFont(body);
  const QString text = QFontMetrics(body).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                     area.width());
  painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
  painter->restore();
}

QSize EventRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The index is ignored, so all rows of a view are equally high; the uniform item sizes set in
  // make_event_list rely on that.
  return {option.rect.width(),
          QFontMetrics(view_font(option.widget, TextStyle::Body)).height() + 10};
}

QListView* make_event_list(EventListModel* model, QWidget* parent) {
  auto* list = new QListView(parent);
  list->setModel(model);
  // A view does not own its delegate or its model: the delegate is freed as the list's child,
  // while the model stays the caller's to keep.
  list->setItemDelegate(new EventRowDelegate(list));
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setUniformItemSizes(true);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  keep_through_activation(list);
  return list;
}

bool scrolls_to_newest(bool appeared, int old_count, int new_count) {
  // The first filling stays at the top. After it, a count going from 7 to 8 scrolls, and 8 to 8
  // does not.
  return appeared && old_count != new_count;
}

EventsColumn::EventsColumn(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(10, 10, 10, 0);
  auto* title = new QLabel(tr("Events"), this);
  scale_font(title, ScaledFont{TextStyle::Headline});
  count_ = new QLabel(QStringLiteral("0"), this);
  use_secondary_text(count_);
  header->addWidget(title);
  header->addWidget(count_);
  header->addStretch();
  layout->addLayout(header);

  body_ = new QStackedWidget(this);
  auto* empty_page = new QWidget(body_);
  auto* empty_layout = new QVBoxLayout(empty_page);
  empty_layout->setContentsMargins(10, 0, 10, 0);
  empty_ = new QLabel(tr("No changes yet."), empty_page);
  use_secondary_text(empty_);
  empty_layout->addWidget(empty_);
  empty_layout->addStretch();
  model_ = new EventListModel(this);
  list_ = make_event_list(model_, body_);
  // The order of these two calls gives the page numbers set_rows uses: 0 for the placeholder, 1
  // for the list.
  body_->addWidget(empty_page);
  body_->addWidget(list_);
  layout->addWidget(body_, 1);
}

void EventsColumn::set_rows(std::vector<EventRowData> rows, std::optional<std::size_t> total) {
  // Once the oldest events are dropped the rows stay as many while new ones
  // come: the session's count says whether something arrived.
  const int before = total_;
  const int after = static_cast<int>(total.value_or(rows.size()));
  // Read before the move below, which may leave the vector empty.
  const bool empty = rows.empty();
  model_->set_rows(std::move(rows));
  total_ = after;
  count_->setText(QString::number(after));
  body_->setCurrentIndex(empty ? 0 : 1);
  if (empty) return;
  // Runs after the model has the new rows, so the bottom is that of the new list.
  if (scrolls_to_newest(appeared_, before, after)) list_->scrollToBottom();
  appeared_ = true;
}

}  // namespace veltrix::ui
