// Access keys for menu items and buttons.

#include "veltrix/ui/toolbox/access_keys.hpp"

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

QChar access_key_of(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != QLatin1Char('&')) continue;
    if (text.at(i + 1) == QLatin1Char('&')) {
      ++i;  // "&&" is an ampersand written out
      continue;
    }
    return text.at(i + 1).toLower();
  }
  return {};
}

QString with_access_key(const QString& text, QSet<QChar>& taken) {
  if (const QChar own = access_key_of(text); !own.isNull()) {
    taken.insert(own);
    return text;
  }
  if (text.contains(QLatin1Char('&'))) return text;  // an ampersand of its own: left as written
  const auto free_at = [&](qsizetype i) {
    const QChar c = text.at(i);
    return c.isLetterOrNumber() && c.unicode() < 0x80 && !taken.contains(c.toLower());
  };
  qsizetype chosen = -1;
  // The first letter of a word first, then any letter.
  for (qsizetype i = 0; i < text.size() && chosen < 0; ++i)
    if ((i == 0 || !text.at(i - 1).isLetterOrNumber()) && free_at(i)) chosen = i;
  for (qsizetype i = 0; i < text.size() && chosen < 0; ++i)
    if (free_at(i)) chosen = i;
  if (chosen < 0) return text;
  taken.insert(text.at(chosen).toLower());
  QString keyed = text;
  keyed.insert(chosen, QLatin1Char('&'));
  return keyed;
}

namespace {

// The keys the texts name themselves are taken before any is chosen.
template <class Item, class Text, class SetText>
void give(const QList<Item*>& items, Text text_of, SetText set_text) {
  QSet<QChar> taken;
  for (Item* item : items)
    if (const QChar own = access_key_of(text_of(item)); !own.isNull()) taken.insert(own);
  for (Item* item : items) {
    const QString text = text_of(item);
    const QString keyed = with_access_key(text, taken);
    if (keyed != text) set_text(item, keyed);
  }
}

bool in_a_list(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(up)) return true;
  return false;
}

}  // namespace

void give_access_keys(QMenu* menu) {
  QList<QAction*> items;
  for (QAction* action : menu->actions())
    if (action->isVisible() && !action->isSeparator() && !action->text().isEmpty()) items << action;
  give(items, [](QAction* a) { return a->text(); }, [](QAction* a, const QString& t) { a->setText(t); });
}

void give_access_keys(QWidget* window) {
  QList<QAbstractButton*> items;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->window() != window || button->text().isEmpty() || !button->isVisibleTo(window)) continue;
    if (qobject_cast<QToolButton*>(button)) continue;  // the window's small icon buttons
    if (in_a_list(button, window)) continue;           // a row's own buttons, repeated down the list
    items << button;
  }
  give(items, [](QAbstractButton* b) { return b->text(); },
       [](QAbstractButton* b, const QString& t) { b->setText(t); });
}

}  // namespace veltrix::ui
