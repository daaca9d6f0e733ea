// FaultLine: a text beside the warning symbol, in the fault colour.

#include "veltrix/ui/toolbox/fault_line.hpp"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>

#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

namespace {
const QString kSymbol = QStringLiteral("exclamationmark.triangle.fill");
}

// The text is set as plain text, so markup in a message shows as typed. The symbol is aligned to
// the top, which keeps it beside the first line when the text wraps. colour() comes last because
// it needs both the symbol and the label.
FaultLine::FaultLine(const QString& text, QWidget* parent, ScaledFont font) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  mark_ = new SymbolImage(kSymbol, severity_colour(SeverityColour::Fault, palette()), 16, this);
  mark_->setAccessibleName(QString());
  mark_->follow_line_of(font);
  label_ = new WrappedLabel(this);
  label_->setTextFormat(Qt::PlainText);
  label_->setText(text);
  scale_font(label_, font);
  row->addWidget(mark_, 0, Qt::AlignTop);
  row->addWidget(label_, 1);
  colour();
}

void FaultLine::set_text(const QString& text) { label_->setText(text); }

QString FaultLine::text() const { return label_->text(); }

// colour() changes the palettes of the children, not this widget's own, so it does not set off
// this branch again.
void FaultLine::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) colour();
}

void FaultLine::colour() {
  // The fault colour of the palette in use, light or dark, followed as it changes.
  const QColor fault = severity_colour(SeverityColour::Fault, palette());
  QPalette text = label_->palette();
  // The palette is set only where the colour differs, which spares the label a needless palette
  // change.
  if (text.color(QPalette::WindowText) != fault) {
    text.setColor(QPalette::WindowText, fault);
    label_->setPalette(text);
  }
  mark_->set_symbol(kSymbol, fault);
}

}  // namespace veltrix::ui
