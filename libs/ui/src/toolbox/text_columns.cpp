// Columns that follow their texts: measured from the table, shared by share_widths.

#include "veltrix/ui/toolbox/text_columns.hpp"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/column_share.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

std::vector<int> column_text_widths(const QTableView* table) {
  std::vector<int> widths;
  const QHeaderView* header = table->horizontalHeader();
  const auto* view = static_cast<const QAbstractItemView*>(table);
  const int columns = table->model() ? table->model()->columnCount() : 0;
  for (int column = 0; column < columns; ++column)
    widths.push_back(std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column)));
  return widths;
}

namespace {

// Sizes its table's columns, now and on every change that moves their texts
// or their room.
class TextColumnFit final : public QObject {
 public:
  TextColumnFit(QTableView* table, std::vector<TextColumn> columns)
      : QObject(table), table_(table), viewport_(table->viewport()), columns_(std::move(columns)) {
    viewport_->installEventFilter(this);
    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    if (QAbstractItemModel* model = table->model()) {
      connect(model, &QAbstractItemModel::modelReset, this, &TextColumnFit::later);
      connect(model, &QAbstractItemModel::layoutChanged, this, &TextColumnFit::later);
      connect(model, &QAbstractItemModel::rowsInserted, this, &TextColumnFit::later);
      connect(model, &QAbstractItemModel::dataChanged, this, &TextColumnFit::later);
    }
    follow_text_scale(table, [this](double) { fit(); });
  }

  void fit() {
    pending_ = false;
    const double scale = text_scale_of(table_);
    const std::vector<int> texts = column_text_widths(table_);
    QHeaderView* header = table_->horizontalHeader();
    const QFontMetrics metrics(header->font());
    std::vector<SharedColumn> shared;
    std::vector<int> cuts;
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const TextColumn column = c < columns_.size() ? columns_[c] : TextColumn{};
      const int head = header->sectionSizeHint(static_cast<int>(c));
      const int least = column.cuts ? head : texts[c];
      const int ideal = static_cast<int>(std::lround(column.ideal * scale));
      // Wanted whole (a column that cuts too), and at least its least.
      shared.push_back({std::max({ideal, texts[c], 1}), least, column.grows});
      // Short of every least, a column that grows or cuts gives up its texts
      // and its head too, down to the head's first letter and "…" (its
      // margins kept): its cells end in "…", whole in their tooltips.
      int cut = least;
      if ((column.cuts || column.grows) && table_->model()) {
        const QString title = table_->model()->headerData(static_cast<int>(c), Qt::Horizontal).toString();
        const int margins = std::max(0, head - metrics.horizontalAdvance(title));
        cut = std::min(least, metrics.horizontalAdvance(title.left(1) + QChar(0x2026)) + margins);
      }
      cuts.push_back(cut);
    }
    const std::vector<int> widths = share_widths(shared, table_->viewport()->width(), cuts);
    for (std::size_t c = 0; c < widths.size(); ++c)
      if (header->sectionSize(static_cast<int>(c)) != widths[c]) header->resizeSection(static_cast<int>(c), widths[c]);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The pane itself, not through the table, which may be going.
    if (watched == viewport_ && event->type() == QEvent::Resize) fit();
    return QObject::eventFilter(watched, event);
  }

 private:
  void later() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { fit(); });
  }

  QTableView* table_;
  QObject* viewport_;
  std::vector<TextColumn> columns_;
  bool pending_ = false;
};

}  // namespace

void fit_columns_to_texts(QTableView* table, std::vector<TextColumn> columns) {
  (new TextColumnFit(table, std::move(columns)))->fit();
}

}  // namespace veltrix::ui
