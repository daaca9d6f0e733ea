// Small parts every view is built from.

#include "veltrix/ui/toolbox/view_parts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace {

// A ring drawn over its control while the keyboard is on it, put there by
// the keyboard (a click shows none, as the style's own focus marks do).
class FocusRing final : public QWidget {
 public:
  explicit FocusRing(QWidget* control) : QWidget(control), control_(control) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != control_) return false;
    switch (event->type()) {
      case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        by_keyboard_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::ShortcutFocusReason ||
                       control_->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        break;
      }
      case QEvent::FocusOut:
      case QEvent::Resize:
      case QEvent::Show:
        break;
      default:
        return false;
    }
    setGeometry(control_->rect());
    setVisible(control_->hasFocus() && by_keyboard_);
    raise();
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(control_->palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
  }

 private:
  QWidget* control_;
  bool by_keyboard_ = false;
};

}  // namespace

void show_keyboard_focus(QWidget* control) {
  // The ring has no meta-object of its own, so a search by type would take
  // any child widget for one (a table's viewport): each child is asked.
  for (QObject* child : control->children())
    if (dynamic_cast<FocusRing*>(child)) return;
  new FocusRing(control);
}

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
  show_keyboard_focus(close);  // the default's own outline is the keyboard's
  QObject::connect(close, &QPushButton::clicked, sheet, &QDialog::accept);
  row->addWidget(close);
  layout->addLayout(row);
}

namespace {

// The secondary colour of the text drawn in `role`: that text at the
// secondary opacity.
QColor secondary_text_in_role(const QPalette& palette, QPalette::ColorRole role) {
  if (role == QPalette::WindowText) return secondary_text(palette);
  QColor text = palette.color(role);
  text.setAlphaF(secondary_text(palette).alphaF());
  return text;
}

// Keeps a widget's text (its window text, or a button's text) the secondary
// colour of the application's palette when that palette changes (the
// desktop going dark or light): the colour it was given is of the palette
// it was made in. A widget inside a window hears of the change only as its
// own palette changing (the window passes it down), so both are followed; setting the colour it already has is left
// out, which ends the change this one makes.
class SecondaryTextFollower final : public QObject {
 public:
  SecondaryTextFollower(QWidget* widget, QPalette::ColorRole role) : QObject(widget), widget_(widget), role_(role) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    if (event->type() != QEvent::ApplicationPaletteChange && event->type() != QEvent::PaletteChange)
      return false;
    const QColor wanted = secondary_text_in_role(QApplication::palette(widget_), role_);
    if (widget_->palette().color(role_) == wanted) return false;
    QPalette p = widget_->palette();
    p.setColor(role_, wanted);
    widget_->setPalette(p);
    return false;
  }

 private:
  QWidget* widget_;
  QPalette::ColorRole role_;
};

}  // namespace

void use_secondary_text(QWidget* widget, QPalette::ColorRole role) {
  QPalette p = widget->palette();
  p.setColor(role, secondary_text_in_role(p, role));
  widget->setPalette(p);
  const QByteArray follows = "secondaryTextFollows" + QByteArray::number(static_cast<int>(role));
  if (!widget->property(follows.constData()).toBool()) {
    widget->setProperty(follows.constData(), true);
    new SecondaryTextFollower(widget, role);
  }
}

}  // namespace veltrix::ui
