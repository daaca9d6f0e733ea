#pragma once
// The measures the sidebar's rows share, a unit's and a rig line's alike: the
// padding, the gap between a row's parts, the severity dot and the symbols
// beside the texts (the last two grow with the text size).

#include <QtGui/QFontMetrics>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {

inline constexpr int kRowPadX = 6;
inline constexpr int kRowPadY = 4;
inline constexpr int kRowGap = 6;
inline constexpr int kRowDot = 9;
inline constexpr int kRowMark = 14;

// A side of `side` pixels beside the 13-pixel body, as much larger as the
// text (its size and the desktop's font), never smaller.
inline int row_side_at(int side, double scale) {
  return std::max(side, static_cast<int>(std::lround(side * text_ratio(scale))));
}

// The room `text` needs in `metrics`' font: its advance is rounded to a
// whole pixel, and a text a fraction wider than its room is cut short.
inline int text_room(const QFontMetrics& metrics, const QString& text) { return metrics.horizontalAdvance(text) + 1; }

}  // namespace veltrix::ui
