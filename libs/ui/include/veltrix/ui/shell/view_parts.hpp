#pragma once
// Small parts every view is built from: the thin line between two parts of
// a stack, text in the palette's secondary colour, and a sheet's Close row.

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

// The bottom row of a sheet whose only action is "Close" (the default
// button, answering Return), which accepts the sheet.
void add_close_row(QDialog* sheet, QBoxLayout* layout);

// A horizontal divider.
QFrame* divider(QWidget* parent);
// The widget's text in the secondary colour of its palette.
void use_secondary_text(QWidget* widget);

}  // namespace veltrix::ui
