// Severity colours: light and dark values, paper, spoken words.

#include "veltrix/ui/toolbox/severity_palette.hpp"

#include <algorithm>
#include <cmath>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

namespace veltrix::ui {
namespace {

// The palette itself decides the look, through is_dark. fromRgb ignores the alpha byte, so the
// six-digit values in this file come out opaque.
QColor pick(LightDark values, const QPalette& palette) {
  return QColor::fromRgb(is_dark(palette) ? values.dark : values.light);
}

}  // namespace

LightDark colour_values(SeverityColour colour) {
  switch (colour) {
    case SeverityColour::Pass: return {0x1A6E2F, 0x32D74B};
    case SeverityColour::Caution: return {0x8F4700, 0xFF9F0A};
    case SeverityColour::Fault: return {0xB0261B, 0xFF8A80};
    case SeverityColour::PassMark: return {0x289040, 0x32D74B};
    case SeverityColour::CautionMark: return {0xCC6600, 0xFF9F0A};
    case SeverityColour::FaultMark: return {0xD8352A, 0xFF453A};
  }
  // Reached by a value that no case names: black in a light look, white in a dark one.
  return {0x000000, 0xFFFFFF};
}

// Compares the two roles with each other rather than with a fixed threshold; equal lightness
// counts as light.
bool is_dark(const QPalette& palette) {
  return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

QColor severity_colour(SeverityColour colour, const QPalette& palette) {
  return pick(colour_values(colour), palette);
}

QColor severity_colour(SeverityColour colour) { return severity_colour(colour, QGuiApplication::palette()); }

SeverityColour mark_colour(Severity severity) {
  switch (severity) {
    case Severity::Ok: return SeverityColour::PassMark;
    case Severity::Warning: return SeverityColour::CautionMark;
    case Severity::Error: break;
  }
  // Error leaves the switch to end here, so a value that no case names is shown as a fault rather
  // than as a pass.
  return SeverityColour::FaultMark;
}

SeverityColour text_colour(Severity severity) {
  switch (severity) {
    case Severity::Ok: return SeverityColour::Pass;
    case Severity::Warning: return SeverityColour::Caution;
    case Severity::Error: break;
  }
  return SeverityColour::Fault;
}

// Paper takes the light value whatever the desktop's palette: for Ok the mark is 0x289040 and the
// text 0x1A6E2F.
QColor paper_mark(Severity severity) { return QColor::fromRgb(colour_values(mark_colour(severity)).light); }
QColor paper_text(Severity severity) { return QColor::fromRgb(colour_values(text_colour(severity)).light); }

QString spoken(Severity severity) {
  switch (severity) {
    case Severity::Ok: return QCoreApplication::translate("Severity", "OK");
    case Severity::Warning: return QCoreApplication::translate("Severity", "Warning");
    case Severity::Error: break;
  }
  return QCoreApplication::translate("Severity", "Error");
}

QColor system_orange(const QPalette& palette) { return pick({0xC75300, 0xFF9F0A}, palette); }
QColor system_green(const QPalette& palette) { return pick({0x248A3D, 0x30D158}, palette); }
QColor system_red(const QPalette& palette) { return pick({0xD70015, 0xFF453A}, palette); }
QColor secondary_text(const QPalette& palette) {
  QColor text = palette.color(QPalette::WindowText);
  // Opacity rather than a colour of its own, so the text blends with whatever it is drawn over.
  text.setAlphaF(0.6);
  return text;
}

// Gives the same ratio in either order, from 1 for equal luminance to 21 for black on white, (1 +
// 0.05) / (0 + 0.05). Alpha is not read, so a translucent colour such as that of secondary_text
// counts as opaque.
double contrast_ratio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace veltrix::ui
