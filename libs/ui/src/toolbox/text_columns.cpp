// Columns that follow their texts: measured from the table, shared in steps by share_steps.

#include "veltrix/ui/toolbox/text_columns.hpp"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/column_share.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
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

// The least a name keeps: its first letters and "…", as its cells' fonts
// draw them (their longest such start, the first 1,000 rows looked at).
constexpr int kNameLetters = 4;
constexpr int kRowsLookedAt = 1000;

int first_letters_width(const QTableView* table, int column) {
  const QAbstractItemModel* model = table->model();
  const int rows = std::min(model->rowCount(), kRowsLookedAt);
  if (rows == 0) return 0;
  // The text's margins in its cell, as the style draws a cell's text.
  const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
  const auto font_of = [&](const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>() : table->font();
  };
  int widest = 0;
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = model->index(row, column);
    const QString text = index.data().toString();
    const QFontMetrics metrics(font_of(index));
    if (text.size() <= kNameLetters) {
      widest = std::max(widest, metrics.horizontalAdvance(text) + 1);
      continue;
    }
    // The least room the cell's text is cut in with its first letters still shown, as the cell cuts it.
    const QString first_letters = text.left(kNameLetters).trimmed();
    int room = metrics.horizontalAdvance(first_letters + QChar(0x2026));
    for (int more = 0; more < 16 && !metrics.elidedText(text, Qt::ElideRight, room).startsWith(first_letters); ++more)
      ++room;
    widest = std::max(widest, room);
  }
  // The grid's line takes a pixel of the cell; a pixel more for the painter's own rounding.
  return widest + margins + (table->showGrid() ? 1 : 0) + 1;
}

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
    // The pane narrows and widens as the scroll bar beside it comes and goes.
    connect(table->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TextColumnFit::later);
    follow_text_scale(table, [this](double) { fit(); });
  }

  void fit() {
    pending_ = false;
    QAbstractItemModel* model = table_->model();
    const int count = model ? model->columnCount() : 0;
    // The heads measured whole: each shows its title whole, or cut to its
    // width with "…" and whole in its tooltip, as the last fit left it.
    if (static_cast<int>(titles_.size()) != count) {
      titles_.clear();
      for (int c = 0; c < count; ++c) titles_.push_back(model->headerData(c, Qt::Horizontal).toString());
    }
    for (int c = 0; c < count; ++c)
      if (model->headerData(c, Qt::Horizontal).toString() != titles_[static_cast<std::size_t>(c)])
        model->setHeaderData(c, Qt::Horizontal, titles_[static_cast<std::size_t>(c)]);
    const std::vector<int> texts = column_text_widths(table_);
    const QHeaderView* header = table_->horizontalHeader();
    const auto* view = static_cast<const QAbstractItemView*>(table_);
    const QFontMetrics heads(header->font());
    // The ideal widths in the body font at the window's text size.
    const double letter = QFontMetricsF(ScaledFont{TextStyle::Body}.font(text_scale_of(table_))).averageCharWidth();
    std::vector<SteppedColumn> steps;
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const int at = static_cast<int>(c);
      const TextColumn column = c < columns_.size() ? columns_[c] : TextColumn{};
      const int head = header->sectionSizeHint(at);
      const int cells = view->sizeHintForColumn(at);
      // A head cut keeps its first letter and "…", its margins kept.
      const QString& title = titles_[c];
      const int margins = std::max(0, head - heads.horizontalAdvance(title));
      const int cut_head = std::min(head, heads.horizontalAdvance(title.left(1) + QChar(0x2026)) + margins);
      const int ideal = static_cast<int>(std::lround(column.ideal * letter));
      const int wanted = std::max({ideal, texts[c], 1});
      switch (column.gives) {
        case GivesWay::First: {
          // Its first words kept until the names and the short heads have given what they can.
          const int kept = std::max(head, ideal);
          steps.push_back({{wanted, texts[c], kept, kept, kept, head, cut_head}, column.grows});
          break;
        }
        case GivesWay::Name: {
          // Never below its first letters (or its cells whole, where they are shorter): a name
          // cut to one letter and "…" reads as nothing; short of that room the table scrolls sideways.
          const int first_letters = std::min(texts[c], first_letters_width(table_, at));
          const int to_head = std::max(head, first_letters);
          steps.push_back({{wanted, texts[c], texts[c], to_head, to_head, to_head, std::max(cut_head, first_letters)},
                           column.grows});
          break;
        }
        case GivesWay::Head:
          steps.push_back({{wanted, texts[c], texts[c], texts[c], std::max(cells, cut_head)}, column.grows});
          break;
      }
    }
    fitted_width_ = table_->viewport()->width();
    const std::vector<int> widths = share_steps(steps, fitted_width_);
    int least = 0;
    for (const SteppedColumn& column : steps) least += *std::min_element(column.levels.begin(), column.levels.end());
    const bool at_least = least > fitted_width_;
    if (table_->property(kColumnsAtTheirLeast).toBool() != at_least) table_->setProperty(kColumnsAtTheirLeast, at_least);
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const int at = static_cast<int>(c);
      if (header->sectionSize(at) != widths[c]) table_->horizontalHeader()->resizeSection(at, widths[c]);
      // The header draws a title wider than its section clipped at both
      // ends: a cut head is shown cut, its title whole in the tooltip.
      const int head = header->sectionSizeHint(at);
      const bool cut = widths[c] < head;
      const int margins = std::max(0, head - heads.horizontalAdvance(titles_[c]));
      if (cut) model->setHeaderData(at, Qt::Horizontal, heads.elidedText(titles_[c], Qt::ElideRight, widths[c] - margins));
      const QVariant tip = cut ? QVariant(titles_[c]) : QVariant();
      if (model->headerData(at, Qt::Horizontal, Qt::ToolTipRole) != tip)
        model->setHeaderData(at, Qt::Horizontal, tip, Qt::ToolTipRole);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The pane itself, not through the table, which may be going.
    if (watched == viewport_ && event->type() == QEvent::Resize) fit();
    // A pane drawn at another width than the columns were shared for: the
    // room a scroll bar had held as the table was first laid out, given
    // back as the bar went before the table showed, comes without a resize
    // of the pane (a rig sheet of one unit had its columns 14 px short).
    if (watched == viewport_ && event->type() == QEvent::Paint &&
        static_cast<QWidget*>(viewport_)->width() != fitted_width_)
      later();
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
  std::vector<QString> titles_;  // the heads' whole titles
  bool pending_ = false;
  int fitted_width_ = -1;  // the pane's width the columns were last shared for
};

}  // namespace

void fit_columns_to_texts(QTableView* table, std::vector<TextColumn> columns) {
  (new TextColumnFit(table, std::move(columns)))->fit();
}

}  // namespace veltrix::ui
