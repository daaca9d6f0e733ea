// Access keys for menu items and buttons.

#include "veltrix/ui/toolbox/access_keys.hpp"

#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <vector>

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

bool usable(QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }

bool starts_a_word(const QString& text, qsizetype i) { return i == 0 || !text.at(i - 1).isLetterOrNumber(); }

// The keys a text could take, best first: the first letters of its words,
// then its other letters, each once.
QList<QChar> choices_of(const QString& text) {
  QList<QChar> out;
  const auto add = [&out](QChar c) {
    if (!out.contains(c.toLower())) out << c.toLower();
  };
  for (qsizetype i = 0; i < text.size(); ++i)
    if (usable(text.at(i)) && starts_a_word(text, i)) add(text.at(i));
  for (qsizetype i = 0; i < text.size(); ++i)
    if (usable(text.at(i))) add(text.at(i));
  return out;
}

// `text` with `key` marked where it first starts a word, else where it first stands.
QString keyed_with(const QString& text, QChar key) {
  qsizetype at = -1;
  for (qsizetype i = 0; i < text.size() && at < 0; ++i)
    if (text.at(i).toLower() == key && usable(text.at(i)) && starts_a_word(text, i)) at = i;
  for (qsizetype i = 0; i < text.size() && at < 0; ++i)
    if (text.at(i).toLower() == key && usable(text.at(i))) at = i;
  QString keyed = text;
  if (at >= 0) keyed.insert(at, QLatin1Char('&'));
  return keyed;
}

constexpr int kNamed = -1;  // a key a text names itself: nobody else's

// Finds `item` a key: a free one of its choices, else one whose holder can
// move to another (an augmenting path), so that as many items as the
// letters allow hold one each.
bool place(int item, const std::vector<QList<QChar>>& choices, QHash<QChar, int>& holder, std::vector<bool>& tried) {
  tried[item] = true;
  for (QChar key : choices[item])
    if (!holder.contains(key)) {
      holder.insert(key, item);
      return true;
    }
  for (QChar key : choices[item]) {
    const int other = holder.value(key);
    if (other == kNamed || tried[other]) continue;
    if (place(other, choices, holder, tried)) {
      holder.insert(key, item);
      return true;
    }
  }
  return false;
}

// The keys the texts name themselves are taken before any is chosen. Then
// each item in turn takes its best free letter, as the toolkits do; where
// none is left, the items before it give up theirs for other letters of
// their own where that frees one (a matching as large as can be), so an
// item is left out only where the items together have fewer letters than
// there are items. Such an item shares its first word's letter: pressed,
// the key goes from one item holding it to the next.
//
// A key given here before is no key of the text's own: the item's plain
// text is kept beside the keyed one, so that its key is chosen again with
// the items shown now (another may have come into view).
constexpr const char* kPlainText = "accessKeyPlainText";
constexpr const char* kKeyedText = "accessKeyKeyedText";

template <class Item, class Text, class SetText>
void give(const QList<Item*>& items, Text shown_text_of, SetText set_shown_text) {
  const auto text_of = [&shown_text_of](Item* item) {
    const QString shown = shown_text_of(item);
    const QVariant keyed = item->property(kKeyedText);
    return keyed.isValid() && keyed.toString() == shown ? item->property(kPlainText).toString() : shown;
  };
  const auto set_text = [&set_shown_text](Item* item, const QString& plain, const QString& keyed) {
    item->setProperty(kPlainText, plain);
    item->setProperty(kKeyedText, keyed);
    set_shown_text(item, keyed);
  };
  QHash<QChar, int> holder;
  for (Item* item : items)
    if (const QChar own = access_key_of(text_of(item)); !own.isNull()) holder.insert(own, kNamed);
  std::vector<QList<QChar>> choices(static_cast<std::size_t>(items.size()));
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString text = text_of(items[i]);
    if (text.contains(QLatin1Char('&'))) continue;  // a key of its own, or an ampersand left as written
    choices[static_cast<std::size_t>(i)] = choices_of(text);
  }
  std::vector<bool> left_out(choices.size(), false);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].isEmpty()) continue;
    std::vector<bool> tried(choices.size(), false);
    left_out[i] = !place(static_cast<int>(i), choices, holder, tried);
  }
  std::vector<QChar> key_of(choices.size());
  for (auto held = holder.cbegin(); held != holder.cend(); ++held)
    if (held.value() != kNamed) key_of[static_cast<std::size_t>(held.value())] = held.key();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].isEmpty()) continue;
    Item* item = items[static_cast<qsizetype>(i)];
    const QChar key = left_out[i] ? choices[i].front() : key_of[i];
    const QString plain = text_of(item);
    const QString keyed = keyed_with(plain, key);
    if (keyed != shown_text_of(item)) set_text(item, plain, keyed);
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
