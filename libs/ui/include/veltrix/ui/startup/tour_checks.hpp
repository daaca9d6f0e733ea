#pragma once
// What the tour finds wrong in a window, as a technician's eye and keys find
// it: one sentence a fault, naming the widget and its figures. Two looks:
//
// `look_faults`, the window as it stands: a pane that scrolls sideways; Tab
// held inside a table; a label cut without an ellipsis; a text that runs
// out of what its window shows, neither wrapped nor elided; a control (a
// drawn one Tab stops at among them) outside what its window shows, or
// shown only by scrolling a box smaller than its content while the window
// has room on the screen to show it whole, or leaves empty beside it (a
// step's page with rows to spare) what would show it whole or two lines
// more of it; a row lower than its text's line; a pane narrower than a readable
// line (20 of its characters) beside one that has room to spare; a symbol
// lower than the x-height of the text beside it, or than 7/10 of a button's
// text; a button without an access key (outside the main window) or cut.
//
// `keyboard_faults`, Tab pressed round the window from where its keyboard
// is: a stop that looks the same with the keyboard as without it, and a
// field that a Tab changed instead of moving on (the change undone).
// GUI thread; the window shown (for the keys, active).
//
//   for (const QString& fault : look_faults(window, main)) log.fault(where, fault);

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QWidget;

namespace veltrix::ui {

// How a fault names a widget: its class, and its object name after a "#".
QString tour_name(const QWidget* widget);
// Whether `text` has an access key: an ampersand before a letter, not a doubled one.
bool has_access_key(const QString& text);

// `main` is the program's main window, null where `window` is it.
QStringList look_faults(QWidget* window, const QWidget* main);

// Called with each stop Tab reached, in order, holding the keyboard (for a
// picture of it).
using TabStopSeen = std::function<void(int stop, QWidget* at)>;
QStringList keyboard_faults(QWidget* window, const TabStopSeen& seen = {});

}  // namespace veltrix::ui
