#pragma once
// ElidedLabel: a label of one line (or up to `set_lines` lines, wrapping at
// words) that ends with an ellipsis where its width cannot hold its whole
// text (a status line in a narrow column, a long name at a large text size),
// instead of cutting it mid-letter. Its text stays the whole text; it asks
// for the whole text's width and makes do with an ellipsis, and while it is
// cut its tooltip (where none was given) is the whole text. GUI thread.

#include <QtWidgets/QLabel>

namespace veltrix::ui {

class ElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // Wraps onto as many as `lines` lines before it ends in an ellipsis (1, the default: never wraps).
  void set_lines(int lines);

  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return lines_ > 1; }
  int heightForWidth(int width) const override;
  // What is drawn now: the text, or its start and an ellipsis (lines joined by "\n").
  QString shown_text() const;
  // Whether the text is drawn cut, with an ellipsis.
  bool cut() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The lines drawn at `width`; `cut` tells whether the last ends in an ellipsis.
  QStringList lines_at(int width, bool* cut = nullptr) const;
  int lines_ = 1;
};

}  // namespace veltrix::ui
