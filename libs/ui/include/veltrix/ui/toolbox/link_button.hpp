#pragma once
// A button of the report drawn as a link: flat, its title in the palette's
// link colour and a pointing hand over it; its font follows the text scale
// unless `scaled` is false (inside a table of fixed row height).

#include <QtWidgets/QPushButton>

#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

inline QPushButton* link_button(const QString& title, QWidget* parent,
                                ScaledFont font = ScaledFont{TextStyle::Caption},
                                bool scaled = true) {
  auto* button = new QPushButton(title, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; }"));
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
  button->setPalette(palette);
  if (scaled)
    scale_font(button, font);
  else
    button->setFont(font.font(1.0));
  return button;
}

}  // namespace veltrix::ui
