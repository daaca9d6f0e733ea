#pragma once
// For view tests of the keyboard alone: Tab pressed round a window from one
// of its controls. Every control Tab can stop at is reached, each of them
// shown, and the round comes back to where it began, so no table or editor
// holds the keyboard and nothing takes it out of sight; and each control
// the round stops at looks other than it does without the keyboard on it.

#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QWidget>
#include <set>
#include <string>
#include <vector>

namespace veltrix::ui::testing_tab {

// How a control is named in a fault: its object name, else its class and text.
inline QString named(const QWidget* w) {
  if (!w) return QStringLiteral("nothing");
  const QString name = w->objectName();
  const QVariant text = w->property("text");
  return QStringLiteral("%1%2%3")
      .arg(QString::fromLatin1(w->metaObject()->className()), name.isEmpty() ? QString() : QStringLiteral(" ") + name,
           text.isValid() && !text.toString().isEmpty() ? QStringLiteral(" \"%1\"").arg(text.toString()) : QString());
}

// What of `w` is in sight in its window: its rectangle cut by every parent's.
inline QRect shown_rect(const QWidget* w) {
  QRect rect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  for (const QWidget* up = w->parentWidget(); up && up != w->window(); up = up->parentWidget())
    rect &= QRect(up->mapTo(up->window(), QPoint(0, 0)), up->size());
  return rect;
}

// The controls of `window` that Tab stops at: shown, enabled, taking focus
// by Tab; of a group of buttons of which one is chosen (a segmented
// choice), the chosen one, the arrows moving within it.
inline std::set<QWidget*> tab_stops(QWidget* window) {
  std::set<QWidget*> stops;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w);
        button && button->isCheckable() && !button->isChecked() &&
        (button->autoExclusive() || (button->group() && button->group()->exclusive())))
      continue;
    stops.insert(w);
  }
  return stops;
}

// Tab pressed from `start` (focused first) until the keyboard is back on it
// or twice as many times as `window` has stops: the faults, one a line; none
// when the round came back having reached every stop, each shown.
inline std::string tab_round_faults(QWidget* window, QWidget* start) {
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return "the window did not become active";
  start->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  if (QApplication::focusWidget() != start) return "the start " + named(start).toStdString() + " takes no focus";
  const std::set<QWidget*> stops = tab_stops(window);
  std::set<QWidget*> reached{start};
  QStringList faults;
  bool back = false;
  for (std::size_t n = 0; n < 2 * stops.size() + 2 && !back; ++n) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != window) {
      faults << QStringLiteral("Tab %1 left the window for %2").arg(n + 1).arg(named(at));
      break;
    }
    if (!at->isVisible() || shown_rect(at).isEmpty())
      faults << QStringLiteral("Tab %1 stopped at %2, out of sight").arg(n + 1).arg(named(at));
    back = at == start;
    reached.insert(at);
  }
  if (!back) faults << QStringLiteral("Tab never came back to %1 (it stays at %2)").arg(named(start), named(QApplication::focusWidget()));
  for (QWidget* stop : stops)
    if (!reached.contains(stop)) faults << QStringLiteral("%1 is never reached").arg(named(stop));
  return faults.join(QLatin1Char('\n')).toStdString();
}

// Tab pressed round `window` from `start`, as above: the controls that take
// the keyboard unseen, drawn the same with it as after it has left them,
// one a line; none when every stop shows it holds the keyboard.
inline std::string unseen_focus_faults(QWidget* window, QWidget* start) {
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return "the window did not become active";
  start->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  const std::size_t stops = tab_stops(window).size();
  QStringList faults;
  // The start is judged as Tab comes back to it: its first focus may have
  // come with the window (no mark of the keyboard, as the style has it).
  QWidget* before = nullptr;
  QImage before_focused;
  std::set<QWidget*> told;
  for (std::size_t n = 0; n < stops + 1; ++n) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != window) break;
    if (before && before != at && !told.contains(before) && before->grab().toImage() == before_focused) {
      faults << QStringLiteral("%1 takes the keyboard unseen").arg(named(before));
      told.insert(before);
    }
    before = at;
    before_focused = at->grab().toImage();
  }
  return faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace veltrix::ui::testing_tab
