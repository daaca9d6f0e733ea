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

std::vector<int> share_steps(const std::vector<SteppedColumn>& columns, int room) {
  std::size_t depth = 0;
  for (const SteppedColumn& column : columns) depth = std::max(depth, column.levels.size());
  // Each column's width at each level, none over the one before.
  std::vector<std::vector<int>> at(columns.size(), std::vector<int>(depth, 0));
  std::vector<std::int64_t> totals(depth, 0);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::vector<int>& levels = columns[c].levels;
    for (std::size_t level = 0; level < depth; ++level) {
      int width = levels.empty() ? 0 : levels[std::min(level, levels.size() - 1)];
      if (level > 0) width = std::min(width, at[c][level - 1]);
      at[c][level] = width;
      totals[level] += width;
    }
  }
  std::vector<int> widths;
  widths.reserve(columns.size());
  if (depth == 0) return std::vector<int>(columns.size(), 0);
  if (totals[0] <= room) {
    // Room for every wanted width: the rest to the columns that grow.
    std::vector<SharedColumn> wanted;
    wanted.reserve(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) wanted.push_back({at[c][0], at[c][0], columns[c].grows});
    return share_widths(wanted, room);
  }
  std::size_t level = 1;
  while (level < depth && totals[level] > room) ++level;
  if (level == depth) {
    for (std::size_t c = 0; c < columns.size(); ++c) widths.push_back(at[c][depth - 1]);
    return widths;
  }
  // From the level before down to this one, what it has over this one in proportion.
  std::vector<SharedColumn> step;
  step.reserve(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) step.push_back({at[c][level - 1], at[c][level]});
  return share_widths(step, room);
}

}  // namespace veltrix::ui
