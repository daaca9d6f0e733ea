#include "veltrix/findings/line/line_findings_edit.hpp"

#include "veltrix/findings/line/splice_in_place.hpp"

#include <algorithm>
#include <utility>

namespace veltrix::findings::line {

bool apply(std::vector<LineFinding>& list, LineFindingsEdit edit) {
  if (edit.whole) {
    if (*edit.whole == list) return false;
    list = std::move(*edit.whole);
    return true;
  }
  std::vector<LineFindingsEdit::Splice>& splices = edit.splices;
  const std::size_t before = list.size();
  bool changed = false;
  for (auto& splice : splices) {
    splice.at = std::min(splice.at, before);
    splice.removed = std::min(splice.removed, before - splice.at);
    if (splice.removed != splice.inserted.size()) {
      changed = true;
    } else {
      for (std::size_t i = 0; i < splice.removed && !changed; ++i)
        changed = !(list[splice.at + i] == splice.inserted[i]);
    }
  }
  if (!changed) return false;
  // What the list keeps of itself moves once, whatever the number of splices.
  splice_in_place(list, 0, splices, [](LineFinding& finding) { return std::move(finding); });
  return changed;
}

}  // namespace veltrix::findings::line
