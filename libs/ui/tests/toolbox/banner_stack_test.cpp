// Banners stacked above a pane's body: short ones are shown whole; ones
// taller than the pane take half of it and scroll inside, and neither the
// pane's least height nor its window's grows with their text; the stack
// goes when its banners do.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/banner_stack.hpp"

namespace veltrix::ui {
namespace banner_stack_test {

const QString kSentence = QStringLiteral(
    "The bench holds the DMX output at the levels below while this unit is being tested; release it first. ");

QLabel* banner(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  label->setContentsMargins(16, 10, 16, 10);
  return label;
}

void settle() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

TEST(BannerStack, TallBannersTakeHalfThePaneAndScrollWithoutRaisingItsLeastHeight) {
  QWidget pane;
  auto* column = new QVBoxLayout(&pane);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* stack = new BannerStack(&pane);
  QLabel* first = banner(kSentence);
  QLabel* second = banner(kSentence);
  stack->add(first);
  stack->add(second);
  auto* body = new QScrollArea(&pane);
  body->setMinimumHeight(100);
  column->addWidget(stack);
  column->addWidget(body, 1);
  pane.resize(360, 600);
  pane.show();
  settle();

  ASSERT_TRUE(stack->isVisible());
  EXPECT_EQ(stack->height(), stack->banners_height()) << "short banners shown whole";
  EXPECT_EQ(stack->verticalScrollBar()->maximum(), 0);
  const int least = pane.minimumSizeHint().height();

  second->setText(kSentence.repeated(40));  // far taller than the pane
  settle();
  EXPECT_GT(stack->banners_height(), pane.height());
  EXPECT_LE(stack->height(), pane.height() / 2) << "at most half the pane";
  EXPECT_GE(stack->height(), pane.height() / 2 - 1) << "and that half where the body has room";
  EXPECT_GT(stack->verticalScrollBar()->maximum(), 0) << "the banners scroll inside the stack";
  EXPECT_EQ(pane.minimumSizeHint().height(), least) << "the least height never grows from banner text";
  EXPECT_GE(body->height(), 100);

  // A shorter pane: the stack's half follows it.
  pane.resize(360, 300);
  settle();
  EXPECT_LE(stack->height(), 150);

  first->hide();
  second->hide();
  settle();
  EXPECT_FALSE(stack->isVisible()) << "no banner, no stack";
  first->show();
  settle();
  EXPECT_TRUE(stack->isVisible());
}

}  // namespace banner_stack_test
}  // namespace veltrix::ui
