// Banners stacked above a pane's body: short ones are shown whole; ones
// taller than the pane take half of it and scroll inside, and neither the
// pane's least height nor its window's grows with their text; the stack
// goes when its banners do. A banner whose buttons go under its text where
// it is narrow settles in the stack through the widths where the stack's
// scroll bar comes and goes.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/banner_row.hpp"
#include "veltrix/ui/toolbox/banner_stack.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "settling.hpp"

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

// A banner at the largest text size: a symbol, a headline and a detail, three buttons.
BannerRow* banner_with_buttons(QWidget* strip) {
  auto* row = new BannerRow(strip, 12);
  row->setContentsMargins(16, 10, 16, 10);
  auto* mark = new QLabel(QStringLiteral("*"));
  mark->setFixedSize(16, 16);
  row->set_mark(mark);
  auto* texts = new QVBoxLayout;
  auto* headline = new QLabel(QStringLiteral("DMX output is held on the line at the levels set for this unit."));
  auto* detail = new QLabel(kSentence + kSentence);
  for (QLabel* label : {headline, detail}) {
    label->setWordWrap(true);
    label->setFont(ScaledFont{TextStyle::Body}.font(2.0));
    texts->addWidget(label);
  }
  row->set_text(texts, headline);
  for (const char* title : {"Adjust…", "Release", "Dismiss"}) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setFont(ScaledFont{TextStyle::Body}.font(2.0));
    row->add_button(button);
  }
  return row;
}

TEST(BannerStack, SettlesThroughTheWidthsWhereItsScrollBarComesAndGoes) {
  QWidget pane;
  auto* column = new QVBoxLayout(&pane);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* stack = new BannerStack(&pane);
  auto* strip = new QWidget;
  BannerRow* row = banner_with_buttons(strip);
  stack->add(strip);
  column->addWidget(stack);
  column->addStretch(1);
  SettleCheck check(*stack);
  const int bar = check.bar_width();
  const auto tall = [&](int width) { return strip->heightForWidth(width); };
  const std::vector<int> flips = flip_widths(300, 2400, [&](int width) { return row->buttons_beside(width); });
  ASSERT_FALSE(flips.empty()) << "the buttons go under the text somewhere in the range";
  pane.resize(flips.front() + 200, 900);
  pane.show();
  settle();
  for (const int flip : flips) {
    for (const int width : {flip - bar - 1, flip - bar, flip - 1, flip, flip + 1, flip + bar - 1, flip + bar}) {
      // The pane gives the stack half its height: twice the heights where the bar just comes and goes.
      for (const int height : {tall(width) - 1, tall(width), tall(width - bar) - 1, tall(width - bar)})
        check.at(QSize(width, 2 * height + 1), &pane);
    }
  }
}

}  // namespace banner_stack_test
}  // namespace veltrix::ui
