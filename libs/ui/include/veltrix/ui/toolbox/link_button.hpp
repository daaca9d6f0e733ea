#pragma once
// A button of the report drawn as a link: flat, its title in the palette's
// link colour and a pointing hand over it; its font follows the text scale
// unless `scaled` is false (inside a table of fixed row height). Its title
// follows the link colour as the palette changes (light, dark): taken once,
// the light look's deep blue stayed on the dark ground, where it did not read.

#include <QtWidgets/QPushButton>

#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

QPushButton* link_button(const QString& title, QWidget* parent, ScaledFont font = ScaledFont{TextStyle::Caption},
                         bool scaled = true);

}  // namespace veltrix::ui
