#pragma once
// LineMonitorState: the whole-line monitor: its polling loop and whether it polls now.
// Observed by its views; the model holds it while it exists (null: none).
// Its further state arrives with the work that runs it. GUI thread.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/loop_state.hpp"

namespace veltrix::appmodel {

class LineMonitorState : public LoopState {
  Q_OBJECT

 public:
  explicit LineMonitorState(QObject* parent = nullptr) : LoopState(parent) {}

  // What the line's marks read of the watch: the units watched, the rig
  // universe it watches (none on a single line) and the units silent in the
  // latest poll.
  std::vector<std::string> uids;
  std::optional<std::uint16_t> universe;
  std::vector<std::string> silent_now;
  // Whether the unit answered the latest poll (a unit it has no word of did).
  bool answering(const std::string& uid) const {
    return std::find(silent_now.begin(), silent_now.end(), uid) == silent_now.end();
  }
};

}  // namespace veltrix::appmodel
