#pragma once
// TextScaleStyle: the application's style with the parts that sit beside a
// text sized by that text's scale: a check box's and a radio button's
// indicator and the room between it and its label, the arrow of a button's
// menu, a disclosure's arrow, a combo box's arrow and a spin box's buttons
// and the arrows drawn in them grow with the text scale
// of the window the widget sits in (`text_scale_of`; a menu keeps the
// desktop's text and so its sizes), so that at the largest
// text size a box is not a speck beside its words. What does not sit beside
// text keeps the desktop's size: menu and toolbar icons, scroll bars.
// At scale 1.0 every metric is the base style's own. A checked button that
// stands for a choice is filled as chosen_button.hpp says, at every scale.
// A push button keeps room beside its label as much larger as the label's
// line is than the body's at 13 pixels (the base style's few pixels had a
// large label touching its frame).
//
//   QApplication::setStyle(new TextScaleStyle(QStringLiteral("Fusion")));

#include <QtCore/QHash>
#include <QtGui/QPalette>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOption>

namespace veltrix::ui {

class TextScaleStyle final : public QProxyStyle {
  Q_OBJECT

 public:
  // Over the style named `key` (QStyleFactory's names); the application's
  // default style where there is none of that name.
  explicit TextScaleStyle(const QString& key);

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  // A disabled chosen button's label in the chosen text, readable on its fill.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;

 private:
  // A spin box with up and down arrows beside a larger text.
  void draw_spin_box(const QStyleOptionSpinBox& spin, QPainter* painter, const QWidget* widget) const;
  int buttons_gain(ComplexControl control, const QStyleOptionComplex* option, const QWidget* widget) const;
  // A push button's width about a label `label` wide, its room beside the label from the label's font.
  int push_button_width(const QStyleOption* option, const QSize& label, const QWidget* widget) const;
  // A chosen button's panel: the base style's, over the chosen fill.
  void draw_chosen_panel(const QStyleOption& option, QPainter* painter, const QWidget* widget) const;
  const QPalette& chosen_palette(const QPalette& palette) const;

  // The chosen fill's palette of each palette drawn with, by its cache key:
  // the base style keeps its drawings by the palette's key, so that one
  // palette always comes back as the same one.
  mutable QHash<qint64, QPalette> chosen_palettes_;
};

// Whether `metric` grows with the text scale.
bool follows_text_scale(QStyle::PixelMetric metric);

// Makes `button` a small control: no wider than its label and the room
// beside it (the base style's least width for a button left out). Told
// the style by a property rather than a style sheet's padding, which
// held the button's room at fixed pixels and its palette at the look it
// was polished in.
void make_compact(QPushButton* button);

}  // namespace veltrix::ui
