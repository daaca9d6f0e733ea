/*
 * Holds line findings as shared pointers to constant findings, so a row can move from an edit into
 * a list without its finding being copied. An edit either replaces the whole list or brings
 * splices, which are checked against the current list before its rows are moved in. Both ways
 * report whether the edit was taken.
 */
#include "veltrix/findings/line/line_finding_rows.hpp"

#include "veltrix/findings/line/line_findings_edit.hpp"

#include <algorithm>
#include <utility>

#include "veltrix/findings/line/splice_in_place.hpp"

namespace veltrix::findings::line {

LineFindingRows::LineFindingRows(std::vector<LineFinding> list) {
  rows_.reserve(list.size());
  for (LineFinding& finding : list) rows_.push_back(std::make_shared<const LineFinding>(std::move(finding)));
}

std::vector<LineFinding> LineFindingRows::to_vector() const { return {begin(), end()}; }

// The lambda moves each row it is handed, so the caller's splices are used up by this call.
void LineFindingRows::splice(std::vector<Splice>& splices) {
  splice_in_place(rows_, 0, splices, [](Row& row) { return std::move(row); });
}

bool operator==(const LineFindingRows& a, const LineFindingRows& b) {
  // The four-iterator form also compares lengths. Two rows sharing one finding are equal at once;
  // otherwise the findings themselves are compared, so no row may be null.
  return std::equal(a.rows_.begin(), a.rows_.end(), b.rows_.begin(), b.rows_.end(),
                    [](const auto& x, const auto& y) { return x == y || *x == *y; });
}

bool operator==(const LineFindingRows& a, const std::vector<LineFinding>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool apply(LineFindingRows& list, LineFindingsEdit edit) {
  if (edit.whole) {
    // An equal list is left in place and reported as no change.
    if (list == *edit.whole) return false;
    list = std::move(*edit.whole);
    return true;
  }
  auto& splices = edit.splices;
  if (!bound_splices(splices, list.size(), [&list](std::size_t at) -> const LineFinding& { return list[at]; }))
    return false;
  // The edit's rows taken over as they are.
  std::vector<LineFindingRows::Splice> rows;
  rows.reserve(splices.size());
  for (LineFindingsEdit::Splice& splice : splices)
    rows.push_back({splice.at, splice.removed, std::move(splice.inserted.rows_)});
  list.splice(rows);
  return true;
}

}  // namespace veltrix::findings::line
