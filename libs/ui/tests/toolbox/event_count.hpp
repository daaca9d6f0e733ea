#pragma once
// Counts the events of one kind (paints, layout requests) that reach the
// objects it watches: for the tests that show a view doing some work no more.

#include <QtCore/QEvent>
#include <QtCore/QObject>

namespace veltrix::ui {

class EventCount final : public QObject {
 public:
  explicit EventCount(QEvent::Type type) : type_(type) {}
  void watch(QObject* object) { object->installEventFilter(this); }
  void unwatch(QObject* object) { object->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

  int count = 0;

 private:
  QEvent::Type type_;
};

}  // namespace veltrix::ui
