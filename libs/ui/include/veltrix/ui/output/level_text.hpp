#pragma once
// LevelText: a DMX level with its percentage of 255 beside it ("128  50%"),
// digits of equal width; a raised level is semibold in the caution colour,
// any other in the regular weight and the primary text colour.

#include <QtWidgets/QWidget>

class QLabel;

namespace veltrix::ui {

class LevelText final : public QWidget {
  Q_OBJECT

 public:
  explicit LevelText(QWidget* parent = nullptr);

  void set_level(int value, bool raised);
  QLabel* value_label() const { return value_; }
  QLabel* percent_label() const { return percent_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void recolour();

  QLabel* value_;
  QLabel* percent_;
  bool raised_ = false;
};

}  // namespace veltrix::ui
