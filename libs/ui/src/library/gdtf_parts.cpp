// The GDTF sheets' small parts.

#include "library/gdtf_parts.hpp"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtGui/QResizeEvent>
#include <algorithm>

#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// A label that shows its text shortened at the head when it does not fit.
class HeadElidedLabel final : public QLabel {
 public:
  explicit HeadElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The width hint is ignored, since a long path would otherwise widen the whole sheet. The
    // layout decides the width and the text adapts to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // The whole text is kept apart from the label's own, which elide overwrites with the shortened
  // form. Calling setText directly would be undone at the next resize.
  void set_full(const QString& text) {
    full_ = text;
    setToolTip(text);
    elide();
  }
  QString full() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // Shortens again from the full text, so characters come back when the label grows.
    elide();
  }

 private:
  // Cutting on the left keeps the end of a path, where the folder's own name stands.
  void elide() { setText(fontMetrics().elidedText(full_, Qt::ElideLeft, std::max(0, width()))); }
  QString full_;
};

}  // namespace

QWidget* severity_line(Severity severity, const QString& text, ScaledFont font, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName(QStringLiteral("severityLine"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Aligned to the top so the dot stays beside the first line when the text wraps onto more.
  row->addWidget(SeverityDot::beside_line_of(severity, font, line), 0, Qt::AlignTop);
  QLabel* words = marked_label(text, font, line, false, true);
  words->setObjectName(QStringLiteral("lineText"));
  row->addWidget(words, 1);
  return line;
}

QWidget* folder_line(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName(QStringLiteral("folderLine"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* symbol = new SymbolImage(QStringLiteral("folder"), PaletteColour(secondary_text), 12, line);
  // The empty accessible name marks the symbol as decoration, as the path beside it says what
  // matters.
  symbol->setAccessibleName({});
  row->addWidget(symbol);
  auto* path = new HeadElidedLabel(line);
  path->setObjectName(QStringLiteral("folderPath"));
  scale_font(path, ScaledFont{TextStyle::Caption});
  use_secondary_text(path);
  row->addWidget(path, 1);
  row->addWidget(plain_label(QStringLiteral("·"), ScaledFont{TextStyle::Caption}, line, true));
  QLabel* count = plain_label({}, ScaledFont{TextStyle::Caption}, line, true);
  count->setObjectName(QStringLiteral("folderCount"));
  row->addWidget(count);
  return line;
}

void set_folder_line(QWidget* line, const std::optional<std::string>& dir, const QString& count) {
  // The cast is valid only for a line made by folder_line, which puts a HeadElidedLabel under this
  // name.
  auto* path = static_cast<HeadElidedLabel*>(line->findChild<QLabel*>(QStringLiteral("folderPath")));
  path->set_full(dir ? QString::fromStdString(*dir) : QCoreApplication::translate("GdtfSheets", "no folder"));
  line->findChild<QLabel*>(QStringLiteral("folderCount"))->setText(count);
}

QTableWidgetItem* scaled_cell(const QString& text, const ScaledFont& font, const QString& help) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  scaled_item(item, font, 1.0);  // the table's scale once it is filled
  if (!help.isEmpty()) item->setToolTip(help);
  return item;
}

QProgressBar* small_progress(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedWidth(60);
  bar->setMaximumHeight(12);
  return bar;
}

void empty_layout(QLayout* layout) {
  // takeAt hands the item over to this loop and returns null once the layout is empty, which ends
  // it.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);  // gone from the sheet now, deleted once the event ends
      widget->deleteLater();
    }
    // Runs before the delete: deleting an inner layout does not delete its widgets, which would
    // stay on the sheet without a layout.
    if (QLayout* inner = item->layout()) empty_layout(inner);  // the item is the inner layout
    delete item;
  }
}

}  // namespace veltrix::ui
