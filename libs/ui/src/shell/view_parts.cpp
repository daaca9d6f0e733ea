// Small parts every view is built from.

#include "veltrix/ui/shell/view_parts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include "veltrix/ui/shell/severity_palette.hpp"

namespace veltrix::ui {

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

void add_close_row(QDialog* sheet, QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* close = new QPushButton(QCoreApplication::translate("Sheets", "Close"), sheet);
  close->setDefault(true);
  QObject::connect(close, &QPushButton::clicked, sheet, &QDialog::accept);
  row->addWidget(close);
  layout->addLayout(row);
}

namespace {

// Keeps a widget's text the secondary colour of the application's palette
// when that palette changes (the desktop going dark or light): the colour
// it was given is of the palette it was made in. A widget inside a window
// hears of the change only as its own palette changing (the window passes
// it down), so both are followed; setting the colour it already has is left
// out, which ends the change this one makes.
class SecondaryTextFollower final : public QObject {
 public:
  explicit SecondaryTextFollower(QWidget* widget) : QObject(widget), widget_(widget) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    if (event->type() != QEvent::ApplicationPaletteChange && event->type() != QEvent::PaletteChange)
      return false;
    const QColor wanted = secondary_text(QApplication::palette(widget_));
    if (widget_->palette().color(QPalette::WindowText) == wanted) return false;
    QPalette p = widget_->palette();
    p.setColor(QPalette::WindowText, wanted);
    widget_->setPalette(p);
    return false;
  }

 private:
  QWidget* widget_;
};

}  // namespace

void use_secondary_text(QWidget* widget) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, secondary_text(p));
  widget->setPalette(p);
  if (!widget->property("secondaryTextFollows").toBool()) {
    widget->setProperty("secondaryTextFollows", true);
    new SecondaryTextFollower(widget);
  }
}

}  // namespace veltrix::ui
