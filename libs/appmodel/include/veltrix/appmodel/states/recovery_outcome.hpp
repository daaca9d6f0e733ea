#pragma once
// RecoveryOutcome: what the technician had done with one interrupted task in
// the interrupted-work sheet: its monitoring session closed with a summary,
// what it saved kept, its walk filed, everything it left discarded, its walk
// resumed on the live line, or its swept unit put back (one sentence per
// setting written). Compared by case and payload.

#include <string>
#include <variant>
#include <vector>

#include "veltrix/tasks/monitor/session_summary.hpp"

namespace veltrix::appmodel {

struct RecoveryClosed {
  tasks::monitor::SessionSummary summary;
  friend bool operator==(const RecoveryClosed&, const RecoveryClosed&) = default;
};
struct RecoveryKept {
  friend bool operator==(const RecoveryKept&, const RecoveryKept&) = default;
};
struct RecoveryFiled {
  std::string text;  // what the engine said of the filed walk
  friend bool operator==(const RecoveryFiled&, const RecoveryFiled&) = default;
};
struct RecoveryDiscarded {
  friend bool operator==(const RecoveryDiscarded&, const RecoveryDiscarded&) = default;
};
struct RecoveryResumed {
  friend bool operator==(const RecoveryResumed&, const RecoveryResumed&) = default;
};
struct RecoveryPutBack {
  std::vector<std::string> texts;  // each edit report's sentence, in the engine's order
  friend bool operator==(const RecoveryPutBack&, const RecoveryPutBack&) = default;
};

using RecoveryOutcome = std::variant<RecoveryClosed, RecoveryKept, RecoveryFiled,
                                     RecoveryDiscarded, RecoveryResumed, RecoveryPutBack>;

}  // namespace veltrix::appmodel
