#pragma once
// The openings of a line or a rig still in flight: each has a promise that
// settles once its answer has been dealt with (adopted, failed, or, for one
// answered after a newer connection or a quit, let go and closed). A quit
// that finds no line connected waits on them, within the release limit, so
// that nothing it did not adopt stays open behind it.

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace veltrix::appmodel {

// One opening's promise; dropped unsettled (its coroutine went first), it
// is cancelled, which settles it too.
using OpeningSettled = std::shared_ptr<QPromise<void>>;

// A new opening's promise, noted in `openings` (from which settled ones are
// dropped first).
inline OpeningSettled note_opening(std::vector<QFuture<void>>& openings) {
  std::erase_if(openings, [](const QFuture<void>& opening) { return opening.isFinished(); });
  auto settled = std::make_shared<QPromise<void>>();
  settled->start();
  openings.push_back(settled->future());
  return settled;
}

// Settles `settled` once `gone` has finished, however it ends.
inline void settle_when(OpeningSettled settled, QFuture<void> gone) {
  auto finish = [settled] {
    if (!settled->future().isFinished()) settled->finish();
  };
  gone.then(finish).onCanceled(finish);
}

// Finishes once every one of `openings` has settled or once `limit` has
// finished, whichever comes first. The continuations run on whichever
// thread finishes their future.
inline QFuture<void> openings_settled(std::vector<QFuture<void>> openings, QFuture<void> limit) {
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
  for (QFuture<void>& opening : openings) opening.then(one_settled).onCanceled(one_settled);
  one_settled();  // none left in flight: open at once
  limit.then(open).onCanceled(open);
  return barrier->future();
}

}  // namespace veltrix::appmodel
