#pragma once
// The end of the engine's background work: a program raises it once, as it
// quits, and the long work still running off its GUI thread looks at it and
// stops: a backup being written (its part file removed, nothing placed) and
// the start of the simulated Art-Net node (its discovery of the ports). One
// way, for the whole process.
//
//   session::end_background_work();   // the quit was asked for

#include <atomic>

namespace veltrix::session {

namespace detail {
inline std::atomic<bool> background_work_ended{false};
}  // namespace detail

inline void end_background_work() { detail::background_work_ended.store(true); }
inline bool background_work_ended() { return detail::background_work_ended.load(); }

}  // namespace veltrix::session
