#pragma once
// ElidedLabel: a label of one line (or up to `set_lines` lines, wrapping at
// words) that ends with an ellipsis where its width cannot hold its whole
// text (a status line in a narrow column, a long name at a large text size),
// instead of cutting it mid-letter. Its text stays the whole text; it asks
// for the whole text's width and makes do with an ellipsis, and while it is
// cut its tooltip (where none was given) is the whole text. It remembers the
// lines it drew at the last few widths until its text, font or line count
// change: a layout asks its height at each pass, its paint asks the lines
// again, and each answer laid the whole text out. GUI thread.

#include <QtWidgets/QLabel>
#include <array>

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
  // How many of its lines were laid out rather than remembered, since it was made.
  int layouts() const { return layouts_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The lines drawn at `width`; `cut` tells whether the last ends in an ellipsis.
  QStringList lines_at(int width, bool* cut = nullptr) const;
  // The lines at `width` laid out anew.
  QStringList lay_out(int width, bool* cut) const;
  int lines_ = 1;

  static constexpr int kWidths = 4;
  struct Answer {
    int width = -1;
    QStringList lines;
    bool cut = false;
  };
  // The text the answers are of (the font and the line count drop them as they change).
  mutable QString text_;
  mutable std::array<Answer, kWidths> answers_{};
  mutable int next_ = 0;  // the place the next new answer takes
  mutable int layouts_ = 0;
  void forget() const;
};

}  // namespace veltrix::ui
