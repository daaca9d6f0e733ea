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
  std::vector<LineFindingsEdit::Splice>& splices = edit.splices;
  // What the list keeps of itself moves once, whatever the number of
  // splices: each kept row between two splices by as many places as the
  // splices before it put in more than they took out, those moving towards
  // the front first (front to back), then those moving back (back to front);
  // the rows put in take their places last.
  const std::size_t before = list.size();
  bool changed = false;
  std::ptrdiff_t grows = 0;
  for (auto& splice : splices) {
    splice.at = std::min(splice.at, before);
    splice.removed = std::min(splice.removed, before - splice.at);
    if (splice.removed != splice.inserted.size()) {
      changed = true;
    } else {
      for (std::size_t i = 0; i < splice.removed && !changed; ++i)
        changed = !(list[splice.at + i] == splice.inserted[i]);
    }
    grows += static_cast<std::ptrdiff_t>(splice.inserted.size()) - static_cast<std::ptrdiff_t>(splice.removed);
  }
  if (!changed) return false;
  if (grows > 0) list.resize(before + static_cast<std::size_t>(grows));
  // The kept rows after splice k: [from, to) of the list before, moving by `by`.
  struct Kept {
    std::size_t from, to;
    std::ptrdiff_t by;
  };
  std::vector<Kept> kept;
  kept.reserve(splices.size());
  std::ptrdiff_t by = 0;
  for (std::size_t k = 0; k < splices.size(); ++k) {
    by += static_cast<std::ptrdiff_t>(splices[k].inserted.size()) - static_cast<std::ptrdiff_t>(splices[k].removed);
    const std::size_t from = splices[k].at + splices[k].removed;
    const std::size_t to = k + 1 < splices.size() ? splices[k + 1].at : before;
    if (by != 0 && from < to) kept.push_back({from, to, by});
  }
  const auto to_place = [&list](std::size_t i, std::ptrdiff_t shift) {
    list[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + shift)] = std::move(list[i]);
  };
  for (const Kept& run : kept)
    if (run.by < 0)
      for (std::size_t i = run.from; i < run.to; ++i) to_place(i, run.by);
  for (auto run = kept.rbegin(); run != kept.rend(); ++run)
    if (run->by > 0)
      for (std::size_t i = run->to; i > run->from; --i) to_place(i - 1, run->by);
  by = 0;
  for (auto& splice : splices) {
    const std::size_t at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(splice.at) + by);
    std::move(splice.inserted.begin(), splice.inserted.end(), list.begin() + static_cast<std::ptrdiff_t>(at));
    by += static_cast<std::ptrdiff_t>(splice.inserted.size()) - static_cast<std::ptrdiff_t>(splice.removed);
  }
  if (grows < 0) list.resize(before - static_cast<std::size_t>(-grows));
  return changed;
}

}  // namespace veltrix::findings::line
