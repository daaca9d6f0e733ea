#pragma once
// view_font: the font a view's text takes from a text style, in one call:
// the style, an optional weight, the monospaced design and equal-width
// digits, at the views' text scale.

#include <optional>

#include <QtGui/QFont>

#include "veltrix/ui/shell/text_size.hpp"

namespace veltrix::ui {

inline QFont view_font(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt, bool monospaced = false,
                       bool digits = false) {
  return ScaledFont{style, weight, monospaced, digits}.font(1.0);
}

}  // namespace veltrix::ui
