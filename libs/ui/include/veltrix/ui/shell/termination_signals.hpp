#pragma once
// TerminationSignals: SIGTERM, SIGINT and SIGHUP turned into a Qt signal on the GUI
// thread. The handler only writes the signal's number to a pipe (the one
// thing safe to do there); a QSocketNotifier reads it and emits `received`,
// so the quit handshake runs as for Ctrl+Q. One per process. The handler
// can also post a semaphore (`also_post`), for a thread that answers a
// signal while the GUI thread cannot.

#include <semaphore.h>

#include <QtCore/QObject>

class QSocketNotifier;

namespace veltrix::ui {

class TerminationSignals final : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; throws std::runtime_error when the pipe or a handler cannot be made.
  explicit TerminationSignals(QObject* parent = nullptr);
  // Puts the default handlers back.
  ~TerminationSignals() override;

  // From now on each signal also posts `semaphore` (null: none), which
  // must last as long as the handlers.
  static void also_post(sem_t* semaphore);

 Q_SIGNALS:
  void received(int signal_number);

 private:
  void read_pipe();
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace veltrix::ui
