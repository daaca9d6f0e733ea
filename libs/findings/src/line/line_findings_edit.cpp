#include "veltrix/findings/line/line_findings_edit.hpp"

#include "veltrix/findings/line/splice_in_place.hpp"

#include <algorithm>
#include <utility>

namespace veltrix::findings::line {

bool apply(std::vector<LineFinding>& list, LineFindingsEdit edit) {
  if (edit.whole) {
    if (*edit.whole == list) return false;
    list = edit.whole->to_vector();
    return true;
  }
  std::vector<LineFindingsEdit::Splice>& splices = edit.splices;
  if (!bound_splices(splices, list.size(), [&list](std::size_t at) -> const LineFinding& { return list[at]; }))
    return false;
  // What the list keeps of itself moves once, whatever the number of splices.
  splice_in_place(list, 0, splices, [](const LineFinding& finding) { return finding; });
  return true;
}

}  // namespace veltrix::findings::line
