#pragma once
// ChannelWalkState: the channel walk sheet: the unit walked, the engine's
// plan of the walk, the channel and level shown now, the verdicts given so
// far and the filed walk once finished. A plain value; the model holds it as
// an optional field, present while the sheet is open.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/tasks/walk/walk_view.hpp"

namespace veltrix::appmodel {

// One channel's verdict and the technician's note (none when none was written).
struct WalkMark {
  tasks::walk::Verdict verdict = tasks::walk::Verdict::Pass;
  std::optional<std::string> note;

  friend bool operator==(const WalkMark&, const WalkMark&) = default;
};

struct ChannelWalkState {
  std::string uid;
  std::string title;
  std::optional<tasks::walk::WalkPlan> plan;  // none until the engine planned it
  std::optional<tasks::walk::WalkView> view;  // none before the first show and once finished
  std::map<std::int64_t, WalkMark> marks;           // by channel
  std::string note;                                 // the note field for the shown channel
  std::optional<std::int64_t> pass_warned;  // the channel whose "pass" was held back once
  bool running = false;                     // an engine call of the walk is in flight
  std::optional<tasks::walk::WalkRecord> record;  // the filed walk

  // False without a plan; else whether every walked channel has a mark (a
  // plan without walked channels counts as all marked).
  bool all_marked() const;

  friend bool operator==(const ChannelWalkState&, const ChannelWalkState&) = default;
};

}  // namespace veltrix::appmodel
