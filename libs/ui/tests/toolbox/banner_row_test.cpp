// A banner's row at the largest text size: in a wide pane its buttons sit
// beside the text, on the text's line; in a narrow one they go under the
// text, which then keeps the row's width instead of a tall narrow column;
// and the row is as tall as what it lays out, at either width. In a scroll
// area it settles at every width: its height never grows with its width, so
// the scroll bar its height brings cannot undo where its buttons went.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <functional>

#include "veltrix/ui/toolbox/banner_row.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/whole_height.hpp"
#include "settling.hpp"

namespace veltrix::ui {
namespace banner_row_test {

struct Banner {
  QWidget strip;
  BannerRow* row;
  QLabel* mark;
  QLabel* headline;
  QLabel* detail;
  std::vector<QPushButton*> buttons;
};

void make(Banner& b) {
  b.row = new BannerRow(&b.strip, 12);
  b.row->setContentsMargins(16, 10, 16, 10);
  b.mark = new QLabel(QStringLiteral("*"));
  b.mark->setFixedSize(16, 16);
  b.row->set_mark(b.mark);
  auto* texts = new QVBoxLayout;
  b.headline = new QLabel(QStringLiteral("This fixture describes 3 parameters the PID library doesn't know."));
  b.detail = new QLabel(QStringLiteral("MAC Aura, software 1.8.0: 3 new. Names, types and value labels from the "
                                       "fixture's own descriptions; no unit identity."));
  for (QLabel* label : {b.headline, b.detail}) {
    label->setWordWrap(true);
    label->setFont(ScaledFont{TextStyle::Body}.font(2.0));
    texts->addWidget(label);
  }
  b.row->set_text(texts, b.headline);
  for (const char* title : {"Export…", "Propose…", "Dismiss"}) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setFont(ScaledFont{TextStyle::Body}.font(2.0));
    b.row->add_button(button);
    b.buttons.push_back(button);
  }
  keep_whole_height(&b.strip);
}

QRect at(QWidget* part, QWidget* in) { return {part->mapTo(in, QPoint(0, 0)), part->size()}; }

TEST(BannerRow, ButtonsGoUnderTheTextWhereTheBannerIsNarrowForThem) {
  Banner b;
  make(b);
  const int headline = b.headline->fontMetrics().horizontalAdvance(b.headline->text());
  const int wide = headline + 900, narrow = 600;
  b.strip.resize(wide, 100);
  b.strip.show();
  for (const int width : {wide, narrow, wide}) {
    SCOPED_TRACE(width);
    b.strip.resize(width, b.strip.height());
    QApplication::processEvents();
    QApplication::processEvents();
    b.strip.resize(width, b.strip.minimumHeight());
    QApplication::processEvents();
    const bool beside = width == wide;
    EXPECT_EQ(b.row->buttons_beside(width), beside);
    const QRect text = at(b.headline, &b.strip).united(at(b.detail, &b.strip));
    EXPECT_GE(b.headline->height(), b.headline->heightForWidth(b.headline->width())) << "every line shown";
    EXPECT_GE(b.detail->height(), b.detail->heightForWidth(b.detail->width()));
    for (QPushButton* button : b.buttons) {
      const QRect place = at(button, &b.strip);
      EXPECT_TRUE(b.strip.rect().contains(place)) << button->text().toStdString();
      EXPECT_GE(place.width(), button->sizeHint().width());
      if (beside) {
        EXPECT_GT(place.left(), text.right()) << "beside the text";
        EXPECT_LT(place.top(), text.bottom());
      } else {
        EXPECT_GT(place.top(), text.bottom()) << "under the text";
        EXPECT_GE(place.left(), text.left());
      }
    }
    if (!beside) {
      EXPECT_EQ(b.headline->width(), width - 16 - 16 - 16 - 12) << "the text keeps the banner's width";
      EXPECT_EQ(at(b.buttons.front(), &b.strip).left(), text.left()) << "from where the text starts";
    }
    EXPECT_GE(b.strip.minimumHeight(), b.row->heightForWidth(width));
  }
}

TEST(BannerRow, SettlesInAScrollAreaThroughTheWidthsWhereItsScrollBarComesAndGoes) {
  QScrollArea area;  // before the banner: the banner goes first
  area.setWidgetResizable(true);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Banner b;
  make(b);
  area.setWidget(&b.strip);
  SettleCheck check(area);
  const int bar = check.bar_width();
  const auto tall = [&](int width) { return b.strip.heightForWidth(width); };

  // Never taller for more width: what the scroll bar takes can only make it taller, never flip it back.
  for (int width = 300; width <= 2400; ++width) {
    ASSERT_LE(tall(width), tall(width - 1)) << "at " << width << " (buttons beside: " << b.row->buttons_beside(width)
                                            << ", at one less: " << b.row->buttons_beside(width - 1) << ")";
  }

  const std::vector<int> flips = flip_widths(300, 2400, [&](int width) { return b.row->buttons_beside(width); });
  ASSERT_FALSE(flips.empty()) << "the buttons go under the text somewhere in the range";
  area.resize(flips.front() + 200, 600);
  area.show();
  for (const int flip : flips) {
    // The viewport's widths on either side of the flip, with and without the bar's width taken,
    // each at the heights where the bar just comes and just goes.
    for (const int width : {flip - bar - 1, flip - bar, flip - 1, flip, flip + 1, flip + bar - 1, flip + bar}) {
      for (const int height : {tall(width) - 1, tall(width), tall(width - bar) - 1, tall(width - bar)})
        check.at(QSize(width, height));
    }
  }
}

TEST(BannerRow, MeasuresItsLeadingLineOnceUntilItsTextFontOrMarginsChange) {
  Banner b;
  make(b);
  const auto choices = [&] {
    std::vector<bool> beside;
    for (int width = 300; width <= 2400; width += 7) beside.push_back(b.row->buttons_beside(width));
    return beside;
  };
  const std::vector<bool> first = choices();
  EXPECT_EQ(b.row->lead_measures(), 1) << "one measure for every width asked";
  EXPECT_EQ(choices(), first);
  EXPECT_EQ(b.row->lead_measures(), 1);

  // Each change is measured again, once, and the choices follow it: a longer
  // line, a larger font or wider margins keep the buttons under it at widths
  // where they were beside it.
  struct Change {
    const char* what;
    std::function<void(QLabel&)> make;
  };
  const Change changes[] = {
      {"text", [](QLabel& l) { l.setText(l.text() + QStringLiteral(" It was read from the unit itself.")); }},
      {"font", [](QLabel& l) { l.setFont(ScaledFont{TextStyle::Title}.font(2.0)); }},
      {"margins", [](QLabel& l) { l.setContentsMargins(200, 0, 200, 0); }},
      {"margin", [](QLabel& l) { l.setMargin(150); }},
  };
  int measures = 1;
  std::vector<bool> before = first;
  for (const Change& change : changes) {
    change.make(*b.headline);
    const std::vector<bool> now = choices();
    EXPECT_EQ(b.row->lead_measures(), ++measures) << change.what;
    EXPECT_LT(std::count(now.begin(), now.end(), true), std::count(before.begin(), before.end(), true))
        << change.what;
    before = now;
  }
}

// A layout pass asks the row its height at a width many times (its size
// hint, the height for the width, the geometry, each parent's pass): the row
// asks its text once per width until an item changes, and then answers as a
// row made anew with the change.
TEST(BannerRow, AsksItsTextsHeightOncePerWidthUntilAnItemChanges) {
  Banner b;
  make(b);
  b.strip.resize(900, 300);
  b.strip.show();
  QApplication::processEvents();
  const int wide = b.headline->fontMetrics().horizontalAdvance(b.headline->text()) + 900;
  const auto ask = [&] {
    std::vector<int> heights;
    for (const int width : {600, wide, 600, wide}) {
      heights.push_back(b.row->heightForWidth(width));
      b.row->buttons_beside(width);
    }
    b.row->sizeHint();
    return heights;
  };
  ask();
  const int measures = b.row->text_measures();
  const std::vector<int> heights = ask();
  EXPECT_EQ(b.row->text_measures(), measures) << "every width remembered";
  EXPECT_GT(heights[0], heights[1]) << "the buttons under the text at 600, beside it when wide";

  struct Change {
    const char* what;
    std::function<void(Banner&)> make;
  };
  const Change changes[] = {
      {"text", [](Banner& r) { r.detail->setText(r.detail->text() + QStringLiteral(" ") + r.detail->text()); }},
      {"font", [](Banner& r) { r.detail->setFont(ScaledFont{TextStyle::Title}.font(2.0)); }},
      {"a button hidden", [](Banner& r) { r.buttons.back()->hide(); }},
      {"margins", [](Banner& r) { r.row->setContentsMargins(60, 30, 60, 30); }},
  };
  Banner fresh;
  make(fresh);
  fresh.strip.resize(900, 300);
  fresh.strip.show();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make(b);
    change.make(fresh);
    const int before = b.row->text_measures();
    const std::vector<int> now = ask();
    EXPECT_GT(b.row->text_measures(), before) << "measured again";
    std::vector<int> made_anew;
    for (const int width : {600, wide, 600, wide}) made_anew.push_back(fresh.row->heightForWidth(width));
    EXPECT_EQ(now, made_anew);
    fresh.row->invalidate();
  }
}

}  // namespace banner_row_test
}  // namespace veltrix::ui
