#pragma once
// view_font: the font a view's text takes from a text style, in one call:
// the style, an optional weight, the monospaced design and equal-width
// digits, at a text scale, or at the scale of the window a widget sits in
// (what a delegate paints into, what a model's cells are shown in). A view
// that keeps the font (a label's, a cell's) follows later changes of the
// scale with `scale_font` or `follow_text_scale` (text_size_root.hpp).

#include <QtGui/QFont>
#include <optional>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

inline QFont view_font(double scale, TextStyle style,
                       std::optional<QFont::Weight> weight = std::nullopt, bool monospaced = false,
                       bool digits = false) {
  return ScaledFont{style, weight, monospaced, digits}.font(scale);
}

inline QFont view_font(const QWidget* in, TextStyle style,
                       std::optional<QFont::Weight> weight = std::nullopt, bool monospaced = false,
                       bool digits = false) {
  return view_font(text_scale_of(in), style, weight, monospaced, digits);
}

}  // namespace veltrix::ui
