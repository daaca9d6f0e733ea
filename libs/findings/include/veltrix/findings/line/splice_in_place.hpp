#pragma once
// splice_in_place: a list edited by a LineFindingsEdit's splices in place,
// whatever its rows are (the findings themselves, or what a view shows of
// each): a long list is neither copied nor reallocated to shrink, and the
// rows before the first splice that changes the count stay where they are.
//
//   splice_in_place(shown, roster_rows, edit.splices, [](const LineFinding& f) { return row_of(f); });

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "veltrix/findings/line/line_findings_edit.hpp"

namespace veltrix::findings::line {

// Each of `splices` (in ascending `at`) held within a list of `size` rows,
// and whether they change it: a splice that puts back what it takes out,
// `row(at)` of the list before for each, leaves it as it was.
template <class Splices, class Row>
bool bound_splices(Splices& splices, std::size_t size, const Row& row) {
  bool changed = false;
  for (auto& splice : splices) {
    splice.at = std::min(splice.at, size);
    splice.removed = std::min(splice.removed, size - splice.at);
    if (splice.removed != splice.inserted.size()) {
      changed = true;
    } else {
      for (std::size_t i = 0; i < splice.removed && !changed; ++i) changed = !(row(splice.at + i) == splice.inserted[i]);
    }
  }
  return changed;
}

// `rows` edited by `splices` of the rows from `offset` on (in ascending `at`,
// apart, within bounds). The rows that stay move once, each by as many
// places as the splices before it put in more than they took out (those
// moving to the front first, front to back, then those moving back, back to
// front); the rows put in, `made` of each inserted finding, take their
// places last.
template <class Row, class Splices, class Made>
void splice_in_place(std::vector<Row>& rows, std::size_t offset, Splices& splices, const Made& made) {
  const auto signed_size = [](std::size_t size) { return static_cast<std::ptrdiff_t>(size); };
  const std::size_t before = rows.size();
  std::ptrdiff_t grows = 0;
  for (const auto& splice : splices) grows += signed_size(splice.inserted.size()) - signed_size(splice.removed);
  if (grows > 0) rows.resize(before + static_cast<std::size_t>(grows));
  // The rows that stay after splice k: [from, to) of the list before, moving by `by`.
  struct Kept {
    std::size_t from, to;
    std::ptrdiff_t by;
  };
  std::vector<Kept> kept;
  kept.reserve(splices.size());
  std::ptrdiff_t by = 0;
  for (std::size_t k = 0; k < splices.size(); ++k) {
    by += signed_size(splices[k].inserted.size()) - signed_size(splices[k].removed);
    const std::size_t from = offset + splices[k].at + splices[k].removed;
    const std::size_t to = k + 1 < splices.size() ? offset + splices[k + 1].at : before;
    if (by != 0 && from < to) kept.push_back({from, to, by});
  }
  const auto to_place = [&rows](std::size_t i, std::ptrdiff_t shift) {
    rows[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + shift)] = std::move(rows[i]);
  };
  for (const Kept& run : kept)
    if (run.by < 0)
      for (std::size_t i = run.from; i < run.to; ++i) to_place(i, run.by);
  for (auto run = kept.rbegin(); run != kept.rend(); ++run)
    if (run->by > 0)
      for (std::size_t i = run->to; i > run->from; --i) to_place(i - 1, run->by);
  by = 0;
  for (auto& splice : splices) {
    const auto at = static_cast<std::size_t>(signed_size(offset + splice.at) + by);
    for (std::size_t k = 0; k < splice.inserted.size(); ++k) rows[at + k] = made(splice.inserted[k]);
    by += signed_size(splice.inserted.size()) - signed_size(splice.removed);
  }
  if (grows < 0) rows.resize(before - static_cast<std::size_t>(-grows));
}

}  // namespace veltrix::findings::line
