#pragma once
// WindowRegistry: opens the auxiliary windows by identifier. Each exists at
// most once: asking for an open one raises it; a closed one is built afresh
// by its content maker at its default size held to the screen's room,
// never restored, and opens centred over the window set with `set_over`
// (the main window), whole on the screen (`keep_on_screen`). A window that
// was closed but not yet deleted counts as closed. GUI thread.

#include <functional>
#include <map>
#include <stdexcept>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

class WindowRegistry final : public QObject {
  Q_OBJECT

 public:
  using MakeContent = std::function<QWidget*()>;

  explicit WindowRegistry(QObject* parent = nullptr) : QObject(parent) {}
  ~WindowRegistry() override;

  // The content of the window `id`; std::invalid_argument for an identifier
  // that is not in the window table.
  void set_content(const QString& id, MakeContent make);
  // Shows the window (built when closed, raised when open); std::invalid_argument
  // naming the identifier when it is unknown or has no content.
  QWidget* open(const QString& id);
  // The open window of `id`, or null (also for a closed one not yet deleted).
  QWidget* window(const QString& id) const;
  // The window the others open over.
  void set_over(QWidget* over) { over_ = over; }

 private:
  std::map<QString, MakeContent> makers_;
  std::map<QString, QPointer<QWidget>> open_;
  QPointer<QWidget> over_;
};

}  // namespace veltrix::ui
