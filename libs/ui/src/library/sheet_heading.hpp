#pragma once
// The heading of the library and share sheets: in place of the frame's
// plain heading, a row of the symbol (title-2 size, accent colour, hidden
// from accessibility), the heading over its caption line (secondary
// colour), and whatever the sheet adds after them; the frame's help button
// still ends the row.

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::ui {

// The caption is plain text unless `rich`; returns the row, for trailing items.
QHBoxLayout* symbol_heading(SheetFrame* sheet, const QString& symbol, const QString& caption, bool rich = false,
                            QLabel** caption_label = nullptr);

}  // namespace veltrix::ui
