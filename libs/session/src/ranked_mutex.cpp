/*
 * Wraps a mutex so that debug builds catch locks taken out of rank order, using a list of held
 * ranks per thread. With NDEBUG defined only the plain mutex remains.
 */
#include "veltrix/session/ranked_mutex.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "veltrix/core/failure.hpp"

namespace veltrix::session {

#ifndef NDEBUG
namespace {
// The ranks this thread holds, in the order taken.
thread_local std::vector<Rank> t_held;

// Ranks must strictly rise: holding 2, a thread may take 3, but 1 or another 2 fails.
void check_order(Rank rank) {
  for (Rank held : t_held)
    if (held >= rank) {
      const std::string what = "session locks taken out of order: rank " + std::to_string(static_cast<int>(rank)) +
                               " while holding rank " + std::to_string(static_cast<int>(held));
      std::fprintf(stderr, "veltrix: %s\n", what.c_str());
      core::fail(what);
    }
}

void forget(Rank rank) {
  for (auto it = t_held.rbegin(); it != t_held.rend(); ++it)
    if (*it == rank) {
      // The base of a reverse iterator lies one past its element, so it is stepped once to erase
      // the rank found.
      t_held.erase(std::next(it).base());
      return;
    }
}
}  // namespace
#endif

void RankedMutex::lock() {
#ifndef NDEBUG
  // Checked before waiting, so a wrong order is reported where it might otherwise deadlock.
  check_order(rank_);
#endif
  mutex_.lock();
#ifndef NDEBUG
  t_held.push_back(rank_);
#endif
}

bool RankedMutex::try_lock() {
  // No order check, since a try does not wait; the rank is still noted, so later lock calls are
  // checked against it.
  if (!mutex_.try_lock()) return false;
#ifndef NDEBUG
  t_held.push_back(rank_);
#endif
  return true;
}

void RankedMutex::unlock() {
#ifndef NDEBUG
  forget(rank_);
#endif
  mutex_.unlock();
}

}  // namespace veltrix::session
