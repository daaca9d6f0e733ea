#pragma once
// The openings of a line or a rig still in flight: each has an
// OpeningSettle that settles once its answer has been dealt with (adopted,
// failed, or, for one answered after a newer connection or a quit, let go
// and closed). A quit that finds no line connected waits on them, within
// the release limit, so that nothing it did not adopt stays open behind it;
// a rig connection waits on them too, and a widget port's connection on
// those of the same port. Any number of such waits may overlap: each hears
// every settling it waits on.

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "connect/opening_settle.hpp"
#include "port_identity.hpp"

namespace veltrix::appmodel {

// One opening's settling, held by the work that opens; dropped unsettled
// (its coroutine went first), it settles.
using OpeningSettled = std::shared_ptr<OpeningSettle>;
// The openings noted, each held only by its own work.
using Openings = std::vector<std::weak_ptr<OpeningSettle>>;

// Drops from `openings` those settled (or gone, which settled them).
inline void drop_settled(Openings& openings) {
  std::erase_if(openings, [](const std::weak_ptr<OpeningSettle>& noted) {
    const OpeningSettled opening = noted.lock();
    return !opening || opening->settled();
  });
}

// A new opening's settling, noted in `openings` (from which settled ones
// are dropped first); `port`: the widget port it opens, if any.
inline OpeningSettled note_opening(Openings& openings, std::optional<std::string> port = std::nullopt) {
  drop_settled(openings);
  auto settled = std::make_shared<OpeningSettle>(std::move(port));
  openings.push_back(settled);
  return settled;
}

// The openings of `openings` in flight (all of them when `port` is none,
// else those of that port, however it is named: port_identity.hpp);
// settled ones are dropped first.
inline Openings in_flight(Openings& openings, const std::optional<std::string>& port = std::nullopt) {
  drop_settled(openings);
  Openings found;
  for (const std::weak_ptr<OpeningSettle>& noted : openings) {
    const OpeningSettled opening = noted.lock();
    if (opening && (!port || (opening->port() && same_port(*opening->port(), *port)))) found.push_back(noted);
  }
  return found;
}

// Settles `settled` once `gone` has finished, however it ends; `gone` is
// this wait's own (a client's gone() gives one to each waiter).
inline void settle_when(OpeningSettled settled, QFuture<void> gone) {
  auto settle = [settled] { settled->settle(); };
  gone.then(settle).onCanceled(settle);
}

// Finishes once every one of `openings` has settled or once `limit` has
// finished, whichever comes first. It is told on whichever thread settles
// an opening or finishes `limit`.
inline QFuture<void> openings_settled(Openings openings, QFuture<void> limit) {
  auto barrier = std::make_shared<QPromise<void>>();
  barrier->start();
  auto opened = std::make_shared<std::atomic<bool>>(false);
  auto open = [barrier, opened] {
    if (!opened->exchange(true)) barrier->finish();
  };
  auto left = std::make_shared<std::atomic<std::size_t>>(openings.size() + 1);
  auto one_settled = [left, open] {
    if (left->fetch_sub(1) == 1) open();
  };
  for (const std::weak_ptr<OpeningSettle>& noted : openings) {
    if (const OpeningSettled opening = noted.lock())
      opening->when_settled(one_settled);
    else
      one_settled();  // gone, so settled
  }
  one_settled();  // none left in flight: open at once
  limit.then(open).onCanceled(open);
  return barrier->future();
}

}  // namespace veltrix::appmodel
