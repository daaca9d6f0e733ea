#pragma once
// Cancellation flags: shared atomic booleans that any thread may raise to ask
// the controller, a discovery search or EndsHold to stop. Work is cancelled
// while any one of its flags is raised; the engine only reads them.
//
//   auto stop = std::make_shared<std::atomic<bool>>(false);
//   controller.cancel_flags().push_back(stop);
//   ... on another thread: stop->store(true);

#include <atomic>
#include <memory>
#include <vector>

namespace veltrix::rdm {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;
using CancelFlags = std::vector<CancelFlag>;

// True when at least one flag is raised; an empty list (or a null entry) is
// never set. Reads without ordering guarantees: a flag raised by another
// thread is seen at the next check.
inline bool any_set(const CancelFlags& flags) {
  for (const auto& flag : flags)
    if (flag && flag->load(std::memory_order_relaxed)) return true;
  return false;
}

}  // namespace veltrix::rdm
