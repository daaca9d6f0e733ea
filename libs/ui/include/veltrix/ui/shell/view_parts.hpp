#pragma once
// Small parts every view is built from: the thin line between two parts of
// a stack, and text in the palette's secondary colour.

#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

// A horizontal divider.
QFrame* divider(QWidget* parent);
// The widget's text in the secondary colour of its palette.
void use_secondary_text(QWidget* widget);

}  // namespace veltrix::ui
