#pragma once
// Small parts every view is built from: the thin line between two parts of
// a stack, text in the palette's secondary colour, a sheet's Close row, and
// the keyboard's ring where the style shows none.

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

// The bottom row of a sheet whose only action is "Close" (the default
// button, answering Return), which accepts the sheet.
void add_close_row(QDialog* sheet, QBoxLayout* layout);

// A horizontal divider.
QFrame* divider(QWidget* parent);
// A ring over `control` while the keyboard is on it, where the style draws
// none of its own: a flat button, a default button (whose outline is the
// one the style gives the keyboard), a button under a style sheet.
void show_keyboard_focus(QWidget* control);
// The widget's text in the secondary colour of its palette, kept so when the
// application's palette changes. `role` is the text it draws with: the
// window text for labels, the button text for a quiet button.
void use_secondary_text(QWidget* widget, QPalette::ColorRole role = QPalette::WindowText);

}  // namespace veltrix::ui
