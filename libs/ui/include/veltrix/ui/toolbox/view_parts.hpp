#pragma once
// Small parts every view is built from: the thin line between two parts of
// a stack, text in the palette's secondary colour, and a sheet's Close row.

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
// The widget's text in the secondary colour of its palette, kept so when the
// application's palette changes. `role` is the text it draws with: the
// window text for labels, the button text for a quiet button.
void use_secondary_text(QWidget* widget, QPalette::ColorRole role = QPalette::WindowText);

}  // namespace veltrix::ui
