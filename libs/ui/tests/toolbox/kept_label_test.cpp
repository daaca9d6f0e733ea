// A label drawn from the layout it keeps: QLabel's pixels for every text,
// place, size, alignment and palette, wrapped or on one line; its text laid
// out once for as many paints as come until the text, its font, its
// alignment or its size changes; QLabel's own drawing wherever it draws
// what a plain layout would not.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <functional>
#include <memory>
#include <string>

#include "veltrix/ui/toolbox/kept_label.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {
namespace kept_label_test {

const QString kLong = QStringLiteral(
    "The bench holds the DMX output at the levels below while this unit is being tested; "
    "release it before the line is handed back to the console.");

QPalette dark_palette() {
  QPalette dark;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    dark.setColor(group, QPalette::Window, QColor(0x2b, 0x2d, 0x30));
    dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1f, 0x22));
    dark.setColor(group, QPalette::WindowText, disabled ? QColor(0x7a, 0x7c, 0x80) : QColor(0xe8, 0xe8, 0xea));
    dark.setColor(group, QPalette::Text, disabled ? QColor(0x7a, 0x7c, 0x80) : QColor(0xe8, 0xe8, 0xea));
    dark.setColor(group, QPalette::Light, QColor(0x45, 0x47, 0x4b));
  }
  return dark;
}

// The label's pixels as a window draws them, its background filled.
QImage drawn(QLabel& label) {
  QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(label.palette().color(QPalette::Window));
  label.render(&image);
  return image;
}

// Where two pictures of the same size first differ, or "" when they do not.
std::string first_difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  // Equal contents compare line by line at once; pictures that do not (or
  // differ only in their format) are looked at pixel by pixel.
  if (a == b) return {};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return "at " + std::to_string(x) + "," + std::to_string(y);
  return {};
}

TEST(KeptLabel, DrawsTheSamePixelsAsAQLabel) {
  struct Text {
    QString text;
    Qt::TextFormat format = Qt::PlainText;
  };
  const Text texts[] = {
      {kLong},
      {QStringLiteral("Line one\nline two, a little longer\ttabbed\r")},
      {QStringLiteral("Supercalifragilisticexpialidocious and more")},
      {QStringLiteral("  Spaces   between\n\nand a blank line  ")},
      {QStringLiteral("Déjà vu: 温度 °C ±0.5 — ok")},
      {QStringLiteral("Drop the <code>.gdtf</code> files on the window."), Qt::RichText},
      {QStringLiteral("Auto <b>rich</b> text"), Qt::AutoText},
      {QStringLiteral("Auto plain text, no marks"), Qt::AutoText},
  };
  struct Place {
    Qt::Alignment align;
    int margin, indent;
    QMargins contents;
    int frame;  // QFrame::Shape, for the indent a frame brings
  };
  const Place places[] = {
      {Qt::AlignLeft | Qt::AlignTop, 0, -1, {}, QFrame::NoFrame},
      {Qt::AlignLeft | Qt::AlignVCenter, 0, -1, {10, 4, 10, 4}, QFrame::NoFrame},
      {Qt::AlignHCenter | Qt::AlignVCenter, 3, -1, {}, QFrame::NoFrame},
      {Qt::AlignRight | Qt::AlignBottom, 0, 8, {2, 2, 2, 2}, QFrame::NoFrame},
      {Qt::AlignJustify | Qt::AlignTop, 2, 5, {}, QFrame::NoFrame},
      {Qt::AlignLeft | Qt::AlignTop, 1, -1, {}, QFrame::Box},
      {Qt::AlignCenter, 0, -1, {}, QFrame::StyledPanel},
  };
  // Widths and heights: cut short, as tall as it asks, and taller.
  struct Box {
    bool wraps;
    int width, rows;
  };
  const Box boxes[] = {{true, 70, 1},  {true, 180, 0},  {true, 180, 3}, {true, 410, 1},
                       {true, 410, 3}, {false, 70, 1}, {false, 410, 0}, {false, 410, 3}};
  enum class Ink { Enabled, Secondary };
  const QPalette palettes[] = {QApplication::palette(), dark_palette()};
  for (const double scale : {1.0, 2.0})
    for (const QPalette& palette : palettes)
      for (const Text& text : texts)
        for (const Place& place : places)
          for (const Box& box : boxes)
            for (const Ink ink : {Ink::Enabled, Ink::Secondary}) {
              KeptLabel mine;
              QLabel theirs;
              for (QLabel* label : {static_cast<QLabel*>(&mine), &theirs}) {
                label->setWordWrap(box.wraps);
                label->setPalette(palette);
                label->setAutoFillBackground(true);
                label->setFont(ScaledFont{TextStyle::Body}.font(scale));
                label->setTextFormat(text.format);
                label->setText(text.text);
                label->setAlignment(place.align);
                label->setMargin(place.margin);
                label->setIndent(place.indent);
                label->setContentsMargins(place.contents);
                label->setFrameShape(static_cast<QFrame::Shape>(place.frame));
                if (ink == Ink::Secondary) use_secondary_text(label);
                const int tall = box.wraps ? label->heightForWidth(box.width) : label->sizeHint().height();
                label->resize(box.width, box.rows == 0 ? tall / 2 : tall + (box.rows - 1) * 17);
              }
              const std::string differs = first_difference(drawn(mine), drawn(theirs));
              const bool plain = text.format == Qt::PlainText ||
                                 (text.format == Qt::AutoText && !Qt::mightBeRichText(text.text));
              EXPECT_EQ(mine.paint_layouts(), plain ? 1 : 0) << "a plain text is drawn from its own layout";
              EXPECT_EQ(differs, "") << text.text.toStdString() << ", wraps " << box.wraps << ", width " << box.width
                                     << ", rows " << box.rows << ", align " << int(place.align) << ", scale " << scale << ", dark "
                                     << (&palette != palettes) << ", ink " << int(ink);
              if (!differs.empty()) return;
            }
}

