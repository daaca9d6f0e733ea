// TerminationSignals: the self-pipe from the signal handler to the GUI thread.

#include "veltrix/ui/shell/termination_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <QtCore/QSocketNotifier>

namespace veltrix::ui {
namespace {

int pipe_ends[2] = {-1, -1};
std::atomic<sem_t*> also_posted{nullptr};

// The signals that ask the program to end: SIGHUP too, which a closed
// terminal or a logged-out session sends to what it started, so that the
// line is released then as on any other quit.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void on_signal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const auto written = ::write(pipe_ends[1], &byte, 1);
  if (sem_t* semaphore = also_posted.load()) ::sem_post(semaphore);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  if (pipe_ends[0] >= 0) throw std::runtime_error("termination signals are already installed");
  if (::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error(std::string("cannot make the signal pipe: ") + std::strerror(errno));
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals)
    if (::sigaction(number, &action, nullptr) != 0)
      throw std::runtime_error("cannot handle signal " + std::to_string(number) + ": " + std::strerror(errno));
  notifier_ = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::read_pipe);
}

TerminationSignals::~TerminationSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int number : kSignals) ::sigaction(number, &action, nullptr);
  delete notifier_;
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  pipe_ends[0] = pipe_ends[1] = -1;
}

void TerminationSignals::also_post(sem_t* semaphore) { also_posted.store(semaphore); }

void TerminationSignals::read_pipe() {
  unsigned char byte = 0;
  while (::read(pipe_ends[0], &byte, 1) == 1) Q_EMIT received(byte);
}

}  // namespace veltrix::ui
