#pragma once
// Small parts the GDTF and GDTF Share sheets are built from: a line of a
// severity dot and a wrapping text, the folder line (symbol, the folder
// shortened at its head, a dot and a count), a symbol beside its word, a
// small indeterminate progress bar, a read-only table cell in the sheet's
// font, the heading row of a sheet's frame to
// put more beside the heading, and emptying a part that is built anew
// (its widgets go once the event that asked for it has ended).

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableWidgetItem>
#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {

// A top-aligned row, 8 apart, of the severity's dot and the text (plain, wrapping).
QWidget* severity_line(Severity severity, const QString& text, ScaledFont font, QWidget* parent);

// The folder line: "folder", the folder (or "no folder"), "·" and a count,
// all in the secondary caption. Set its texts with set_folder_line.
QWidget* folder_line(QWidget* parent);
void set_folder_line(QWidget* line, const std::optional<std::string>& dir, const QString& count);

// A read-only cell (enabled, not selectable) in `font` at the table's scale
// once it is filled, with `help` as its tool tip when given.
QTableWidgetItem* scaled_cell(const QString& text, const ScaledFont& font, const QString& help = {});

// A small indeterminate progress bar.
QProgressBar* small_progress(QWidget* parent);

// Hides and lets go of every item of `layout`; the widgets are deleted
// later, so a button may empty the part it sits in.
void empty_layout(QLayout* layout);

}  // namespace veltrix::ui
