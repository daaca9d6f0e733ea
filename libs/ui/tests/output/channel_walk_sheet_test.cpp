// The channel walk sheet offscreen in the main window on a fake line: from
// the landing through levels and marks to the filed summary, the pass held
// back once by its warning, the note keeping the Space typed into it while
// Space elsewhere brings up the next level, the shortcuts and buttons off
// while a call is in flight, the list asking only for another channel, and
// Escape and Ctrl+W on the running walk asking whether to finish it.

#include "veltrix/ui/output/channel_walk_sheet.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include "../toolbox/cut_cells.hpp"
#include "../toolbox/marks_in_look.hpp"
#include "../toolbox/question_keys.hpp"
#include "runs_fixture.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/ui/output/channel_walk_view.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/output/flow_levels.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui::runs_test {
namespace channel_walk_sheet_test {

using Mark = std::tuple<std::int64_t, Verdict, std::optional<std::string>>;

class ChannelWalkSheetView : public RunsFixture {
 protected:
  const WalkChannel dimmer = walked(1, "Dimmer");
  WalkChannel strobe = [] {
    WalkChannel c = walked(2, std::nullopt, {{40, "Slow"}});
    c.rest.reset();
    c.unlit = said("Channel 2 may give no light on its own.");
    return c;
  }();

