#pragma once
// The keyboard's mark where a control draws none of its own: a stop that
// holds the keyboard always shows it. Heard for the whole application (an
// event filter on it), from the moment a control takes the keyboard by any
// means but the pointer:
// - a scroll box of texts (a list of changes, a sheet's rules), a label
//   whose links Tab walks through, an empty list or table: a ring round it
//   (`focus_ring.hpp`), drawn by a see-through widget over it that follows
//   it and goes when the keyboard does;
// - a list or table without a current row: its first row becomes the
//   current one (the toolkit sets one only the first time; after its rows
//   were replaced the view held the keyboard with no row marked), so the
//   arrows start there.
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