// Five paints of `label` and one layout, then one more layout for each
// change that moves its text, in the pixels a QLabel draws.
void lays_out_once(KeptLabel& label) {
  label.setTextFormat(Qt::PlainText);
  label.resize(240, label.wordWrap() ? label.heightForWidth(240) : label.sizeHint().height());
  for (int i = 0; i < 5; ++i) drawn(label);
  EXPECT_EQ(label.paint_layouts(), 1) << "five paints, one layout";

  struct Change {
    const char* what;
    std::function<void(QLabel&)> make;
  };
  const Change changes[] = {
      {"text", [](QLabel& l) { l.setText(kLong + QStringLiteral(" Once more.")); }},
      {"width", [](QLabel& l) { l.resize(l.width() + 30, l.height()); }},
      {"height", [](QLabel& l) { l.resize(l.width(), l.height() / 2); }},
      {"font", [](QLabel& l) { l.setFont(ScaledFont{TextStyle::Body}.font(2.0)); }},
      {"alignment", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
  };
  int layouts = label.paint_layouts();
  for (const Change& change : changes) {
    change.make(label);
    QLabel plain;
    plain.setWordWrap(label.wordWrap());
    plain.setText(label.text());
    plain.setFont(label.font());
    plain.setAlignment(label.alignment());
    plain.resize(label.size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(first_difference(drawn(label), drawn(plain)), "") << change.what;
    EXPECT_EQ(label.paint_layouts(), ++layouts) << change.what << ": laid out again once";
  }
  // A palette that only colours the text keeps the layout.
  label.setPalette(dark_palette());
  drawn(label);
  EXPECT_EQ(label.paint_layouts(), layouts);

  // A disabled text (the style may etch it), a selectable or a rich text is
  // QLabel's to draw, in its pixels.
  const auto as_qlabel = [&](const char* what) {
    QLabel plain;
    plain.setWordWrap(label.wordWrap());
    plain.setPalette(label.palette());
    plain.setEnabled(label.isEnabled());
    plain.setTextInteractionFlags(label.textInteractionFlags());
    plain.setTextFormat(label.textFormat());
    plain.setText(label.text());
    plain.setFont(label.font());
    plain.setAlignment(label.alignment());
    plain.resize(label.size());
    EXPECT_EQ(first_difference(drawn(label), drawn(plain)), "") << what;
  };
  label.setEnabled(false);
  as_qlabel("disabled");
  label.setEnabled(true);
  label.setTextInteractionFlags(Qt::TextSelectableByMouse);
  as_qlabel("selectable");
  drawn(label);
  label.setTextInteractionFlags(Qt::NoTextInteraction);
  label.setTextFormat(Qt::RichText);
  as_qlabel("rich");
  EXPECT_EQ(label.paint_layouts(), layouts);
  label.setTextFormat(Qt::PlainText);
  drawn(label);
  EXPECT_EQ(label.paint_layouts(), layouts + 1) << "its own again, laid out anew";
}

TEST(KeptLabel, LaysItsTextOutOnceForManyPaintsUntilItsTextFontOrSizeChanges) {
  for (const bool wraps : {false, true}) {
    SCOPED_TRACE(wraps ? "wrapped" : "one line");
    std::unique_ptr<KeptLabel> made = wraps ? std::make_unique<WrappedLabel>(kLong) : std::make_unique<KeptLabel>(kLong);
    lays_out_once(*made);
  }
}

}  // namespace kept_label_test
}  // namespace veltrix::ui
