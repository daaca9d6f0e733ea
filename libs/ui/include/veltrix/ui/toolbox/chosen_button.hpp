#pragma once
// The look of a checked button that stands for a choice: the chosen segment
// of a switch (Report / Monitor, This fixture / Whole line, the kind of
// interface, the sweep's check) and the level a strip is up to. The desktop
// style only shades a checked button a little darker than the others, which
// on a light palette reads as pressed in, and so chosen, but on a dark
// palette reads as the half that is not: a chosen button is filled with its
// palette's Button leaned well toward the Highlight instead, on either
// palette. A disclosure (a flat, auto-raised button) keeps the desktop's
// look: its checked state says open, not chosen. Disabled (the monitor's
// scope while it runs), the chosen one keeps a muted fill and a text that
// still reads plainly on it, so the choice that runs stays readable.

#include <QtGui/QColor>
#include <QtGui/QPalette>

class QStyleOption;

namespace veltrix::ui {

// The fill `palette` gives a chosen button in `group`.
QColor chosen_button_colour(const QPalette& palette, QPalette::ColorGroup group);
// The text of a chosen button in `group`: the palette's own, and where
// disabled the enabled text leaned a little toward the disabled fill.
QColor chosen_text_colour(const QPalette& palette, QPalette::ColorGroup group);
// `palette` with its Button and ButtonText in every group the chosen fill
// and text of that group.
QPalette chosen_button_palette(const QPalette& palette);
// Whether `option` draws the panel of a checked button that stands for a
// choice (checked, and not auto-raised).
bool draws_chosen_button(const QStyleOption& option);

}  // namespace veltrix::ui
