#pragma once
// ElidedLabel: a one-line label that ends with an ellipsis where its width
// cannot hold its whole text (a status line in a narrow column or at a large
// text size), instead of cutting it mid-letter. Its text stays the whole
// text; it asks for the whole text's width and makes do with an ellipsis.
// GUI thread.

#include <QtWidgets/QLabel>

namespace veltrix::ui {

class ElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  QSize minimumSizeHint() const override;
  // What is drawn now: the text, or its start and an ellipsis.
  QString shown_text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace veltrix::ui
