// Text size: steps, the usable scale, and the fonts of the text styles,
// each derived from the application's font (the desktop's family, size and weight).

#include "veltrix/ui/toolbox/text_size.hpp"

#include <algorithm>
#include <cmath>

#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace veltrix::ui {

int nearest_step(double scale) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kTextSteps.size()); ++i)
    if (std::abs(kTextSteps[i] - scale) < std::abs(kTextSteps[best] - scale)) best = i;
  return best;
}

double usable_scale(std::optional<double> stored) {
  if (!stored || !std::isfinite(*stored) || *stored <= 0) return 1.0;
  return std::clamp(*stored, kTextSteps.front(), kTextSteps.back());
}

QFont::Weight weight_of_trait(double trait) {
  if (!std::isfinite(trait)) trait = 0;
  struct Threshold {
    double below;
    QFont::Weight weight;
  };
  static constexpr Threshold kThresholds[] = {
      {-0.5, QFont::ExtraLight}, {-0.3, QFont::Thin},   {-0.1, QFont::Light},  {0.1, QFont::Normal},
      {0.27, QFont::Medium},     {0.35, QFont::DemiBold}, {0.5, QFont::Bold}, {0.6, QFont::ExtraBold},
  };
  for (const Threshold& t : kThresholds)
    if (trait < t.below) return t.weight;
  return QFont::Black;
}

namespace {

// The sizes of the styles beside a body text 13 pixels high: each style
// keeps this proportion to the desktop's own body size.
double pixels_at_body_13(TextStyle style) {
  switch (style) {
    case TextStyle::LargeTitle: return 26;
    case TextStyle::Title: return 22;
    case TextStyle::Title2: return 17;
    case TextStyle::Title3: return 15;
    case TextStyle::Headline: return 13;
    case TextStyle::Subheadline: return 11;
    case TextStyle::Body: return 13;
    case TextStyle::Callout: return 12;
    case TextStyle::Footnote:
    case TextStyle::Caption:
    case TextStyle::Caption2: return 10;
  }
  return 13;
}

double body_pixels(const QFont& desktop) {
  if (desktop.pixelSize() > 0) return desktop.pixelSize();
  // A size in points, as the desktop sets it, at the screen's logical
  // resolution: what Qt itself draws the application's font at.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  const double points = desktop.pointSizeF() > 0 ? desktop.pointSizeF() : 9.0;
  return points * dpi / 72.0;
}

// The application's font and what follows from it, worked out again only
// when it changes.
struct DesktopFont {
  QFont font;
  QFont mono;
  double body = 13;
};

const DesktopFont& desktop_font() {
  static DesktopFont kept;
  static bool known = false;
  const QFont now = QGuiApplication::font();
  if (!known || now != kept.font) {
    kept.font = now;
    kept.body = body_pixels(now);
    kept.mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    kept.mono.setStyleHint(QFont::Monospace);
    known = true;
  }
  return kept;
}

}  // namespace

double base_pixel_size(TextStyle style) { return desktop_font().body * pixels_at_body_13(style) / 13.0; }

QFont::Weight base_weight(TextStyle style) {
  return style == TextStyle::Headline ? QFont::Bold : static_cast<QFont::Weight>(desktop_font().font.weight());
}

// The body the styles are given for (pixels_at_body_13).
double text_ratio(double scale) {
  // Exactly the scale beside that body, so that what is measured from it
  // there is what the text size alone makes it, to the last bit.
  const double body = base_pixel_size(TextStyle::Body);
  return body == 13.0 ? scale : scale * body / 13.0;
}

int side_for_text(int side, double scale) { return std::max(1, static_cast<int>(std::lround(side * text_ratio(scale)))); }

int scaled_pixel_size(double base, double scale) { return std::max(1, static_cast<int>(std::round(base * scale))); }

QFont ScaledFont::font(double scale) const {
  const DesktopFont& desktop = desktop_font();
  QFont result = monospaced ? desktop.mono : desktop.font;
  result.setPixelSize(scaled_pixel_size(base_pixel_size(style), scale));
  result.setWeight(weight.value_or(base_weight(style)));
  return result;
}

}  // namespace veltrix::ui
