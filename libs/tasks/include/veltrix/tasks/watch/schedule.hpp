#pragma once
// The pace of a watch: polls at start + step, start + 2·step, ... on the
// controller's clock, until `duration` has passed since the start. The
// schedule is anchored at the start, so a slow poll does not make the next
// ones drift (the waits after it are shorter, or none, until it has caught
// up). Waits sleep in naps of at most 50 ms. Every watch polls at least once.
//
//   run_schedule(controller.clock(), request.duration(), request.interval(),
//                [&](double t) { return poll_once(t); },   // false ends the watch
//                cancelled);                                // asked after each poll

#include <functional>

#include "veltrix/rdm/clock.hpp"

namespace veltrix::tasks::watch {

// `poll` gets the seconds since the start and answers false to end the
// watch; `cancelled` (may be empty) is asked after every poll and a true
// answer ends it too. The check comes before each wait, so the last poll
// can fall up to one step after `duration`.
void run_schedule(rdm::Clock& clock, rdm::Duration duration, rdm::Duration step,
                  const std::function<bool(double seconds)>& poll,
                  const std::function<bool()>& cancelled);

}  // namespace veltrix::tasks::watch
