// Banners stacked above a scrolling body in a short, narrow column: each
// keeps the height of its wrapped lines (none drawn over the next), the body
// gives up its room, and a banner follows a longer text and a wider column.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/whole_height.hpp"

namespace veltrix::ui {
namespace whole_height_test {

const QString kLong = QStringLiteral(
    "The bench holds the DMX output at the levels below while this unit is being tested; "
    "release it before the line is handed back to the console, or the desk will see stale values.");

struct Banner {
  QWidget* strip;
  QLabel* text;
};

Banner banner(QWidget* parent, const QString& text) {
  auto* strip = new QWidget(parent);
  auto* lines = new QVBoxLayout(strip);
  lines->setContentsMargins(16, 10, 16, 10);
  auto* label = new QLabel(text, strip);
  label->setWordWrap(true);
  lines->addWidget(label);
  keep_whole_height(strip);
  return {strip, label};
}

TEST(WholeHeight, StackedBannersKeepTheirLinesWhereTheColumnIsShort) {
  QWidget column;
  auto* stack = new QVBoxLayout(&column);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  const Banner first = banner(&column, kLong);
  const Banner second = banner(&column, kLong + QStringLiteral(" ") + kLong);
  auto* body = new QScrollArea(&column);
  stack->addWidget(first.strip);
  stack->addWidget(second.strip);
  stack->addWidget(body, 1);
  column.resize(220, 900);
  column.show();
  QApplication::processEvents();
  column.resize(220, 200);  // shorter than the banners' lines
  QApplication::processEvents();
  QApplication::processEvents();

  for (const Banner& b : {first, second}) {
    EXPECT_GE(b.strip->height(), b.strip->layout()->totalHeightForWidth(b.strip->width()));
    EXPECT_GE(b.text->height(), b.text->heightForWidth(b.text->width())) << "every wrapped line shown";
  }
  EXPECT_LE(first.strip->geometry().bottom(), second.strip->geometry().top() - 1) << "no overlap";
  EXPECT_LT(body->height(), 200) << "the body gives up its room";

  // A longer text and a wider column: the least height follows both.
  const int before = second.strip->minimumHeight();
  second.text->setText(kLong + QStringLiteral(" ") + kLong + QStringLiteral(" ") + kLong);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_GT(second.strip->minimumHeight(), before);
  const int narrow = second.strip->minimumHeight();
  column.resize(800, 200);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_LT(second.strip->minimumHeight(), narrow);
  EXPECT_GE(second.text->height(), second.text->heightForWidth(second.text->width()));
}

}  // namespace whole_height_test
}  // namespace veltrix::ui
