#pragma once
// RecoveryState: the interrupted-work sheet: no runs, no outcomes, no
// discard being confirmed, nothing working and no node output to begin with.
// Its fields arrive with the work that fills it.

namespace veltrix::appmodel {

struct RecoveryState {
  friend bool operator==(const RecoveryState&, const RecoveryState&) = default;
};

}  // namespace veltrix::appmodel
