// The symbol heading of the library and share sheets.

#include "library/sheet_heading.hpp"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {

// Builds the heading row for a sheet and puts it in the layout slot that the frame's own heading
// label held. The label is found by its object name, swapped for the new header widget, then moved
// into that header above the caption, so it stays the same object with the same text. When no such
// label is found the header is still built, but nothing here puts it in a layout. The caller gets
// the row back to append to and, through caption_label, the caption label for later changes.
QHBoxLayout* symbol_heading(SheetFrame* sheet, const QString& symbol, const QString& caption, bool rich,
                            QLabel** caption_label) {
  auto* header = new QWidget(sheet);
  header->setObjectName(QStringLiteral("sheetHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  auto* mark = new SymbolImage(symbol, palette_role(QPalette::Highlight), 16, header);
  mark->follow_line_of(ScaledFont{TextStyle::Title2});
  mark->setAccessibleName(QString());
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  if (auto* heading = sheet->findChild<QLabel*>(QStringLiteral("sheetHeading"))) {
    delete sheet->layout()->replaceWidget(heading, header);  // the heading's old item is ours to delete
    heading->setParent(header);
    titles->addWidget(heading);
  }
  QLabel* line = plain_label(caption, ScaledFont{TextStyle::Caption}, header, true, true);
  if (rich) line->setTextFormat(Qt::RichText);
  line->setObjectName(QStringLiteral("sheetCaption"));
  titles->addWidget(line);
  if (caption_label) *caption_label = line;
  row->addLayout(titles, 1);
  return row;
}

}  // namespace veltrix::ui
