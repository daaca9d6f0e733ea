// link_button: a flat button in its window's link colour, following it.

#include "veltrix/ui/toolbox/link_button.hpp"

#include <QtCore/QEvent>
#include <QtCore/QPointer>

namespace veltrix::ui {
namespace {

// Gives the button's title the link colour of the widget it sits in, and
// again at each change of that widget's palette. Under its style sheet the
// button takes no palette from its window, only the application's for its
// class, which a desktop's theme may keep in the light look: the link is
// read from the widget it sits in.
class LinkColour final : public QObject {
 public:
  explicit LinkColour(QPushButton* button) : QObject(button), button_(button) {
    button->installEventFilter(this);
    watch_parent();
    apply();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool moved = watched == button_ && event->type() == QEvent::ParentChange;
    if (moved) watch_parent();
    if (moved || event->type() == QEvent::PaletteChange) apply();
    return QObject::eventFilter(watched, event);
  }

 private:
  void watch_parent() {
    if (parent_) parent_->removeEventFilter(this);
    parent_ = button_->parentWidget();
    if (parent_) parent_->installEventFilter(this);
  }

  void apply() {
    const QColor link = (parent_ ? parent_->palette() : button_->palette()).color(QPalette::Link);
    QPalette palette = button_->palette();
    if (palette.color(QPalette::ButtonText) == link) return;
    palette.setColor(QPalette::ButtonText, link);
    button_->setPalette(palette);
  }

  QPushButton* button_;
  QPointer<QWidget> parent_;
};

}  // namespace

QPushButton* link_button(const QString& title, QWidget* parent, ScaledFont font, bool scaled) {
  auto* button = new QPushButton(title, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; }"));
  new LinkColour(button);
  if (scaled)
    scale_font(button, font);
  else
    button->setFont(font.font(1.0));
  return button;
}

}  // namespace veltrix::ui
