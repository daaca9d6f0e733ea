/*
 * Lets an action's shortcut work while a modal widget is open: a filter on the whole application
 * matches key presses to the action's shortcuts, triggers it and consumes the key. With no modal
 * widget, the key passes on untouched.
 */
#include "veltrix/ui/shell/key_over_modal.hpp"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QApplication>

namespace veltrix::ui {

namespace {

class KeyOverModal final : public QObject {
 public:
  // The action is also the parent, so the filter is deleted with it.
  explicit KeyOverModal(QAction* action) : QObject(action), action_(action) { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !QApplication::activeModalWidget() || !watched->isWidgetType())
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!action_->shortcuts().contains(QKeySequence(key->keyCombination())) || !action_->isEnabled()) return false;
    action_->trigger();
    return true;
  }

 private:
  QAction* action_;
};

}  // namespace

void keep_key_over_modal(QAction* action) { new KeyOverModal(action); }

}  // namespace veltrix::ui
