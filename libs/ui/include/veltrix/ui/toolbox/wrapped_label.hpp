#pragma once
// WrappedLabel: a word-wrapping label that remembers its height for the last
// few widths it was asked about, until its text, font or margins change, and
// that draws its text from a layout it keeps. A QLabel lays its whole text
// out again on every heightForWidth, and a layout asks each time it is
// invalidated, which a report part appearing or a banner's column moving
// does many times a turn; and every paint of a plain QLabel breaks its text
// into lines and shapes it again. Its answers are QLabel's, and so are its
// pixels: a plain text is laid out once for its text, font and place and
// drawn from that layout until one of them changes; a rich text, a
// selectable one, a mnemonic or a text drawn by a style sheet takes
// QLabel's own way. GUI thread.
//
//   auto* note = new WrappedLabel(text, parent);  // word wrap already on

#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <array>
#include <memory>

class QTextLayout;

namespace veltrix::ui {

class WrappedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit WrappedLabel(QWidget* parent = nullptr);
  explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);
  ~WrappedLabel() override;

  int heightForWidth(int width) const override;
  // How many of its answers were laid out rather than remembered, since it
  // was made.
  int layouts() const { return layouts_; }
  // How many of its paints laid the text out rather than drawing the layout
  // kept from an earlier one, since it was made.
  int paint_layouts() const { return paint_layouts_; }

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the remembered heights depend on besides the font and the style
  // (which drop them as they change).
  struct Key {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool wraps = true;
    int margin = 0;
    int indent = -1;
    QMargins contents;

    friend bool operator==(const Key&, const Key&) = default;
  };
  Key key() const;
  void forget() const;

  // Whether this paint can come from a kept layout: plain text QLabel would
  // draw through its style's item text, with nothing a layout of its own
  // would miss.
  bool draws_plain_text() const;
  // The rectangle QLabel draws its plain text in.
  QRect text_rect() const;

  static constexpr int kWidths = 4;
  struct Answer {
    int width = -1;
    int height = -1;
  };
  mutable Key key_;
  mutable std::array<Answer, kWidths> answers_{};
  mutable int next_ = 0;  // the place the next new answer takes
  mutable int layouts_ = 0;

  // The text's lines as the last paint laid them out, with what they were
  // laid out for.
  struct Drawn {
    QString text;
    QFont font;
    QSize size;
    int flags = 0;
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;   // the widest line's
    qreal height = 0;  // the lines', leading between them
  };
  Drawn drawn_;
  int paint_layouts_ = 0;
};

}  // namespace veltrix::ui
