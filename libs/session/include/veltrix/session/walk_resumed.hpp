#pragma once
// WalkResumed: a channel walk an earlier run left unfinished, picked back
// up: its plan and its record so far.

#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"

namespace veltrix::session {

struct WalkResumed {
  tasks::walk::WalkPlan plan;
  tasks::walk::WalkRecord record;
};

}  // namespace veltrix::session
