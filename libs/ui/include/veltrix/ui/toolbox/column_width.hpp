#pragma once
// ColumnWidth: how wide a table column is drawn, in points at text scale 1:
// fixed, or at least a minimum and ideally wider, or flexible (taking what
// the fixed and ideal columns leave). `scaled` multiplies it by the ratio
// of a window's text to the 13-pixel body; `apply_columns` sizes a table's header by a list of them, again
// whenever its window's text scale changes.
//
//   apply_columns(table, [](double s) { return library_columns(s); });

#include <functional>
#include <optional>
#include <vector>

class QTableView;

namespace veltrix::ui {

struct ColumnWidth {
  double minimum = 0;
  std::optional<double> ideal;  // none: fixed at `minimum`, or flexible
  bool fixed = false;

  static ColumnWidth fixed_at(double points) { return {points, std::nullopt, true}; }
  static ColumnWidth between(double minimum, double ideal) { return {minimum, ideal, false}; }
  static ColumnWidth flexible() { return {}; }
  ColumnWidth scaled(double scale) const {
    return {minimum * scale, ideal ? std::optional<double>(*ideal * scale) : std::nullopt, fixed};
  }
  friend bool operator==(const ColumnWidth&, const ColumnWidth&) = default;
};

// Sizes the header's sections by `columns(ratio)`, the ratio of the table's
// body text (its text scale in the desktop's font) to the 13-pixel body,
// now and whenever either changes; the last flexible column stretches.
void apply_columns(QTableView* table, std::function<std::vector<ColumnWidth>(double scale)> columns);

}  // namespace veltrix::ui
