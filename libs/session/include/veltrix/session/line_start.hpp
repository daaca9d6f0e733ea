#pragma once
// LineStart: the start of a monitor over several units: each watched unit's
// baseline in monitor order, and a "watch-baseline-failed" sentence per unit
// left out.

#include <vector>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::session {

struct LineStart {
  std::vector<findings::snapshot::DiagnosticSnapshot> baseline;
  std::vector<text::Sentence> fail;
};

}  // namespace veltrix::session
