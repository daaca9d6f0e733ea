// The check box and radio button whose text wraps, and the elided label's
// second line and tooltip: a long option in a narrow sheet takes further
// lines instead of being cut at the edge, and a text that truly cannot fit
// ends in "…" with the whole text as its tooltip.

#include <gtest/gtest.h>

#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <string>

#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/wrapped_choice.hpp"

namespace veltrix::ui {
namespace wrapped_choice_test {

const QString kOption = QStringLiteral("New lamp fitted — reset lamp hours and strikes to 0");

// In a column `width` wide, laid out as a sheet lays its options out.
template <class Choice>
void wraps_in(int width) {
  QWidget sheet;
  auto* column = new QVBoxLayout(&sheet);
  auto* choice = new Choice(kOption, &sheet);
  column->addWidget(choice);
  column->addStretch();
  const int line = choice->fontMetrics().height();
  sheet.resize(width, 400);
  sheet.show();
  QApplication::processEvents();
  EXPECT_LT(choice->minimumSizeHint().width(), width) << "it asks for a word's width, not the whole line";
  EXPECT_GE(choice->height(), choice->heightForWidth(choice->width())) << "every line drawn";
  EXPECT_GE(choice->height(), 2 * line) << "the option takes a second line";
  EXPECT_LE(choice->width(), width);
  EXPECT_LT(choice->heightForWidth(2000), 2 * line) << "one line where it fits";
  EXPECT_EQ(choice->text(), kOption);
  QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(choice->width() - 4, choice->height() - 4));
  EXPECT_TRUE(choice->isChecked()) << "a click on its last line chooses it";
}

TEST(WrappedChoice, ACheckBoxAndARadioButtonWrapWhereTheirWidthCannotHoldTheText) {
  wraps_in<WrappedCheckBox>(180);
  wraps_in<WrappedRadioButton>(180);
}

TEST(ElidedLabel, TakesItsSecondLineThenEndsInAnEllipsisWithTheWholeTextAsTooltip) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* name = new ElidedLabel(QStringLiteral("Martin Professional MAC Aura XB"), &window);
  name->set_lines(2);
  column->addWidget(name);
  column->addStretch();
  const QFontMetrics metrics(name->font());
  const int whole = metrics.horizontalAdvance(name->text());
  window.resize(whole * 2 / 3 + 20, 300);
  window.show();
  QApplication::processEvents();
  EXPECT_FALSE(name->cut()) << name->shown_text().toStdString();
  EXPECT_EQ(name->shown_text().count(QLatin1Char('\n')), 1) << "the second line is used";
  EXPECT_GE(name->height(), 2 * metrics.lineSpacing());

  window.resize(whole / 3, 300);
  QApplication::processEvents();
  ASSERT_TRUE(name->cut());
  EXPECT_TRUE(name->shown_text().endsWith(QChar(0x2026))) << name->shown_text().toStdString();
  // Cut, it tells its whole text where the pointer rests.
  QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), name->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(name, &hover);
  EXPECT_TRUE(veltrix::testing::wait_until([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), name->text());
  QToolTip::hideText();
}

// Its height and its paint ask for its lines at the same widths pass after
// pass: it lays them out once per width, and anew once its text, font or
// line count change, answering as a label given them from the start.
TEST(ElidedLabel, RemembersItsLinesAtFourWidthsUntilItsTextFontOrLinesChange) {
  const QString name = QStringLiteral("Martin Professional MAC Aura XB with its long model name");
  ElidedLabel label(name);
  label.set_lines(2);
  for (const int width : {80, 160, 240, 320}) label.heightForWidth(width);
  EXPECT_EQ(label.layouts(), 4);
  for (const int width : {320, 80, 240, 160}) label.heightForWidth(width);
  EXPECT_EQ(label.layouts(), 4) << "all four remembered";

  struct Change {
    const char* what;
    std::function<void(ElidedLabel&)> make;
  };
  const Change changes[] = {
      {"lines", [](ElidedLabel& l) { l.set_lines(3); }},
      {"font", [](ElidedLabel& l) { l.setFont(ScaledFont{TextStyle::Title}.font(2.0)); }},
      {"text", [](ElidedLabel& l) { l.setText(QStringLiteral("MAC")); }},
  };
  // What a label made with every change so far answers, having remembered nothing.
  int lines = 2;
  const int width = 80;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const int was = label.heightForWidth(width);
    const int before = label.layouts();
    change.make(label);
    if (std::string(change.what) == "lines") lines = 3;
    ElidedLabel anew(label.text());
    anew.setFont(label.font());
    anew.set_lines(lines);
    const int now = label.heightForWidth(width);
    EXPECT_EQ(label.layouts(), before + 1);
    EXPECT_EQ(now, anew.heightForWidth(width));
    EXPECT_NE(now, was);
    label.heightForWidth(width);
    EXPECT_EQ(label.layouts(), before + 1) << "remembered again";
    label.resize(width, now);
    anew.resize(width, now);
    EXPECT_EQ(label.shown_text(), anew.shown_text());
  }
}

}  // namespace wrapped_choice_test
}  // namespace veltrix::ui
