#pragma once
// ChannelWalkState: the channel walk sheet: the unit walked and its list
// title, the engine's plan once made, the level shown now, the verdicts
// given so far by channel, the note field of the current channel, the
// channel on which a pass was held back once, whether an engine call of the
// walk runs, and the filed record once finished. The model holds it as an
// optional field, present while the sheet is open.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "veltrix/diagnostics/walk/channel_walk.hpp"
#include "veltrix/diagnostics/walk/walk_plan.hpp"
#include "veltrix/diagnostics/walk/walk_record.hpp"
#include "veltrix/diagnostics/walk/walk_view.hpp"

namespace veltrix::appmodel {

struct ChannelWalkState {
  std::string uid;
  std::string title;
  std::optional<diagnostics::walk::WalkPlan> plan{};
  std::optional<diagnostics::walk::WalkView> view{};
  std::map<std::uint16_t, diagnostics::walk::Mark> marks{};
  std::string note{};
  std::optional<std::uint16_t> pass_warned{};
  bool running = false;
  std::optional<diagnostics::walk::WalkRecord> record{};
  friend bool operator==(const ChannelWalkState&, const ChannelWalkState&) = default;
};

}  // namespace veltrix::appmodel
