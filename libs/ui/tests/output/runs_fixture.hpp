#pragma once
// The main window offscreen on a model whose line is a fake the test
// answers, for the sweep and walk sheets: the sheet up now, clicks that
// insist on a shown and enabled button, keys sent to the active sheet, and
// a walk plan, view and record built from a few numbers.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <memory>

#include "output_view_fixture.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"

namespace veltrix::ui::runs_test {

using namespace appmodel::output_test;
using tasks::walk::Verdict;
using tasks::walk::WalkChannel;
using tasks::walk::WalkLevel;
using tasks::walk::WalkPlan;
using tasks::walk::WalkView;

inline text::Sentence said(const std::string& text) {
  return text::Sentence("test", {}, text);
}

// A walked channel with levels 0, 128, 255 (or the levels given).
inline WalkChannel walked(std::uint16_t number, std::optional<std::string> name,
                          std::vector<WalkLevel> steps = {{0, std::nullopt}, {128, std::nullopt}, {255, std::nullopt}}) {
  WalkChannel c;
  c.channel = number;
  c.name = std::move(name);
  c.rest = 0;
  c.steps = std::move(steps);
  return c;
}

inline WalkPlan plan_of(std::vector<WalkChannel> channels) {
  WalkPlan plan;
  plan.channels = std::move(channels);
  return plan;
}

// `channel` up at `step` of `count` walked channels, the unit held at `start`.
inline WalkView view_of(const WalkChannel& channel, std::size_t step, std::size_t position, std::size_t count,
                        std::optional<std::uint16_t> start = std::nullopt) {
  WalkView v;
  v.channel = channel;
  v.step = step;
  v.level = channel.steps.empty() ? WalkLevel{} : channel.steps[step];
  v.position = position;
  v.count = count;
  for (std::size_t i = 0; i <= step; ++i) v.shown.push_back(i);
  v.hold.start_address = start;
  return v;
}

class RunsFixture : public OutputViewFixture {
 protected:

  template <class Sheet>
  Sheet* sheet() const {
    return qobject_cast<Sheet*>(view->sheets()->current());
  }
  void click(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    button->click();
    settle();
  }
  // A key pressed in the sheet up now, as the technician would: the sheet
  // active, the key sent to `target` (its focus widget when null).
  void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QDialog* up = view->sheets()->current();
    ASSERT_TRUE(up);
    up->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(up));
    if (target) target->setFocus();
    QWidget* to = target ? target : up->focusWidget() ? up->focusWidget() : up;
    QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
    settle();
  }

};

}  // namespace veltrix::ui::runs_test
