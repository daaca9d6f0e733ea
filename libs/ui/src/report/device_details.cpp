// The device details' grid and link rows.

#include "veltrix/ui/report/device_details.hpp"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <cmath>

#include "veltrix/ui/report/detail_rows.hpp"
#include "veltrix/ui/report/field_cell.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

constexpr int kColumns = 4;

FieldCell* cell_widget(const DetailCell& cell, bool spans, QWidget* parent) {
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
  auto* text = new QLabel(parent);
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
  auto* grid_widget = new QWidget(parent);
  grid_widget->setObjectName(QStringLiteral("detailsGrid"));
  auto* grid = new QGridLayout(grid_widget);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(4);
  int r = 0;
  for (const DetailRow& row : detail_rows(extras)) {
    switch (row.span) {
      case DetailSpan::Columns:
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c)
          grid->addWidget(cell_widget(row.cells[c], false, grid_widget), r, c,
                          Qt::AlignLeading | Qt::AlignTop);
        break;
      case DetailSpan::FullWidth:
        grid->addWidget(cell_widget(row.cells.front(), true, grid_widget), r, 0, 1, kColumns);
        break;
      case DetailSpan::Halves:
        for (int half = 0; half < static_cast<int>(row.cells.size()); ++half)
          grid->addWidget(cell_widget(row.cells[half], true, grid_widget), r, half * 2, 1, 2);
        break;
    }
    ++r;
  }
  // The columns keep their own widths; the room to the right stays empty.
  grid->setColumnStretch(kColumns, 1);
  content->addWidget(grid_widget);

  const int label_width = static_cast<int>(std::lround(90 * text_scale_of(parent)));
  for (const LinkRow& link : link_rows(extras)) {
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
