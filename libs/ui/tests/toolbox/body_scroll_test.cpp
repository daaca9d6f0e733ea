// A window's scrolling body with wrapped text in it: whether it scrolls is
// decided at its whole width. Once it has scrolled (its text longer a
// moment), text that fits the whole width again shows whole, without the bar
// and at that width, rather than wrapping beside the bar to a line more than
// the room and scrolling on.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/body_scroll.hpp"

namespace veltrix::ui {
namespace body_scroll_test {

constexpr int kWidth = 300;

QString words(int count) {
  QStringList said;
  for (int i = 0; i < count; ++i) said << QStringLiteral("release%1").arg(i % 7);
  return said.join(QLatin1Char(' '));
}

struct Body {
  BodyScroll scroll{QStringLiteral("bodyScroll"), nullptr};
  QLabel* text = nullptr;
  Body() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    text = new QLabel(content);
    text->setWordWrap(true);
    column->addWidget(text);
    scroll.hold(content);
  }
  int height_at(int width, const QString& said) {
    text->setText(said);
    return scroll.widget()->heightForWidth(width);
  }
  bool scrolls() const { return scroll.verticalScrollBar()->isVisible(); }
};

TEST(BodyScroll, WrappedTextThatFitsItsWholeWidthShowsWholeAfterItScrolled) {
  Body body;
  const int bar = body.scroll.verticalScrollBar()->sizeHint().width();
  // A text a line taller beside the bar than at the whole width, and the
  // room its whole-width height.
  int count = 20;
  while (count < 400 && body.height_at(kWidth - bar, words(count)) <= body.height_at(kWidth, words(count))) ++count;
  ASSERT_LT(count, 400) << "no text wraps to a line more beside the bar";
  const QString fitting = words(count);
  const int room = body.height_at(kWidth, fitting);

  struct Step {
    const char* what;
    QString said;
    bool scrolls;
  };
  const Step steps[] = {
      {"fits from the start", fitting, false},
      {"taller than the room", words(count * 3), true},
      {"fits its whole width again", fitting, false},
      {"taller again", words(count * 3), true},
      {"a short text", words(3), false},
  };
  body.text->setText(QString());
  body.scroll.resize(kWidth, room);
  body.scroll.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&body.scroll));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    body.text->setText(step.said);
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(body.scrolls(), step.scrolls);
    if (!step.scrolls) {
      EXPECT_EQ(body.scroll.widget()->width(), kWidth);
      EXPECT_EQ(body.scroll.verticalScrollBar()->maximum(), 0);
    } else {
      EXPECT_GT(body.scroll.verticalScrollBar()->maximum(), 0);
    }
  }
}

}  // namespace body_scroll_test
}  // namespace veltrix::ui