  // Opens the walk of kUnit and answers its plan and first show.
  void opened() {
    model->output_model().walk_channels(kUnit);
    settle();
    ASSERT_TRUE(sheet<ChannelWalkSheet>());
    EXPECT_TRUE(walk()->landing()->isVisible()) << "the plan is being read";
    ASSERT_TRUE(asked("channel_walk_start"));
    WalkPlan plan = plan_of({dimmer, strobe, walked(3, "Unused", {})});
    plan.notes = {said("Levels come from the model file.")};
    answer_last("channel_walk_start", plan);
    ASSERT_TRUE(asked("channel_walk_show"));
    WalkView first = view_of(dimmer, 0, 1, 2, 100);
    first.unseen = said("128 and 255 were never shown.");
    answer_last("channel_walk_show", first);
  }
  ChannelWalkView* walk() const { return sheet<ChannelWalkSheet>()->view(); }
  QString text(const char* name) const { return walk()->findChild<QLabel*>(name)->text(); }
  bool shown(const char* name) const { return walk()->findChild<QWidget*>(name)->isVisible(); }
  Mark marked() { return last("channel_walk_mark").arguments<std::int64_t, Verdict, std::optional<std::string>>(); }
};

TEST_F(ChannelWalkSheetView, FromTheLandingThroughMarksToTheFiledSummary) {
  opened();
  EXPECT_EQ(sheet<ChannelWalkSheet>()->width(), 760);
  EXPECT_EQ(
      walk()->heading()->text(),
      "Walk Channels of " + QString::fromStdString(model->output_model().channel_walk()->title));
  EXPECT_FALSE(walk()->sweep_line()->isVisible());
  EXPECT_EQ(walk()->channel_list()->count(), 2) << "the channel without levels is not walked";
  EXPECT_EQ(walk()->channel_list()->size(), QSize(260, 340));
  EXPECT_EQ(walk()->channel_list()->currentRow(), 0);
  EXPECT_EQ(text("walkPlanNote"), "Levels come from the model file.");
  EXPECT_EQ(text("walkPosition"), "Channel 1 of 2");
  EXPECT_EQ(text("walkChannelName"), "Dimmer");
  EXPECT_EQ(text("walkLandingLine"), "Fixture channel 1 · DMX 100");
  EXPECT_EQ(walk()->levels()->buttons().size(), 3);
  EXPECT_EQ(text("walkRest"), "Every other channel at its starting level; this one goes back to 0 when you move on.");
  EXPECT_FALSE(shown("walkUnseenText")) << "no warning before a pass";
  EXPECT_TRUE(walk()->next_level_button()->isEnabled());
  EXPECT_TRUE(text("walkFooterText").startsWith("Each level stays up"));
  EXPECT_EQ(walk()->default_button(), walk()->finish_button());

  // A level picked on the strip.
  click(walk()->levels()->buttons()[2]);
  ASSERT_TRUE(asked("channel_walk_show", 2));
  EXPECT_EQ((last("channel_walk_show").arguments<std::int64_t, std::int64_t>()), (std::tuple<std::int64_t, std::int64_t>{1, 2}));
  WalkView top = view_of(dimmer, 2, 1, 2, 100);
  top.shown = {0, 2};
  top.unseen = said("128 was never shown.");
  answer_last("channel_walk_show", top);
  EXPECT_EQ(walk()->levels()->buttons()[2]->property("symbol").toString(), "lightbulb.fill");

  // Pass with a level unseen: the first press only warns.
  walk()->note()->setPlainText("  warm white  ");
  click(walk()->pass_button());
  EXPECT_EQ(count("channel_walk_mark"), 0u);
  EXPECT_EQ(walk()->pass_button()->text().remove('&'), "Pass Anyway");
  EXPECT_TRUE(shown("walkUnseenText"));
  EXPECT_EQ(text("walkUnseenText"), "128 was never shown.");
  click(walk()->pass_button());
  ASSERT_TRUE(asked("channel_walk_mark"));
  EXPECT_EQ(marked(), (Mark{1, Verdict::Pass, "warm white"}));
  for (QPushButton* b : {walk()->next_level_button(), walk()->skip_button(), walk()->fail_button(),
                         walk()->pass_button(), walk()->finish_button()})
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString() << " while the mark is in flight";
  EXPECT_TRUE(shown("walkFooter"));
  key(walk()->channel_list(), Qt::Key_F);
  EXPECT_EQ(count("channel_walk_mark"), 1u) << "a disabled button's shortcut does nothing";
  finish_last("channel_walk_mark");

  // The next channel without a verdict comes up at its first level.
  ASSERT_TRUE(asked("channel_walk_show", 3));
  EXPECT_EQ((last("channel_walk_show").arguments<std::int64_t, std::int64_t>()), (std::tuple<std::int64_t, std::int64_t>{2, 0}));
  answer_last("channel_walk_show", view_of(strobe, 0, 2, 2));
  EXPECT_EQ(walk()->note()->toPlainText(), "") << "the new channel's own (empty) note";
  EXPECT_EQ(text("walkChannelName"), "Channel 2");
  EXPECT_EQ(text("walkLandingLine"), "Fixture channel 2");
  EXPECT_EQ(text("walkRest"),
            "Every other channel at its starting level; this one has none, so it is not sent when you move on.");
  EXPECT_EQ(text("walkUnlitText"), "Channel 2 may give no light on its own.");
  EXPECT_EQ(text("walkMeaning"), "40 · Slow");
  EXPECT_FALSE(walk()->next_level_button()->isEnabled()) << "a single level";
  EXPECT_EQ(walk()->pass_button()->text().remove('&'), "Pass");
  const auto* first_mark = walk()->channel_list()->itemWidget(walk()->channel_list()->item(0))->findChild<QWidget*>(
      "walkVerdict");
  EXPECT_EQ(first_mark->property("symbol").toString(), "checkmark.circle.fill");

  key(walk()->channel_list(), Qt::Key_F);
  ASSERT_TRUE(asked("channel_walk_mark", 2));
  EXPECT_EQ(marked(), (Mark{2, Verdict::Fail, std::nullopt}));
  finish_last("channel_walk_mark");
  EXPECT_EQ(count("channel_walk_show"), 3u) << "every channel has a verdict: the channel stays up";
  EXPECT_TRUE(text("walkFooterText").startsWith("Every channel is checked."));

  key(walk()->channel_list(), Qt::Key_Return);
  ASSERT_TRUE(asked("channel_walk_finish"));
  tasks::walk::WalkRecord record;
  record.uid = uid_of(kUnit);
  record.channels.resize(2);
  record.channels[0] = {1, "Dimmer", {}, Verdict::Pass, "warm white", {}, {{128, std::nullopt}}};
  record.channels[1] = {2, std::nullopt, {}, Verdict::Fail, std::nullopt, {}, {}};
  record.problems = {said("The walk was not saved in full.")};
  answer_last("channel_walk_finish", std::optional(record));
  EXPECT_TRUE(walk()->summary_line()->isVisible());
  EXPECT_EQ(walk()->summary_line()->text(), "1 passed, 1 failed, 0 skipped, 0 not checked");
  QStringList names;
  for (QLabel* name : walk()->findChildren<QLabel*>("walkSummaryName")) names << name->text();
  EXPECT_EQ(names, (QStringList{"Dimmer", "Channel 2"}));
  EXPECT_EQ(walk()->findChildren<QLabel*>("walkSummaryNote").front()->text(), "warm white (128 never shown)");
  EXPECT_EQ(text("walkProblem"), "The walk was not saved in full.");
  EXPECT_FALSE(walk()->channel_list()->isVisible());

  // Filed, the sheet closes by the keys of every window: they press its Close.
  key(walk()->close_button(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(model->output_model().channel_walk());
  EXPECT_FALSE(view->sheets()->current());
}

// The help's symbol, the list's verdicts and the filed summary's read in
// the look taken on while the walk is open, as in the one it opened in.
TEST_F(ChannelWalkSheetView, ItsMarksReadInEitherLookTakenOnWhileOpen) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  opened();
  EXPECT_EQ(marks_in_look::unreadable_through(*walk(), {false, true, false}), std::vector<std::string>{})
      << "nothing checked yet";

  key(walk()->channel_list(), Qt::Key_F);
  ASSERT_TRUE(asked("channel_walk_mark"));
  finish_last("channel_walk_mark");
  ASSERT_TRUE(asked("channel_walk_show", 2));
  answer_last("channel_walk_show", view_of(strobe, 0, 2, 2));
  click(walk()->skip_button());
  ASSERT_TRUE(asked("channel_walk_mark", 2));
  finish_last("channel_walk_mark");
  EXPECT_EQ(marks_in_look::unreadable_through(*walk(), {true, false}), std::vector<std::string>{})
      << "failed and skipped";

  key(walk()->channel_list(), Qt::Key_Return);
  ASSERT_TRUE(asked("channel_walk_finish"));
  tasks::walk::WalkRecord record;
  record.uid = uid_of(kUnit);
  record.channels.resize(3);
  record.channels[0] = {1, "Dimmer", {}, Verdict::Pass, std::nullopt, {}, {}};
  record.channels[1] = {2, std::nullopt, {}, Verdict::Fail, std::nullopt, {}, {}};
  record.channels[2] = {3, std::nullopt, {}, Verdict::Skip, std::nullopt, {}, {}};
  answer_last("channel_walk_finish", std::optional(record));
  ASSERT_EQ(walk()->findChildren<QWidget*>("walkSummaryVerdict").size(), 3u);
  EXPECT_EQ(marks_in_look::unreadable_through(*walk(), {false, true, false}), std::vector<std::string>{})
      << "the summary";
}

TEST_F(ChannelWalkSheetView, SpaceTypedInTheNoteStaysThereAndElsewhereBringsTheNextLevel) {
  opened();
  key(walk()->note(), Qt::Key_A);
  key(walk()->note(), Qt::Key_Space);
  key(walk()->note(), Qt::Key_B);
  EXPECT_EQ(walk()->note()->toPlainText(), "a b");
  EXPECT_EQ(model->output_model().channel_walk()->note, "a b") << "written into the walk";
  EXPECT_EQ(count("channel_walk_show"), 1u);

  key(walk()->channel_list(), Qt::Key_Space);
  ASSERT_TRUE(asked("channel_walk_show", 2));
  EXPECT_EQ((last("channel_walk_show").arguments<std::int64_t, std::int64_t>()), (std::tuple<std::int64_t, std::int64_t>{1, 1}));
  answer_last("channel_walk_show", view_of(dimmer, 1, 1, 2, 100));
  EXPECT_EQ(walk()->note()->toPlainText(), "a b") << "another level of the same channel keeps the note";

  key(walk()->channel_list(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(count("channel_walk_mark"), 0u) << "Ctrl+S is the desktop's Save (a snapshot here), not Skip";
  key(walk()->note(), Qt::Key_S);
  EXPECT_EQ(count("channel_walk_mark"), 0u) << "in the note S types";
  key(walk()->channel_list(), Qt::Key_S);
  ASSERT_TRUE(asked("channel_walk_mark"));
  EXPECT_EQ(marked(), (Mark{1, Verdict::Skip, "a bs"}));
}

// The keyboard starts on Next Level, comes back from the note the sheet
// pushed it to while a mark was in flight, and lands on Pass for a channel
// of a single level.
TEST_F(ChannelWalkSheetView, TheKeyboardFollowsTheWalkToWhereItIsActedOnFirst) {
  opened();
  QWidget* shown_sheet = sheet<ChannelWalkSheet>();
  EXPECT_EQ(shown_sheet->focusWidget(), walk()->next_level_button());
  key(shown_sheet->focusWidget(), Qt::Key_Space);
  ASSERT_TRUE(asked("channel_walk_show", 2));
  answer_last("channel_walk_show", view_of(dimmer, 1, 1, 2, 100));
  EXPECT_EQ(shown_sheet->focusWidget(), walk()->next_level_button());

  key(shown_sheet->focusWidget(), Qt::Key_F);
  ASSERT_TRUE(asked("channel_walk_mark"));
  walk()->note()->setFocus();  // where the focus chain goes from a control turned off
  finish_last("channel_walk_mark");
  ASSERT_TRUE(asked("channel_walk_show", 3));
  answer_last("channel_walk_show", view_of(strobe, 0, 2, 2));
  EXPECT_FALSE(walk()->next_level_button()->isEnabled());
  EXPECT_EQ(shown_sheet->focusWidget(), walk()->pass_button());

  walk()->note()->setFocus();  // the technician types a note: the keyboard stays there
  key(walk()->note(), Qt::Key_A);
  EXPECT_EQ(shown_sheet->focusWidget(), walk()->note());
}

// With a 16-pt desktop font at 2.0 on a 1280 x 720 screen the sheet stands
// within the screen: its list and panel scroll between the heading and
// Finish, which stays in view; the list never scrolls sideways and every
// level button is whole (the sheet had stood 773 px high, "128" and "255" cut).
TEST_F(ChannelWalkSheetView, OnALowScreenAtALargeFontTheWalkScrollsWithFinishInView) {
  const QRect screen(0, 0, 1280, 720);
  const ScreenRoomForTests room(screen);
  const testing_cells::DesktopFont desktop(QFont(QStringLiteral("DejaVu Sans"), 16));
  env.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  view->findChild<TextSizeRoot*>()->refresh();
  opened();
  auto* walk_sheet = sheet<ChannelWalkSheet>();
  ASSERT_TRUE(testing::wait_until([&] { return screen.contains(walk_sheet->frameGeometry()); }))
      << walk_sheet->frameGeometry().height() << " px high";
  auto* scroll = walk()->findChild<QScrollArea*>(QStringLiteral("walkScroll"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->isAncestorOf(walk()->finish_button()));
  const QRect finish(walk()->finish_button()->mapTo(walk_sheet, QPoint(0, 0)), walk()->finish_button()->size());
  EXPECT_TRUE(walk_sheet->rect().contains(finish)) << "Finish out of view";
  EXPECT_EQ(walk()->channel_list()->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(walk()->channel_list()->width() * 5, scroll->viewport()->width() * 2 + 5) << "the list takes the panel's room";
  for (QPushButton* level : walk()->levels()->buttons())
    EXPECT_GE(level->width(), level->minimumSizeHint().width()) << level->text().toStdString();
  env.settings->set(appmodel::setting_keys::kTextScale, 1.0);
  view->findChild<TextSizeRoot*>()->refresh();
}

TEST_F(ChannelWalkSheetView, TheListAsksOnlyForAnotherChannelAndEscapeLeavesTheSheetUp) {
  opened();
  walk()->channel_list()->setCurrentRow(0);
  settle();
  EXPECT_EQ(count("channel_walk_show"), 1u) << "the channel already up is not brought up again";
  walk()->channel_list()->setCurrentRow(1);
  settle();
  ASSERT_TRUE(asked("channel_walk_show", 2));
  EXPECT_EQ((last("channel_walk_show").arguments<std::int64_t, std::int64_t>()), (std::tuple<std::int64_t, std::int64_t>{2, 0}));
  EXPECT_EQ(walk()->channel_list()->currentRow(), 0) << "the channel up until the new one comes";
  answer_last("channel_walk_show", view_of(strobe, 0, 2, 2));
  EXPECT_EQ(walk()->channel_list()->currentRow(), 1);

  // Escape and Ctrl+W ask whether to finish, as the footer's Finish does;
  // Cancel goes on walking, Finish files the walk.
  const auto question = [&]() -> QMessageBox* {
    for (QMessageBox* box : sheet<ChannelWalkSheet>()->findChildren<QMessageBox*>("walkFinishQuestion"))
      if (box->isVisible()) return box;
    return nullptr;
  };
  for (const QKeyCombination leave : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    SCOPED_TRACE(QKeySequence(leave).toString().toStdString());
    key(walk()->channel_list(), leave.key(), leave.keyboardModifiers());
    settle();
    ASSERT_TRUE(question() && question()->isVisible()) << "the running walk asks";
    sheet<ChannelWalkSheet>()->reject();  // the window's close while it asks
    settle();
    int open = 0;
    for (QMessageBox* box : sheet<ChannelWalkSheet>()->findChildren<QMessageBox*>()) open += box->isVisible();
    EXPECT_EQ(open, 1) << "asked once";
    key(question(), Qt::Key_Escape);  // Cancel
    settle();
    EXPECT_FALSE(question());
    EXPECT_TRUE(sheet<ChannelWalkSheet>()) << "Cancel leaves the walk up";
    EXPECT_TRUE(model->output_model().channel_walk());
    EXPECT_EQ(count("channel_walk_finish"), 0u);
  }
  // The question is used from the keyboard as every other box (Ctrl+W is its Cancel).
  key(walk()->channel_list(), Qt::Key_Escape);
  settle();
  ASSERT_TRUE(question());
  EXPECT_EQ(testing_questions::question_faults(question(), 1.0), "");
  settle();
  EXPECT_EQ(count("channel_walk_finish"), 0u);
  key(walk()->channel_list(), Qt::Key_Escape);
  settle();
  ASSERT_TRUE(question());
  click(question()->findChild<QPushButton*>("walkFinishQuestionFinish"));
  EXPECT_TRUE(asked("channel_walk_finish")) << "Finish files the walk";
}

}  // namespace channel_walk_sheet_test
}  // namespace veltrix::ui::runs_test
