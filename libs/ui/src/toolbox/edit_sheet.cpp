// EditSheet: no cancel action without a Cancel; a symbol line; a coloured text.

#include "veltrix/ui/toolbox/edit_sheet.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>

#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {

void EditSheet::reject() {
  if (cancel_button()->isHidden()) return;
  SheetFrame::reject();
}

QVBoxLayout* stack_in(QWidget* widget, int spacing) {
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return column;
}

bool is_return_press(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void set_text_colour(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, colour);
  widget->setPalette(p);
}

namespace {

constexpr const char* kTextColourFollower = "textColourFollower";

// Keeps a widget's text in the colour a palette gives as the application's
// palette changes. A widget inside a window hears of the change only as its
// own palette changing (the window passes it down), so both are followed;
// the colour is worked out from the application's palette for the widget,
// not its own (which holds the colour set here), and setting the colour it
// already has is left out, which ends the change this one makes.
class TextColourFollower final : public QObject {
 public:
  TextColourFollower(QWidget* widget, PaletteColour colour) : QObject(widget), widget_(widget), colour_(std::move(colour)) {
    setObjectName(QString::fromLatin1(kTextColourFollower));
    widget->installEventFilter(this);
    apply();
  }
  void apply() {
    const QColor wanted = colour_(QApplication::palette(widget_));
    if (widget_->palette().color(QPalette::WindowText) != wanted) set_text_colour(widget_, wanted);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ &&
        (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange))
      apply();
    return false;
  }

 private:
  QWidget* widget_;
  PaletteColour colour_;
};

}  // namespace

void set_text_colour(QWidget* widget, PaletteColour colour) {
  // A widget given another colour keeps only the latest.
  for (QObject* before : widget->findChildren<QObject*>(QString::fromLatin1(kTextColourFollower), Qt::FindDirectChildrenOnly))
    delete before;
  new TextColourFollower(widget, std::move(colour));
}

QWidget* symbol_line(const QString& symbol, const QString& text, ScaledFont font, PaletteColour colour,
                     QWidget* parent, const QString& name, std::optional<int> side, bool colour_text) {
  QWidget* line = symbol_line(symbol, text, font, std::nullopt, parent, name, side, false);
  line->findChild<SymbolImage*>()->set_symbol(symbol, colour);
  if (colour_text)
    for (QLabel* words : line->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (!qobject_cast<SymbolImage*>(words)) set_text_colour(words, colour);
  return line;
}

QWidget* symbol_line(const QString& symbol, const QString& text, ScaledFont font, std::optional<QColor> colour,
                     QWidget* parent, const QString& name, std::optional<int> side, bool colour_text) {
  auto* line = new QWidget(parent);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  QLabel* words = plain_label(text, font, line, false, true);
  if (!name.isEmpty()) words->setObjectName(name);
  if (colour && colour_text) set_text_colour(words, *colour);
  auto* mark = new SymbolImage(symbol, colour, side.value_or(QFontMetrics(words->font()).height()), line);
  mark->setAccessibleName(QString());
  row->addWidget(mark, 0, Qt::AlignTop);
  row->addWidget(words, 1);
  return line;
}

}  // namespace veltrix::ui
