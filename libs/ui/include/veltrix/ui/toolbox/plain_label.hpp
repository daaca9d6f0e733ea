#pragma once
// A label of the report: plain text (never rich text: names, notes and
// problems come from units and model files), in a scaled font, optionally in
// the secondary colour, optionally wrapping (a WrappedLabel, which
// remembers its heights: the report's layouts ask them again and again as
// its parts appear), drawn from a layout it keeps (a KeptLabel: the report's
// page is painted whole several times as it first shows).

#include <QtWidgets/QLabel>

#include "veltrix/ui/toolbox/kept_label.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

inline QLabel* plain_label(const QString& text, ScaledFont font, QWidget* parent,
                           bool secondary = false, bool wraps = false) {
  QLabel* label = wraps ? new WrappedLabel(parent) : new KeptLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  scale_font(label, font);
  if (secondary) use_secondary_text(label);
  return label;
}

// The same label for a sentence of the program's own that may carry code
// marks ("Drop the `.gdtf` files…"): the marked words drawn as code, the
// rest as it is.
inline QLabel* marked_label(const QString& text, ScaledFont font, QWidget* parent, bool secondary = false,
                            bool wraps = false) {
  QLabel* label = plain_label(text, font, parent, secondary, wraps);
  if (const auto html = code_marks_html(text)) {
    label->setTextFormat(Qt::RichText);
    label->setText(*html);
  }
  return label;
}

}  // namespace veltrix::ui
