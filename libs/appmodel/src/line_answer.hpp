#pragma once
// A line's answer, awaited on the GUI thread: what its future holds, or the
// failure it carries. Every await of a line call (or of work run in the
// background) goes through here. A future that ends without an answer (its
// promise dropped, as when a line is let go with the call still queued or a
// background job is dropped at shutdown, or cancelled) fails like any other
// call: it is never read as a result it does not have, nor as a success.
// The answer is moved out of the future, which is read by no one else.
//
//   auto found = answer_of(line->line_findings(uids));
//   std::vector<LineFinding> findings = co_await found;

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <type_traits>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::appmodel {

// The failure of a call that ended with no answer.
inline client::ClientError unanswered_call() {
  return client::ClientError("the line was let go before it answered");
}

template <class T>
QCoro::Task<T> answer_of(QFuture<T> future) {
  QFuture<void> done(future);  // named: no temporary lives across the wait
  co_await done;  // throws the failure the call ended with, if any
  // Ended with neither an answer nor a failure: its promise went unkept.
  if (future.isCanceled()) throw unanswered_call();
  if constexpr (!std::is_void_v<T>) {
    if (future.resultCount() == 0) throw unanswered_call();
    // Taken out of the future rather than copied: an answer can be a whole
    // line's snapshots, and no one else reads it.
    co_return future.takeResult();
  }
}

// The same for a future someone else reads too (a continuation of its own
// waits on it): the answer is copied, and the future left as it is; taking
// it would reset the future under the other reader.
template <class T>
QCoro::Task<T> shared_answer_of(QFuture<T> future) {
  QFuture<void> done(future);  // named: no temporary lives across the wait
  co_await done;
  if (future.isCanceled()) throw unanswered_call();
  if constexpr (!std::is_void_v<T>) {
    if (future.resultCount() == 0) throw unanswered_call();
    co_return future.result();
  }
}

}  // namespace veltrix::appmodel
