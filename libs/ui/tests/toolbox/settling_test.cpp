// Every layout whose height follows its width settles in a scroll area:
// driven through the widths where its height changes, with the scroll bar's
// width taken and given back and the viewport just short of or just tall
// enough for it, it neither flips back and forth nor leaves a line unshown.

#include "settling.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <functional>

#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/wrapped_choice.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {
namespace settling_test {

// Fills a scroll area with each layout in kCases and drives it through sizes where the scroll bar
// is about to come or go. The test scans the content's heightForWidth for the widths where its
// height changes, then hands sizes around them to SettleCheck, which resizes the area and reports
// failures. SettleCheck filters the content's events, so the content must be set before the check
// is made.
const QString kText = QStringLiteral(
    "The unit answered the last three requests late and its lamp hours went back by 12; its fan "
    "reports a stall "
    "at every start, which a firmware update from the maker mends.");

QFont large() {
  return ScaledFont{TextStyle::Body}.font(2.0);
}

// `fill` gets a column already installed on a widget, so that widget takes ownership of what is
// added without a parent.
struct Case {
  const char* name;
  std::function<void(QVBoxLayout*)> fill;
};

const Case kCases[] = {
    {"wrapped label",
     [](QVBoxLayout* column) {
       auto* label = new WrappedLabel(kText);
       label->setFont(large());
       column->addWidget(label);
     }},
    {"label cut after three lines",
     [](QVBoxLayout* column) {
       auto* label = new ElidedLabel(kText);
       label->set_lines(3);
       label->setFont(large());
       column->addWidget(label);
     }},
    {"wrapped check box",
     [](QVBoxLayout* column) {
       auto* choice = new WrappedCheckBox(kText);
       choice->setFont(large());
       column->addWidget(choice);
     }},
    {"flowing buttons",
     [](QVBoxLayout* column) {
       auto* holder = new QWidget;
       auto* flow = new FlowRow(holder);
       for (const char* title : {"Read Again", "Take Snapshot", "Identify", "Monitor", "Load Test…",
                                 "Sweep Modes…", "Walk Channels…", "Send DMX…"}) {
         auto* button = new QPushButton(QString::fromLatin1(title));
         button->setFont(large());
         flow->add(button);
       }
       column->addWidget(holder);
     }},
};

class Settling : public ::testing::TestWithParam<Case> {};

TEST_P(Settling, ThroughTheWidthsWhereItsScrollBarComesAndGoes) {
  QScrollArea area;
  area.setWidgetResizable(true);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 10, 16, 10);
  GetParam().fill(column);
  column->addStretch(1);
  area.setWidget(content);
  SettleCheck check(area);
  const int bar = check.bar_width();
  const auto tall = [&](int width) { return content->heightForWidth(width); };
  // Otherwise heightForWidth answers -1 throughout and SettleCheck skips its test that every line
  // is shown.
  ASSERT_TRUE(content->hasHeightForWidth());
  // If a narrower content could be shorter, it might need the bar without one and fit once the bar
  // is there, with no stable answer.
  for (int width = 300; width <= 1600; ++width)
    ASSERT_LE(tall(width), tall(width - 1)) << "at " << width;

  std::vector<int> flips = flip_widths(300, 1600, tall);
  ASSERT_FALSE(flips.empty()) << "its height changes in the range";
  if (flips.size() > 4) flips.resize(4);
  area.resize(800, 600);
  area.show();
  // With a flip at 500 and a bar 15 wide, the widths are 484, 485, 499, 500, 514 and 515; at 515 a
  // bar leaves 500, at 514 it leaves 499, the taller layout. The heights are one short of the
  // content and exactly enough, first without the bar, then beside it.
  for (const int flip : flips)
    for (const int width : {flip - bar - 1, flip - bar, flip - 1, flip, flip + bar - 1, flip + bar})
      for (const int height :
           {tall(width) - 1, tall(width), tall(width - bar) - 1, tall(width - bar)})
        check.at(QSize(width, height));
}

// Test names take only letters, digits and underscores, and must differ: "wrapped label" becomes
// "wrapped_label".
INSTANTIATE_TEST_SUITE_P(Layouts, Settling, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

}  // namespace settling_test
}  // namespace veltrix::ui
