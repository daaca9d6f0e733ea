#pragma once
// For view tests of a question or a note in a box of its own (a
// QMessageBox): what keeps it from the keyboard or from the text size. Each
// shown button has an access key, a button's symbol is as much larger as the
// window's text (16 px at 1.0), and Ctrl+W closes the box as Escape does.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <cmath>
#include <string>

#include "veltrix/ui/toolbox/access_keys.hpp"

namespace veltrix::ui::testing_questions {

// The faults of `box` as it stands shown, at the text scale of its window,
// one a line; Ctrl+W is pressed last, so the box is closed (or found open) after.
inline std::string question_faults(QMessageBox* box, double scale) {
  QStringList faults;
  const QPointer<QMessageBox> shown(box);
  // The access keys are given a turn after the box shows.
  const auto keyed = [&] {
    for (QAbstractButton* button : shown->buttons())
      if (button->isVisible() && access_key_of(button->text()).isNull()) return false;
    return true;
  };
  (void)QTest::qWaitFor(keyed, 2000);
  const int side = static_cast<int>(std::lround(16 * scale));
  for (QAbstractButton* button : shown->buttons()) {
    if (!button->isVisible()) continue;
    if (access_key_of(button->text()).isNull())
      faults << QStringLiteral("\"%1\" has no access key").arg(button->text());
    if (shown->standardButton(button) != QMessageBox::NoButton && button->iconSize().height() < side)
      faults << QStringLiteral("the symbol of \"%1\" stays %2 px at %3")
                    .arg(button->text())
                    .arg(button->iconSize().height())
                    .arg(scale);
  }
  shown->activateWindow();
  (void)QTest::qWaitFor([&] { return !shown || shown->isActiveWindow(); }, 2000);
  if (!shown) return (faults << QStringLiteral("gone before Ctrl+W")).join(QLatin1Char('\n')).toStdString();
  QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown.data(), Qt::Key_W, Qt::ControlModifier);
  if (!QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 2000))
    faults << QStringLiteral("stays open on Ctrl+W");
  return faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace veltrix::ui::testing_questions
