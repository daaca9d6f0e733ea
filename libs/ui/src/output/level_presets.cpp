// LevelPresets: "0", "50" and "Full".

#include "veltrix/ui/output/level_presets.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

// Builds a row of three flat buttons, each emitting chosen() with its fixed level. The title is
// not the level: "50" sends 128. The level is also part of the object name, which button()
// searches by.
LevelPresets::LevelPresets(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const std::pair<QString, int> presets[] = {{tr("0"), 0}, {tr("50"), 128}, {tr("Full"), 255}};
  for (const auto& [title, level] : presets) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("preset%1").arg(level));
    button->setText(title);
    button->setAutoRaise(true);
    button->setProperty("level", level);
    scale_font(button, ScaledFont{TextStyle::Caption});
    connect(button, &QToolButton::clicked, this, [this, level = level] { Q_EMIT chosen(level); });
    row->addWidget(button);
  }
}

// Takes the level, not the title: 128 finds the "50" button, while 50 matches no name and gives
// null.
QToolButton* LevelPresets::button(int level) const {
  return findChild<QToolButton*>(QStringLiteral("preset%1").arg(level), Qt::FindDirectChildrenOnly);
}

}  // namespace veltrix::ui
