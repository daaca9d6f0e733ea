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

#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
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

}  // namespace wrapped_choice_test
}  // namespace veltrix::ui
