#include "veltrix/findings/line/line_findings_edit.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace veltrix::findings::line {

bool apply(std::vector<LineFinding>& list, LineFindingsEdit edit) {
  if (edit.whole) {
    if (*edit.whole == list) return false;
    list = std::move(*edit.whole);
    return true;
  }
  bool changed = false;
  // From the back, so the places of the splices before stand as given.
  for (auto splice = edit.splices.rbegin(); splice != edit.splices.rend(); ++splice) {
    const std::size_t at = std::min(splice->at, list.size());
    const std::size_t removed = std::min(splice->removed, list.size() - at);
    const auto from = list.begin() + static_cast<std::ptrdiff_t>(at);
    const std::size_t kept = std::min(removed, splice->inserted.size());
    for (std::size_t i = 0; i < kept; ++i) {
      LineFinding& row = *(from + static_cast<std::ptrdiff_t>(i));
      if (!(row == splice->inserted[i])) {
        row = std::move(splice->inserted[i]);
        changed = true;
      }
    }
    if (removed > kept) {
      list.erase(from + static_cast<std::ptrdiff_t>(kept), from + static_cast<std::ptrdiff_t>(removed));
      changed = true;
    } else if (splice->inserted.size() > kept) {
      list.insert(from + static_cast<std::ptrdiff_t>(kept),
                  std::make_move_iterator(splice->inserted.begin() + static_cast<std::ptrdiff_t>(kept)),
                  std::make_move_iterator(splice->inserted.end()));
      changed = true;
    }
  }
  return changed;
}

}  // namespace veltrix::findings::line
