// Text size: steps, the usable scale, and fonts of the text styles.

#include "veltrix/ui/toolbox/text_size.hpp"

#include <algorithm>
#include <cmath>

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

int base_pixel_size(TextStyle style) {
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

QFont::Weight base_weight(TextStyle style) { return style == TextStyle::Headline ? QFont::Bold : QFont::Normal; }

int scaled_pixel_size(int base, double scale) { return static_cast<int>(std::round(base * scale)); }

QFont ScaledFont::font(double scale) const {
  QFont result(monospaced ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  if (monospaced) result.setStyleHint(QFont::Monospace);
  result.setPixelSize(scaled_pixel_size(base_pixel_size(style), scale));
  result.setWeight(weight.value_or(base_weight(style)));
  return result;
}

}  // namespace veltrix::ui
