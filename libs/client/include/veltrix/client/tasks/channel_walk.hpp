#pragma once
// What the walk sheet reads of a channel walk: the channels the technician
// is shown and must mark, and each channel's identity in a list.

#include <cstdint>
#include <vector>

#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"

namespace veltrix::client {

// The plan's channels that have levels to show, whole and in plan order; a
// channel without steps is only rested. May be empty.
std::vector<tasks::walk::WalkChannel> walked(const tasks::walk::WalkPlan& plan);

// Whether the walk shows this channel: it has steps.
bool walked(const tasks::walk::WalkChannel& channel);

// A channel's identity in a plan or a record: its channel number.
std::int64_t id(const tasks::walk::WalkChannel& channel);
std::int64_t id(const tasks::walk::WalkedChannel& channel);

}  // namespace veltrix::client
