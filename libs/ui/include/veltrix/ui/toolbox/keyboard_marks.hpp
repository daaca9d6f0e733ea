#pragma once
// The keyboard's mark where a control draws none of its own: a stop that
// holds the keyboard always shows it. Heard for the whole application (an
// event filter on it), from the moment a control takes the keyboard by any
// means but the pointer: a scroll box of texts (a list of changes, a
// sheet's rules), a label whose links Tab walks through, an empty list or
// table, a table one only reads (nothing in it to choose) get a ring round them (`focus_ring.hpp`), drawn by a see-through
// widget over them that follows them and goes when the keyboard does.
// Text fields, buttons and rows draw their own. GUI thread.
//
//   KeyboardMarks marks;  // for as long as the application runs
//   qApp->installEventFilter(&marks);

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

namespace veltrix::ui {

class KeyboardRing;

class KeyboardMarks final : public QObject {
 public:
  explicit KeyboardMarks(QObject* parent = nullptr);
  ~KeyboardMarks() override;

  // Whether `widget` holding the keyboard would show nothing of it by itself.
  static bool draws_no_mark(const QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<KeyboardRing> ring_;
};

}  // namespace veltrix::ui
