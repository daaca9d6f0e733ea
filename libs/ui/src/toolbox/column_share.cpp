// share_widths: columns sharing a pane's width by their least and wanted widths.

#include "veltrix/ui/toolbox/column_share.hpp"

#include <algorithm>
#include <cstdint>

namespace veltrix::ui {

std::vector<int> share_widths(const std::vector<SharedColumn>& columns, int room) {
  std::int64_t wanted = 0;
  std::int64_t least = 0;
  std::int64_t growing = 0;
  for (const SharedColumn& column : columns) {
    const int want = column.wanted;
    wanted += want;
    least += std::min(column.least, column.wanted);
    if (column.grows) growing += want;
  }
  std::vector<int> widths;
  widths.reserve(columns.size());
  // Shares of `total` in proportion to `part` of `whole`, counted as running
  // totals so that they add up to it exactly.
  std::int64_t so_far = 0;
  std::int64_t dealt = 0;
  const auto share = [&](std::int64_t part, std::int64_t total, std::int64_t whole) {
    so_far += part;
    const std::int64_t due = whole > 0 ? (so_far * total + whole / 2) / whole : 0;
    const std::int64_t given = due - dealt;
    dealt = due;
    return static_cast<int>(given);
  };
  if (least >= room) {
    for (const SharedColumn& column : columns) widths.push_back(std::min(column.least, column.wanted));
  } else if (wanted <= room) {
    const std::int64_t left = room - wanted;
    for (const SharedColumn& column : columns) {
      const int want = column.wanted;
      widths.push_back(want + (growing > 0 ? share(column.grows ? want : 0, left, growing) : 0));
    }
  } else {
    const std::int64_t give = wanted - room;
    const std::int64_t spare = wanted - least;
    for (const SharedColumn& column : columns) {
      const int want = column.wanted;
      widths.push_back(want - share(want - std::min(column.least, want), give, spare));
    }
  }
  return widths;
}

std::vector<int> share_widths(const std::vector<SharedColumn>& columns, int room, const std::vector<int>& cuts) {
  std::int64_t least = 0;
  std::vector<SharedColumn> cutting;
  cutting.reserve(columns.size());
  for (std::size_t at = 0; at < columns.size(); ++at) {
    const int whole = std::min(columns[at].least, columns[at].wanted);
    least += whole;
    cutting.push_back({whole, at < cuts.size() ? std::min(cuts[at], whole) : whole});
  }
  if (least <= room) return share_widths(columns, room);
  // Short of every column whole: those that may be cut give way, from their
  // least down to their cut.
  return share_widths(cutting, room);
}

}  // namespace veltrix::ui
