#pragma once
// KeptLabel: a label that draws its plain text from a layout it keeps. Every
// paint of a QLabel's plain text breaks it into lines and shapes it again,
// which a page of a hundred short labels pays for at each of its paints;
// this one lays its text out once for its text, font, alignment and size and
// draws that layout, pixel for pixel as QLabel draws, until one of them
// changes. A rich, selectable or disabled text, a mnemonic, a right-to-left
// or decorated text and a text under a style sheet take QLabel's own way.
// GUI thread.
//
//   auto* value = new KeptLabel(QStringLiteral("8,412 h"), cell);

#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <memory>

class QTextLayout;

namespace veltrix::ui {

class KeptLabel : public QLabel {
  Q_OBJECT

 public:
  explicit KeptLabel(QWidget* parent = nullptr);
  explicit KeptLabel(const QString& text, QWidget* parent = nullptr);
  ~KeptLabel() override;

  // How many of its paints laid the text out rather than drawing the layout
  // kept from an earlier one, since it was made.
  int paint_layouts() const { return paint_layouts_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Whether this paint can come from a kept layout: the plain text QLabel
  // would draw through its style's item text, with nothing a layout of its
  // own would miss.
  bool draws_plain_text() const;
  // The rectangle QLabel draws its plain text in.
  QRect text_rect() const;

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
