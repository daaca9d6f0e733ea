// The wrapping label's heights: QLabel's for every text, format and width,
// remembered for four widths, and laid out again once its text, font or
// margins change.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <functional>

#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {
namespace wrapped_label_test {

const QString kLong = QStringLiteral(
    "The bench holds the DMX output at the levels below while this unit is being tested; "
    "release it before the line is handed back to the console.");

// The expected heights are read from a plain QLabel given the same format, text and margins, so no
// pixel count is written down and the test doesn't depend on the font of the run.
TEST(WrappedLabel, AnswersAsAWordWrappedQLabelDoes) {
  struct Case {
    QString text;
    Qt::TextFormat format;
  };
  // Besides the long text: nothing at all, one word with no space to break at, a text with its own
  // line break, and markup.
  const Case cases[] = {
      {kLong, Qt::PlainText},
      {QString(), Qt::PlainText},
      {QStringLiteral("Supercalifragilisticexpialidocious"), Qt::PlainText},
      {QStringLiteral("Line one\nline two, a little longer"), Qt::PlainText},
      {QStringLiteral("Drop the <code>.gdtf</code> files on the window to add them to the library."),
       Qt::RichText},
  };
  for (const Case& c : cases) {
    WrappedLabel label;
    label.setTextFormat(c.format);
    label.setText(c.text);
    // The side margins come off the width before the text wraps: asked at 30, 10 px are left for
    // it.
    label.setContentsMargins(10, 4, 10, 4);
    QLabel plain;
    plain.setWordWrap(true);
    plain.setTextFormat(c.format);
    plain.setText(c.text);
    plain.setContentsMargins(10, 4, 10, 4);
    // Only the plain label was told to wrap; this one must do so unasked.
    EXPECT_TRUE(label.wordWrap());
    EXPECT_EQ(label.hasHeightForWidth(), plain.hasHeightForWidth());
    for (int round = 0; round < 2; ++round)  // laid out, then remembered
      for (int width : {30, 90, 160, 320, 2000})
        EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << c.text.toStdString() << " at " << width;
  }
}

TEST(WrappedLabel, HeightFollowsTheWidthAndTheText) {
  WrappedLabel label(kLong);
  const int narrow = label.heightForWidth(120);
  const int wide = label.heightForWidth(600);
  EXPECT_GT(narrow, wide) << "more lines in a narrower column";
  label.setText(kLong + QStringLiteral(" ") + kLong);
  EXPECT_GT(label.heightForWidth(600), wide) << "a longer text takes more lines";
  label.setText(QStringLiteral("Short"));
  EXPECT_LT(label.heightForWidth(120), narrow);
}

TEST(WrappedLabel, RemembersFourWidthsUntilItsTextFontOrMarginsChange) {
  WrappedLabel label(kLong);
  for (int width : {100, 200, 300, 400}) label.heightForWidth(width);
  EXPECT_EQ(label.layouts(), 4);
  for (int width : {400, 100, 300, 200}) label.heightForWidth(width);
  EXPECT_EQ(label.layouts(), 4) << "all four remembered";
  // The oldest is the one laid out first, not the one asked for longest ago. 500 pushes out 100
  // (count 5), 200 is still held, and 100 must be laid out again (count 6). Had the second loop
  // renewed their age, 400 would have gone and the count stayed at 5.
  label.heightForWidth(500);  // takes the oldest's place
  label.heightForWidth(200);
  EXPECT_EQ(label.layouts(), 5);
  label.heightForWidth(100);
  EXPECT_EQ(label.layouts(), 6);

  // Each change drops what it remembered, and its answer is the new one.
  struct Change {
    const char* what;
    // Taking a QLabel lets one change serve both labels. These setters aren't virtual, so the
    // label must notice a change made through its base class.
    std::function<void(QLabel&)> make;
  };
  const Change changes[] = {
      {"text", [](QLabel& l) { l.setText(kLong + QStringLiteral(" ") + kLong); }},
      {"font", [](QLabel& l) {
         QFont larger = l.font();
         // A QFont holds its size in pixels or in points and answers -1 for the other, so only the
         // one in use can be doubled.
         if (larger.pixelSize() > 0)
           larger.setPixelSize(larger.pixelSize() * 2);
         else
           larger.setPointSizeF(larger.pointSizeF() * 2);
         l.setFont(larger);
       }},
      {"margins", [](QLabel& l) { l.setContentsMargins(40, 0, 40, 0); }},
      {"indent", [](QLabel& l) { l.setIndent(30); }},
  };
  QLabel plain(kLong);
  plain.setWordWrap(true);
  // The changes add up on both labels: the margins, leaving 120 of the 200 px, meet a text already
  // doubled in length and size.
  for (const Change& change : changes) {
    const int was = label.heightForWidth(200);
    // Read after the call above, which in the first round lays 200 out anew, 100 having taken its
    // place.
    const int before = label.layouts();
    EXPECT_EQ(label.heightForWidth(200), was) << change.what;
    EXPECT_EQ(label.layouts(), before) << change.what << ": remembered";
    change.make(label);
    change.make(plain);
    const int now = label.heightForWidth(200);
    EXPECT_EQ(label.layouts(), before + 1) << change.what;
    EXPECT_EQ(now, plain.heightForWidth(200)) << change.what;
    // If the height stayed the same, a stale answer would pass the comparison with the plain
    // label.
    EXPECT_NE(now, was) << change.what;
    label.heightForWidth(200);
    EXPECT_EQ(label.layouts(), before + 1) << change.what << ": remembered again";
  }
}

}  // namespace wrapped_label_test
}  // namespace veltrix::ui
