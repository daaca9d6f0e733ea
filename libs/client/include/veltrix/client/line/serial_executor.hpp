#pragma once
// SerialExecutor: runs one line's jobs one at a time, in the order given, on
// a thread of its own (never the global pool: a rig has up to 64 lines, each
// with its own executor), made with the first job and ended after 30 s with
// none. A job for which no thread can be made (the machine's thread limit,
// no memory for a stack) fails its future at once, saying so, rather than
// wait for a thread that never comes. A job's result or failure reaches its
// QFuture through a QPromise, so a failure arrives as a ClientError of its
// own type (QtConcurrent::run would wrap it in QUnhandledException).
//
//   QFuture<int> n = executor.submit<int>([] { return session->discover().size(); });
//
// Going away, the executor drops the jobs not started (their futures fail
// with a ClientError) and waits for the one running.

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {

class SerialExecutor {
 public:
  SerialExecutor();
  ~SerialExecutor();
  SerialExecutor(const SerialExecutor&) = delete;
  SerialExecutor& operator=(const SerialExecutor&) = delete;

  template <class T>
  QFuture<T> submit(std::function<T()> job);

 private:
  struct Worker;
  // Queues `job`; false (the job dropped) when its thread could not be made,
  // with the failed start's errno in `no_thread`.
  bool start(std::function<void()> job, int& no_thread);
  std::unique_ptr<Worker> worker_;
};

// The failure of a line's job for which no thread could be made.
ClientError no_thread_for_line(int code);

// Completes `promise` with what `job` gives or throws (as a ClientError).
template <class T>
void settle(QPromise<T>& promise, const std::function<T()>& job) {
  promise.start();
  try {
    if constexpr (std::is_void_v<T>) {
      job();
    } else {
      promise.addResult(job());
    }
  } catch (...) {
    // With no memory for the failure's own sentence, the one made at start.
    try {
      promise.setException(std::make_exception_ptr(ClientError::from_current_exception()));
    } catch (...) {
      promise.setException(ClientError::out_of_memory());
    }
  }
  promise.finish();
}

template <class T>
QFuture<T> SerialExecutor::submit(std::function<T()> job) {
  // A job dropped before it ran (the executor went first) fails its future
  // like any refused call, rather than leaving it cancelled with no result
  // for an awaiting caller to read. Whether it ran is a flag of its own, not
  // read from the future: a caller that takes the answer out of the future
  // (QFuture::takeResult) resets it to "not started", and may do so from a
  // continuation the job's own finish runs, before the job is let go here.
  struct Owed {
    QPromise<T> promise;
    bool settled = false;  // the job ran, or its start failed; set before the last owner lets go
    Owed() = default;
    Owed(const Owed&) = delete;
    Owed& operator=(const Owed&) = delete;
    ~Owed() {
      if (settled) return;
      promise.start();
      promise.setException(std::make_exception_ptr(ClientError("the line was let go before it answered")));
      promise.finish();
    }
  };
  // What the line's thread runs (its members go in reverse: the job before the promise).
  struct Run {
    std::shared_ptr<Owed> owed;
    std::function<T()> job;
    void operator()() {
      owed->settled = true;
      settle(owed->promise, job);
    }
  };
  auto owed = std::make_shared<Owed>();
  QFuture<T> future = owed->promise.future();
  int no_thread = 0;
  if (!start(Run{owed, std::move(job)}, no_thread)) {
    owed->settled = true;
    owed->promise.start();
    owed->promise.setException(std::make_exception_ptr(no_thread_for_line(no_thread)));
    owed->promise.finish();
  }
  return future;
}

// Runs `job` once on a thread of the background pool (background_pool.hpp),
// never Qt's shared pool, which a window's paint may wait for: for work that
// holds no line (opening one, reading a rig).
template <class T>
QFuture<T> in_background(std::function<T()> job);

void start_in_background(std::function<void()> job);

// Runs `job` once on the process's quit thread, a thread of its own that
// nothing else queues on: for the release of the line at quit, which must
// start at once even while every thread of the background pool is held by
// other work (a line let go waiting for its last call, a rig being read;
// the pool has eight threads at most). The thread
// is made before any quit (make_quit_thread), since a quit may come when no
// thread can be started any more; when there is none even then, `job` runs
// on the caller's thread. Nothing waits for a job still running as the
// process ends.
template <class T>
QFuture<T> on_quit_thread(std::function<T()> job);

void start_on_quit_thread(std::function<void()> job);

// Makes the quit thread now, if it is not made yet; false when no thread
// can be started (tried again at the quit).
bool make_quit_thread();

// Whether the quit thread was given its first job (the quit began): from
// then on what ends a line's client goes there too, behind the release
// (ends_off_window.hpp), not to a pool that may have no thread left to give.
bool quit_begun();

// A test's own place for the work of in_background and on_quit_thread:
// from now on each job is handed to `runner`, which runs it when and where
// it chooses (a test that must decide the order of that work against the
// model's own, whatever the machine's load), until the runner is set to
// none again, which gives the work back to the pool and the quit thread.
// The program never sets one.
using BackgroundRunner = std::function<void(std::function<void()>)>;
void set_background_runner(BackgroundRunner runner);

// How many jobs given to in_background or on_quit_thread are queued or
// still running now (a job counts until it and what it holds are gone);
// those a runner holds are the runner's own and do not count. A test's end
// waits for none before its fakes go.
std::size_t background_jobs();

template <class T>
QFuture<T> in_background(std::function<T()> job) {
  auto promise = std::make_shared<QPromise<T>>();
  QFuture<T> future = promise->future();
  start_in_background([promise, job = std::move(job)] { settle(*promise, job); });
  return future;
}

template <class T>
QFuture<T> on_quit_thread(std::function<T()> job) {
  auto promise = std::make_shared<QPromise<T>>();
  QFuture<T> future = promise->future();
  start_on_quit_thread([promise, job = std::move(job)] { settle(*promise, job); });
  return future;
}

}  // namespace veltrix::client
