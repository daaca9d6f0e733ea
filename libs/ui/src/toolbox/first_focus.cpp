// Where the keyboard goes when a sheet shows.

#include "veltrix/ui/toolbox/first_focus.hpp"

#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace veltrix::ui {
namespace {

bool takes_keys_now(const QWidget* window, const QWidget* widget) {
  return widget && widget != window && widget->isVisibleTo(window) && widget->isEnabled() &&
         (widget->focusPolicy() & Qt::TabFocus) && widget->window() == window;
}

bool is_text_field(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  return false;
}

}  // namespace

QWidget* first_focus(QWidget* window, QWidget* preferred) {
  if (!window) return nullptr;
  if (takes_keys_now(window, preferred)) return preferred;
  QWidget* default_button = nullptr;
  QWidget* any = nullptr;
  // The focus chain is the tab order; it comes back round to the window.
  for (QWidget* each = window->nextInFocusChain(); each && each != window; each = each->nextInFocusChain()) {
    if (!takes_keys_now(window, each)) continue;
    // A line edit inside a number box or a list takes the keyboard through its owner.
    if (is_text_field(each) && !is_text_field(each->parentWidget())) return each;
    if (!default_button)
      if (const auto* button = qobject_cast<const QPushButton*>(each); button && button->isDefault())
        default_button = each;
    if (!any) any = each;
  }
  return default_button ? default_button : any;
}

QWidget* focus_first(QWidget* window, QWidget* preferred) {
  QWidget* target = first_focus(window, preferred);
  if (target) target->setFocus(Qt::OtherFocusReason);
  return target;
}

}  // namespace veltrix::ui
