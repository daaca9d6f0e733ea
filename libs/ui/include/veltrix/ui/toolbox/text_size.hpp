#pragma once
// Text size: the one text scale (the setting "textScale") that makes every
// text of the application bigger or smaller, its eight steps, and
// ScaledFont, the description every view takes its font from: a text style
// with an optional weight, the monospaced design and equal-width digits,
// turned into a concrete font at a scale. Every style is derived from the
// application's font (the desktop's family, size and weight, as a desktop
// setting such as qt6ct or the theme gives it): the body is that font, the
// other styles keep their proportion to it, and the monospaced design is the
// desktop's fixed font at the same sizes.

#include <array>
#include <optional>

#include <QtGui/QFont>

namespace veltrix::ui {

inline constexpr std::array<double, 8> kTextSteps{0.85, 0.92, 1.0, 1.15, 1.3, 1.5, 1.75, 2.0};

// The index of the step nearest to `scale`; of two equally near, the smaller.
int nearest_step(double scale);
// The scale a stored value stands for: one that is not a finite number above
// 0 counts as 1.0; drawing keeps it within the first and last step.
double usable_scale(std::optional<double> stored);

// The weight of a font whose weight trait (-1 to 1) is `trait`.
QFont::Weight weight_of_trait(double trait);

enum class TextStyle { LargeTitle, Title, Title2, Title3, Headline, Subheadline, Body, Callout, Footnote, Caption, Caption2 };

// The size of a style at scale 1, in pixels (the application's font for the
// body), and the weight that belongs to it.
double base_pixel_size(TextStyle style);
QFont::Weight base_weight(TextStyle style);
// A side drawn beside a 13-pixel body at scale 1 (the body the styles are
// given for), in pixels beside the body text at `scale` in the font in
// use: as much larger as that text is, whether the text size or the
// desktop's font made it larger.
int side_for_text(int side, double scale);
// How much larger the body text at `scale` in the font in use is than the
// 13-pixel body at scale 1: what a length given beside that body is multiplied by.
double text_ratio(double scale);

struct ScaledFont {
  TextStyle style = TextStyle::Body;
  std::optional<QFont::Weight> weight = std::nullopt;  // none: the style's own
  bool monospaced = false;
  bool digits = false;  // digits of equal width (the desktop's sans fonts have them already)

  // The font at `scale`: base size × scale, rounded half away from zero.
  QFont font(double scale) const;
};

// The pixel size of `base` at `scale`, rounded half away from zero.
int scaled_pixel_size(double base, double scale);

}  // namespace veltrix::ui
