#pragma once
// EditSheet: the frame of the sheets that change a unit (label, address and
// mode, finish, match to a template): the shared sheet frame, in which a
// step that shows no "Cancel" has no cancel action, so that Escape and the
// window's close do nothing there, as they do while Cancel is disabled.
// Beside it, the small parts those sheets draw with: a line of text beside
// a symbol, and a text in a colour of its own. GUI thread.

#include <optional>

#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/sheet_frame.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {

class EditSheet : public SheetFrame {
  Q_OBJECT

 public:
  using SheetFrame::SheetFrame;

  void reject() override;
};

// A vertical stack filling `widget`, without margins, `spacing` apart.
QVBoxLayout* stack_in(QWidget* widget, int spacing);

// The event is a press of Return or Enter.
bool is_return_press(const QEvent* event);

// The widget's text in `colour`.
void set_text_colour(QWidget* widget, const QColor& colour);
// The widget's text in the colour `colour` gives from the application's
// palette, and again at each change of it (the desktop going dark): a
// colour taken once stayed the light look's on the dark ground.
void set_text_colour(QWidget* widget, PaletteColour colour);

// A wrapping plain text beside a symbol, both in `colour` (none: the
// palette's text colour), or only the symbol when `colour_text` is false.
// The symbol is `side` pixels square, or as high as the text when none is
// given. The text label is named `name` when one is given.
QWidget* symbol_line(const QString& symbol, const QString& text, ScaledFont font, std::optional<QColor> colour,
                     QWidget* parent, const QString& name = {}, std::optional<int> side = std::nullopt,
                     bool colour_text = true);
// As above, in the colour `colour` gives from the palette in use, followed
// as the look changes.
QWidget* symbol_line(const QString& symbol, const QString& text, ScaledFont font, PaletteColour colour,
                     QWidget* parent, const QString& name = {}, std::optional<int> side = std::nullopt,
                     bool colour_text = true);

}  // namespace veltrix::ui
