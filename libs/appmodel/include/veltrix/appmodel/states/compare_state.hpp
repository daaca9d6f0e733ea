#pragma once
// CompareState: the compare window: a unit against its earlier visits.
// A QObject observed by its views; the model holds it while it exists
// (null: none). Its further state arrives with the work that runs it. GUI thread.

#include <QtCore/QObject>
#include <QtCore/QProperty>
#include <optional>

namespace veltrix::appmodel {

class CompareState : public QObject {
  Q_OBJECT

 public:
  explicit CompareState(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace veltrix::appmodel
