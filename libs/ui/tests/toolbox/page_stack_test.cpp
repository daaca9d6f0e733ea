// A stack of pages in a column: it asks for the size of the page it shows,
// never measures a page out of sight (a costly page of wrapped text behind
// it), and follows the next page when the page changes.

#include "veltrix/ui/toolbox/page_stack.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace veltrix::ui {
namespace page_stack_test {

// A page whose height follows its width, counting each time it is measured.
class CountedPage final : public QWidget {
 public:
  CountedPage(QSize least, QWidget* parent) : QWidget(parent), least_(least) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The policy and the override of hasHeightForWidth both say the height depends on the width,
    // so a layout gets the same answer from either.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  // Mutable because the size queries that raise it are const overrides.
  mutable int measured = 0;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    ++measured;
    // A width of zero or less is taken as 1, so the division holds. With a least height of 700, a
    // width of 1000 gives 700 + 100 = 800, and no width gives less than 700.
    return least_.height() + 100'000 / std::max(width, 1);
  }
  QSize sizeHint() const override {
    ++measured;
    return least_ + QSize(100, 100);
  }
  QSize minimumSizeHint() const override {
    ++measured;
    return least_;
  }

 private:
  QSize least_;
};

// The window owns the rest through Qt's parent links, so the raw pointers last as long as the
// Column and must not be deleted by hand.
struct Column {
  QWidget window;
  PageStack* stack;
  QLabel* shown;
  CountedPage* hidden;
};

void build(Column& column) {
  auto* layout = new QVBoxLayout(&column.window);
  column.stack = new PageStack(&column.window);
  column.shown = new QLabel(QStringLiteral("A short page of wrapped text that fits in the column."), column.stack);
  column.shown->setWordWrap(true);
  // Larger than the window is ever made in the test, so any share it had in the layout would show
  // in the sizes.
  column.hidden = new CountedPage(QSize(900, 700), column.stack);
  column.stack->addWidget(column.shown);
  column.stack->addWidget(column.hidden);
  column.stack->setCurrentWidget(column.shown);
  layout->addWidget(column.stack);
}

TEST(PageStack, APageOutOfSightIsNeverMeasuredNorHoldsTheColumn) {
  Column column;
  build(column);
  // Building may already have measured the page; only what showing, resizing and laying out ask
  // for counts from here.
  column.hidden->measured = 0;
  column.window.show();
  column.window.resize(400, 300);
  QApplication::processEvents();
  column.window.resize(320, 260);
  QApplication::processEvents();
  // Runs a pending layout now, so the checks don't depend on when a posted request is delivered.
  column.window.layout()->activate();
  EXPECT_EQ(column.hidden->measured, 0) << "neither its size, its least size nor its height at a width";
  EXPECT_TRUE(column.stack->hasHeightForWidth()) << "from the wrapped text shown";
  EXPECT_LT(column.window.minimumSizeHint().width(), 900) << "the page behind holds nothing";
  // The hidden page answers at least 700 at any width, so a smaller height can only come from the
  // label.
  EXPECT_LT(column.stack->heightForWidth(300), 700);
  EXPECT_EQ(column.stack->geometry().width(), column.shown->geometry().width());

  // The page shown next is measured, and the column follows it.
  column.stack->setCurrentWidget(column.hidden);
  QApplication::processEvents();
  column.window.layout()->activate();
  EXPECT_GT(column.hidden->measured, 0);
  // At least, not exactly, 900: the window's layout may add margins around the stack.
  EXPECT_GE(column.window.minimumSizeHint().width(), 900);
  EXPECT_EQ(column.stack->heightForWidth(1000), 700 + 100);
  // The least size of 900 by 700 plus 100 each way; the height at width 1000 is 800 too, so both
  // ways of asking agree.
  EXPECT_EQ(column.stack->sizeHint(), QSize(1000, 800)) << "its size, its height at that width";
}

TEST(PageStack, TellsItsPagesAndItsChanges) {
  PageStack stack;
  EXPECT_EQ(stack.currentWidget(), nullptr);
  // An empty stack answers a real zero size, not the invalid -1 by -1 of a default QSize.
  EXPECT_EQ(stack.sizeHint(), QSize(0, 0));
  auto* first = new QLabel(QStringLiteral("one"), &stack);
  auto* second = new QLabel(QStringLiteral("two"), &stack);
  QList<int> changes;
  // Connected before any page is added, so that the change to index 0 is heard.
  QObject::connect(&stack, &PageStack::currentChanged, [&](int index) { changes << index; });
  EXPECT_EQ(stack.addWidget(first), 0);
  EXPECT_EQ(stack.addWidget(second), 1);
  EXPECT_EQ(stack.currentWidget(), first) << "the first page added shows";
  stack.setCurrentWidget(second);
  // Page 1 already shows, so this must add no third entry to the changes.
  stack.setCurrentIndex(1);
  EXPECT_EQ(stack.currentIndex(), 1);
  EXPECT_EQ(stack.count(), 2);
  EXPECT_EQ(stack.widget(0), first);
  EXPECT_EQ(stack.indexOf(second), 1);
  EXPECT_EQ(changes, (QList<int>{0, 1})) << "once for each page that came to show";
  // The page showing is deleted without being taken out first; the stack has to drop it and fall
  // back to the one left.
  delete second;
  EXPECT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.currentWidget(), first);
}

}  // namespace page_stack_test
}  // namespace veltrix::ui
