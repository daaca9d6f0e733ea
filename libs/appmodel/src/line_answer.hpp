#pragma once
// A line's answer, awaited on the GUI thread: what its future holds, or the
// failure it carries. A future that ends without an answer (its line was let
// go with the call still queued) fails like any other call instead of being
// read as a result it does not have.
//
//   auto found = co_await answer_of(line->line_findings(uids));

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <type_traits>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::appmodel {

template <class T>
QCoro::Task<T> answer_of(QFuture<T> future) {
  QFuture<void> done(future);  // named: no temporary lives across the wait
  co_await done;               // rethrows the failure the call ended with
  if constexpr (!std::is_void_v<T>) {
    if (future.resultCount() == 0)
      throw client::ClientError("the line was let go before it answered");
    co_return future.result();
  }
}

}  // namespace veltrix::appmodel
