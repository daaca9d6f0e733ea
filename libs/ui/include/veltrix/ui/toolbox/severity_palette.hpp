#pragma once
// Severity colours: the six colours of ok, warning and error (words and
// marks), each with a light and a dark value, picked by the application
// palette (dark when its Window is darker than its WindowText); the fixed
// light values for paper; and the spoken word of each severity. Painted
// views re-read the colours on ApplicationPaletteChange.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPalette>

#include "veltrix/findings/assess/severity.hpp"

namespace veltrix::ui {

using Severity = findings::assess::Severity;

enum class SeverityColour { Pass, Caution, Fault, PassMark, CautionMark, FaultMark };

struct LightDark {
  QRgb light;
  QRgb dark;
};

LightDark colour_values(SeverityColour colour);
// True when the palette's window is darker than its text.
bool is_dark(const QPalette& palette);
// The colour as drawn with `palette` (the application's by default).
QColor severity_colour(SeverityColour colour, const QPalette& palette);
QColor severity_colour(SeverityColour colour);
// The colours of a severity's dots and marks, and of its words.
SeverityColour mark_colour(Severity severity);
SeverityColour text_colour(Severity severity);
// On paper: always the light values.
QColor paper_mark(Severity severity);
QColor paper_text(Severity severity);
// "OK", "Warning", "Error", translated.
QString spoken(Severity severity);

// The colours the desktop leaves open, fixed here: the system's orange,
// green and red, and the secondary text (accent is the palette's Highlight).
QColor system_orange(const QPalette& palette);
QColor system_green(const QPalette& palette);
QColor system_red(const QPalette& palette);
QColor secondary_text(const QPalette& palette);

// The contrast ratio of two colours' relative luminances, 1 (the same) to 21
// (black on white): 4.5 and more reads as text.
double contrast_ratio(const QColor& a, const QColor& b);

}  // namespace veltrix::ui
