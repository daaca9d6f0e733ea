#pragma once
// Access keys (Alt and a letter, underlined in the text) for the items of a
// menu and the buttons of a window, chosen as the desktop's toolkits do
// where a text names none: the first letter of a word that no other item of
// the same menu or window has taken, else any such letter; a text that names
// its own (`&`) keeps it, and it is taken first. Where the letters run out
// before the items, the items before give up a letter for another of their
// own so that every item holds one (as many keys of their own as the
// letters allow); only an item whose letters all stay taken shares one, and
// pressed, that key goes from one of its items to the next. GUI thread.
//
//   give_access_keys(menu);     // as the menu opens: its items' texts change with the state
//   give_access_keys(window);   // as the window shows and its buttons change

#include <QtCore/QSet>
#include <QtCore/QString>

class QMenu;
class QWidget;

namespace veltrix::ui {

// The access key a text names ("&Save" → 's'), none (a null QChar) when it names none.
QChar access_key_of(const QString& text);
// `text` with an access key not in `taken` (which gains it); unchanged
// when it names one already or has no letter left to take.
QString with_access_key(const QString& text, QSet<QChar>& taken);

// The menu's shown items each get one.
void give_access_keys(QMenu* menu);
// The window's shown buttons with a text each get one, but those of a list's
// rows (the same buttons again on every row).
void give_access_keys(QWidget* window);

}  // namespace veltrix::ui
