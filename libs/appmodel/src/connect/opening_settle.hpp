#pragma once
// OpeningSettle: one opening's settling, heard by every waiter, a moment
// (client/line/moment.hpp) with the port the opening opens. It settles
// once (the first `settle()`, or its end when dropped unsettled), on
// whichever thread that happens, and tells each waiter then, however many
// wait at once and whenever they came: a waiter that comes after it settled
// is told at once.
//
//   auto settle = std::make_shared<OpeningSettle>(port);
//   settle->when_settled([] { ... });   // on the settling thread, or here at once
//   settle->settle();

#include <QtCore/QFuture>
#include <optional>
#include <string>
#include <utility>

#include "veltrix/client/line/moment.hpp"

namespace veltrix::appmodel {

class OpeningSettle {
 public:
  // `port`: the widget port the opening opens; none for a rig, the
  // simulator or a replay.
  explicit OpeningSettle(std::optional<std::string> port = std::nullopt) : port_(std::move(port)) {}
  OpeningSettle(const OpeningSettle&) = delete;
  OpeningSettle& operator=(const OpeningSettle&) = delete;

  const std::optional<std::string>& port() const { return port_; }

  // The first call settles and tells every waiter, on this thread; later
  // calls do nothing.
  void settle() { settled_.come(); }

  bool settled() const { return settled_.has_come(); }

  // Calls `waiter` once settled: at once, on this thread, when it already
  // is; else on the thread that settles it. A continuation on a future of
  // the waiter's own, run where that future finishes: the one waiter, a
  // wait on several openings (openings_settled.hpp), counts them down with
  // an atomic and finishes a promise, both sound on any thread.
  template <class Waiter>
  void when_settled(Waiter waiter) const {
    settled_.future().then(QtFuture::Launch::Sync, std::move(waiter));
  }

 private:
  const std::optional<std::string> port_;
  // Dropped unsettled (the coroutine holding it went first), it settles as
  // this moment ends.
  client::Moment settled_;
};

}  // namespace veltrix::appmodel
