#pragma once
// LevelPresets: three borderless buttons that set a DMX level at once:
// "0" (0), "50" (128) and "Full" (255).

#include <QtWidgets/QWidget>

class QToolButton;

namespace veltrix::ui {

class LevelPresets final : public QWidget {
  Q_OBJECT

 public:
  explicit LevelPresets(QWidget* parent = nullptr);

  // The button that sets `level` (0, 128 or 255); null for another level.
  QToolButton* button(int level) const;

 Q_SIGNALS:
  void chosen(int level);
};

}  // namespace veltrix::ui
