// The fill of a checked button that stands for a choice.

#include "veltrix/ui/toolbox/chosen_button.hpp"

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace {

// How far the fill leans from Button toward Highlight: far enough that the
// chosen segment reads at a glance beside its neighbours, near enough that
// the button's text keeps its contrast. A disabled switch (the monitor's
// scope while it runs) leans half as far: still chosen, but as muted as its
// greyed text.
constexpr double kLean = 0.42;
constexpr double kDisabledLean = kLean / 2;
// How far a disabled chosen segment's text leans at most from the enabled
// text toward its fill: a little muted, but read at a glance as the one
// chosen (the desktop's greyed text on the muted fill all but vanishes).
constexpr double kDisabledTextLean = 0.3;

int blend(int from, int to, double lean) { return static_cast<int>(from + (to - from) * lean + 0.5); }

QColor blended(const QColor& from, const QColor& to, double lean) {
  return QColor(blend(from.red(), to.red(), lean), blend(from.green(), to.green(), lean),
                blend(from.blue(), to.blue(), lean));
}

}  // namespace

QColor chosen_button_colour(const QPalette& palette, QPalette::ColorGroup group) {
  const QColor button = palette.color(group, QPalette::Button);
  const QColor highlight = palette.color(group, QPalette::Highlight);
  return blended(button, highlight, group == QPalette::Disabled ? kDisabledLean : kLean);
}

QColor chosen_text_colour(const QPalette& palette, QPalette::ColorGroup group) {
  if (group != QPalette::Disabled) return palette.color(group, QPalette::ButtonText);
  // As muted as it can be while it still reads as text on the fill.
  const QColor fill = chosen_button_colour(palette, group);
  // The button's text, or where even that is faint on the fill (a dark
  // palette's grey on the blue-grey) the palette's strongest text.
  QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
    if (const QColor other = palette.color(QPalette::Active, role); contrast_ratio(other, fill) > contrast_ratio(text, fill))
      text = other;
  // The desktop shades a disabled panel lighter than its fill colour: the
  // text keeps well above the 4.5 that reads, on the fill as it is drawn too.
  for (double lean = kDisabledTextLean; lean > 0; lean -= 0.05)
    if (const QColor muted = blended(text, fill, lean); contrast_ratio(muted, fill) >= 7.0) return muted;
  return text;
}

QPalette chosen_button_palette(const QPalette& palette) {
  QPalette chosen = palette;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    chosen.setColor(group, QPalette::Button, chosen_button_colour(palette, group));
    chosen.setColor(group, QPalette::ButtonText, chosen_text_colour(palette, group));
  }
  return chosen;
}

bool draws_chosen_button(const QStyleOption& option) {
  return (option.state & QStyle::State_On) && !(option.state & QStyle::State_AutoRaise);
}

}  // namespace veltrix::ui
