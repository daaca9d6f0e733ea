// The device details' grid and link rows.

#include "veltrix/ui/report/device_details.hpp"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtGui/QFontMetrics>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <algorithm>
#include <cmath>
#include <vector>

#include "veltrix/ui/report/detail_rows.hpp"
#include "veltrix/ui/report/field_cell.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {
namespace {

constexpr int kDetailColumns = 4;
constexpr int kDetailsColumnGap = 24;

// The details' cells in four columns where the width holds them, else in two
// (each row of four as two rows of two, a half as one column, a spanning
// cell across), else in one: it asks for no more than one column's width.
class DetailsGrid final : public QWidget {
 public:
  struct Part {
    QWidget* widget;
    DetailSpan span;
  };

  explicit DetailsGrid(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("detailsGrid"));
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(kDetailsColumnGap);
    grid_->setVerticalSpacing(4);
  }

  void add_row(std::vector<Part> row) {
    rows_.push_back(std::move(row));
    place(kDetailColumns);
  }
  int columns() const { return columns_; }

  QSize minimumSizeHint() const override {
    const QSize least = QWidget::minimumSizeHint();
    return {std::min(least.width(), cells_width(1)), least.height()};
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    place(width >= cells_width(kDetailColumns) ? kDetailColumns : width >= cells_width(2) ? 2 : 1);
  }

 private:
  // The width of the cells that sit in columns, `columns` of them: each as
  // wide as its widest cell.
  int cells_width(int columns) const {
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    for (const auto& row : rows_) {
      if (row.empty() || row.front().span != DetailSpan::Columns) continue;
      for (std::size_t c = 0; c < row.size(); ++c) {
        int& width = widths[c % static_cast<std::size_t>(columns)];
        width = std::max(width, row[c].widget->sizeHint().width());
      }
    }
    int width = (columns - 1) * kDetailsColumnGap;
    for (int w : widths) width += w;
    return width;
  }

  void place(int columns) {
    if (columns == columns_ && placed_ == rows_.size()) return;
    columns_ = columns;
    placed_ = rows_.size();
    for (const auto& row : rows_)
      for (const Part& part : row) grid_->removeWidget(part.widget);
    int r = 0;
    for (const auto& row : rows_) {
      if (row.empty()) continue;
      switch (row.front().span) {
        case DetailSpan::Columns:
          for (std::size_t c = 0; c < row.size(); ++c) {
            const int column = static_cast<int>(c) % columns;
            if (c > 0 && column == 0) ++r;
            grid_->addWidget(row[c].widget, r, column, Qt::AlignLeading | Qt::AlignTop);
          }
          break;
        case DetailSpan::FullWidth:
          grid_->addWidget(row.front().widget, r, 0, 1, columns);
          break;
        case DetailSpan::Halves:
          for (std::size_t half = 0; half < row.size(); ++half) {
            if (columns == 1 && half > 0) ++r;
            grid_->addWidget(row[half].widget, r, columns == 1 ? 0 : static_cast<int>(half) * columns / 2, 1,
                             std::max(1, columns / 2));
          }
          break;
      }
      ++r;
    }
    // The columns keep their own widths; the room to the right stays empty.
    for (int c = 0; c <= kDetailColumns; ++c) grid_->setColumnStretch(c, c == columns ? 1 : 0);
    updateGeometry();
  }

  QGridLayout* grid_;
  std::vector<std::vector<Part>> rows_;
  int columns_ = 0;
  std::size_t placed_ = 0;
};

FieldCell* field_cell_widget(const DetailCell& cell, bool spans, QWidget* parent) {
  auto* widget = new FieldCell(cell.label, cell.value, parent);
  if (cell.tooltip) widget->set_value_tooltip(*cell.tooltip);
  if (spans) {
    // A spanning cell takes the width the columns have and wraps within it.
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QLabel* line : widget->findChildren<QLabel*>()) line->setWordWrap(true);
  }
  return widget;
}

QLabel* link_text(const LinkRow& row, const OpenUrl& open_url, QWidget* parent) {
  auto* text = new WrappedLabel(parent);
  text->setObjectName(QStringLiteral("linkText"));
  text->setWordWrap(true);
  if (!row.link) {
    text->setTextFormat(Qt::PlainText);
    text->setText(row.text);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
  }
  // The checked address goes into the anchor, the unit's text only as its
  // (escaped) title; the click opens the checked address, never the anchor's text.
  text->setTextFormat(Qt::RichText);
  text->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(row.link->toHtmlEscaped(), row.text.toHtmlEscaped()));
  text->setOpenExternalLinks(false);
  text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  const QUrl address(*row.link, QUrl::StrictMode);
  QObject::connect(text, &QLabel::linkActivated, text, [open_url, address](const QString&) {
    if (open_url) open_url(address);
  });
  return text;
}

}  // namespace

void fill_device_details(QVBoxLayout* content, const findings::snapshot::DeviceExtras& extras,
                         const OpenUrl& open_url) {
  QWidget* parent = content->parentWidget();
  auto* grid_widget = new DetailsGrid(parent);
  for (const DetailRow& row : detail_rows(extras)) {
    std::vector<DetailsGrid::Part> parts;
    const std::size_t cells = row.span == DetailSpan::FullWidth ? std::min<std::size_t>(row.cells.size(), 1)
                                                                 : row.cells.size();
    for (std::size_t c = 0; c < cells; ++c)
      parts.push_back(
          {field_cell_widget(row.cells[c], row.span != DetailSpan::Columns, grid_widget),
           row.span});
    grid_widget->add_row(std::move(parts));
  }
  content->addWidget(grid_widget);

  // The links' names in one column, as much wider as their text (whether the
  // text size or the desktop's font made it larger) and never narrower than
  // the longest: held at 90 pixels times the text size, "Manufacturer" was
  // cut beside a large desktop font.
  const double scale = text_scale_of(parent);
  const std::vector<LinkRow> links = link_rows(extras);
  const QFontMetrics names(ScaledFont{TextStyle::Caption}.font(scale));
  int label_width = side_for_text(90, scale);
  for (const LinkRow& link : links) label_width = std::max(label_width, names.horizontalAdvance(link.label) + 1);
  for (const LinkRow& link : links) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("linkRow"));
    auto* items = new QHBoxLayout(row);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    QLabel* label = plain_label(link.label, ScaledFont{TextStyle::Caption}, row, true);
    label->setFixedWidth(label_width);
    items->addWidget(label, 0, Qt::AlignTop);
    items->addWidget(link_text(link, open_url, row), 1);
    content->addWidget(row);
  }
}

}  // namespace veltrix::ui
