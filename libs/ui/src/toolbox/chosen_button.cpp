// The fill of a checked button that stands for a choice.

#include "veltrix/ui/toolbox/chosen_button.hpp"

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

namespace veltrix::ui {
namespace {

// How far the fill leans from Button toward Highlight: far enough that the
// chosen segment reads at a glance beside its neighbours, near enough that
// the button's text keeps its contrast. A disabled switch (the monitor's
// scope while it runs) leans half as far: still chosen, but as muted as its
// greyed text.
constexpr double kLean = 0.42;
constexpr double kDisabledLean = kLean / 2;

int blend(int from, int to, double lean) { return static_cast<int>(from + (to - from) * lean + 0.5); }

}  // namespace

QColor chosen_button_colour(const QPalette& palette, QPalette::ColorGroup group) {
  const QColor button = palette.color(group, QPalette::Button);
  const QColor highlight = palette.color(group, QPalette::Highlight);
  const double lean = group == QPalette::Disabled ? kDisabledLean : kLean;
  return QColor(blend(button.red(), highlight.red(), lean), blend(button.green(), highlight.green(), lean),
                blend(button.blue(), highlight.blue(), lean));
}

QPalette chosen_button_palette(const QPalette& palette) {
  QPalette chosen = palette;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    chosen.setColor(group, QPalette::Button, chosen_button_colour(palette, group));
  return chosen;
}

bool draws_chosen_button(const QStyleOption& option) {
  return (option.state & QStyle::State_On) && !(option.state & QStyle::State_AutoRaise);
}

}  // namespace veltrix::ui
