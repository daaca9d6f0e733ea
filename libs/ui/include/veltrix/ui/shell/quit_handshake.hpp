#pragma once
// QuitHandshake: the one answer to every request to quit (Ctrl+Q, closing
// the main window, SIGTERM or SIGINT). With the line connected the answer
// waits until the line is released or the release limit has passed,
// whichever comes first, so no output or identify is left on; otherwise it
// is given at once. The answer is always yes and is given exactly once per
// process. GUI thread.

#include <chrono>
#include <functional>

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace veltrix::appmodel {
class ConnectModel;
class CoreFacts;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class QuitHandshake final : public QObject {
  Q_OBJECT

 public:
  // Releases the connection's line off the GUI thread; the future ends when it is released.
  using Release = std::function<QFuture<void>(appmodel::ConnectModel&)>;

  // The engine's release limit (clamped to what a duration holds).
  static std::chrono::milliseconds engine_release_limit();

  QuitHandshake(Release release, std::chrono::milliseconds limit, QObject* parent = nullptr);

  // The line's state and the connection whose line is released; the main
  // window sets them each time it shows.
  void set_model(const appmodel::CoreFacts* facts, appmodel::ConnectModel* connect);
  // A request to quit: answers now (no model, or its line not connected) or
  // once the release ends or the limit passes. A request while one waits,
  // or after the answer, changes nothing.
  void request();
  bool replied() const { return replied_; }
  bool waiting() const { return waiting_; }
  // Whether the answer came at the limit, the release still under way.
  bool ran_out() const { return ran_out_; }

 Q_SIGNALS:
  // The first request, before its answer: the program is ending.
  void requested();
  // The one answer: go ahead and quit.
  void approved();

 private:
  void reply();

  Release release_;
  std::chrono::milliseconds limit_;
  QPointer<const appmodel::CoreFacts> facts_;
  QPointer<appmodel::ConnectModel> connect_;
  bool replied_ = false;
  bool waiting_ = false;
  bool ran_out_ = false;
};

}  // namespace veltrix::ui
