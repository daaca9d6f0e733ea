// The line plan window through its steps on a fake line whose plan check is
// the engine's: reading, editing (footer, problems, Continue), confirming
// (changes, stacks, put-back), applying (progress, Stop), done (results, the
// failed send), and the window's own lifecycle.

#include "veltrix/ui/plan/line_plan_window.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <cmath>
#include <optional>

#include "plan/plan_fixture.hpp"
#include "toolbox/cut_cells.hpp"
#include "toolbox/marks_in_look.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/ui/plan/channel_map.hpp"
#include "veltrix/ui/plan/map_rules.hpp"
#include "veltrix/ui/plan/plan_grid.hpp"
#include "veltrix/ui/plan/plan_grid_row.hpp"
#include "veltrix/ui/plan/plan_lines.hpp"
#include "veltrix/ui/shell/window_registry.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace line_plan_window_test {

using appmodel::plan_test::unit;
using tasks::edit::plan::AppliedPlan;
using tasks::edit::plan::LineUnit;
using tasks::edit::plan::PlanOutcome;
using tasks::edit::plan::RowOutcome;
using tasks::edit::plan::RowResult;
using Phase = appmodel::LinePlanState::Phase;
using veltrix::testing::wait_until;

constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";

class LinePlanWindowTest : public appmodel::plan_test::PlanFixture {
 protected:
  void TearDown() override {
    delete window.data();
    PlanFixture::TearDown();
  }
  // Held within its screen's room as the program holds it when `fitted`.
  void show(bool fitted = false) {
    window = new LinePlanWindow(model->facts(), model->plan_model(), model->output_facts(), model->monitor_model());
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (fitted) keep_on_screen(window);
    window->resize(1100, 900);
    window->show();
  }
  // A on 1, B on 13, C on 25, read and in editing.
  void editing(bool fitted = false) {
    show(fitted);
    opened({unit(kA, 1, "Spot left"), unit(kB, 13), unit(kC, 25)});
  }
  void type(const char* uid, const std::string& text) {
    edit([&](appmodel::LinePlanState& p) { p.addresses[uid] = text; });
    model->plan_model().recheck_line_plan();
  }
  template <class W = QWidget>
  W* find(const char* name) const {
    return window->findChild<W*>(QString::fromLatin1(name));
  }
  QString text(const char* name) const { return find<QLabel>(name)->text(); }
  QString step() const { return find<QStackedWidget>("planSteps")->currentWidget()->objectName(); }
  static QStringList lines(LineList* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      for (auto* label : list->line(i)->findChildren<QLabel*>())
        if (!label->text().isEmpty()) out << label->text();
    return out;
  }
  static RowResult row(const char* uid, RowOutcome outcome, const std::string& said) {
    RowResult r;
    r.uid = rdm::Uid::parse(uid).value();
    r.outcome = outcome;
    r.sentence = text::Sentence("t", {}, said);
    return r;
  }
  bool key(int code) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(window.data(), &event);
    return event.isAccepted();
  }

  QPointer<LinePlanWindow> window;
};

TEST_F(LinePlanWindowTest, ShownWithoutAPlanItClosesAtOnce) {
  show();
  EXPECT_TRUE(wait_until([&] { return !window || !window->isVisible(); }));
}

TEST_F(LinePlanWindowTest, ReadingThenEditing) {
  appmodel::TestAccess::set_fixtures(*model, {appmodel::Fixture{kA, {}, {}}, appmodel::Fixture{kB, {}, {}}});
  show();
  model->plan_model().open_line_plan(std::nullopt);
  EXPECT_EQ(step(), "readingStep");
  EXPECT_EQ(text("planHeader"), "This line · units chosen: 0");
  EXPECT_EQ(window->windowTitle(), "Addresses and Modes");
  EXPECT_FALSE(find("planMaps")->isVisible());
  answer_last("plan_line", std::vector<LineUnit>{unit(kA, 1), unit(kB, 13)});
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(step(), "editingStep");
  EXPECT_EQ(text("planHeader"), "This line · units chosen: 2");
  EXPECT_TRUE(find("planMaps")->isVisible());
  EXPECT_TRUE(window->maps_side_by_side());
  EXPECT_EQ(text("editingFooter"), "No changes yet");
  EXPECT_FALSE(find<QPushButton>("continue")->isEnabled());
  EXPECT_EQ(window->current_map()->title(), "Current");
  EXPECT_EQ(window->proposed_map()->title(), "Proposed");
  EXPECT_TRUE(window->proposed_map()->canvas()->editable());
  EXPECT_FALSE(window->current_map()->canvas()->editable());
}

TEST_F(LinePlanWindowTest, TheFooterAndProblemsFollowTheCheck) {
  editing();
  type(kA, "10");  // over B
  EXPECT_EQ(text("editingFooter"), "Units changing: 1. Fix what is marked before continuing.");
  EXPECT_FALSE(find<QPushButton>("continue")->isEnabled());
  const QStringList problems = lines(find<LineList>("planProblems"));
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].startsWith("1. ")) << problems[0].toStdString();

  type(kA, "40");
  EXPECT_EQ(text("editingFooter"), "Units changing: 1. Nothing has been sent.");
  EXPECT_TRUE(find<QPushButton>("continue")->isEnabled());
  EXPECT_TRUE(lines(find<LineList>("planProblems")).isEmpty());
  EXPECT_FALSE(find("planProblems")->isVisible());
  EXPECT_FALSE(find("planProblemLine")->isVisible());

  edit([](appmodel::LinePlanState& p) { p.problem = "the check failed"; });
  EXPECT_TRUE(find("planProblemLine")->isVisible());
  EXPECT_EQ(text("planProblem"), "the check failed");
}

TEST_F(LinePlanWindowTest, ReturnAndEscapeReachTheButtonsOnlyWithNothingSelected) {
  editing();
  type(kA, "40");
  model->plan_model().select_plan_unit(std::string(kA), false);
  EXPECT_FALSE(key(Qt::Key_Return));
  EXPECT_FALSE(key(Qt::Key_Escape));
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Editing);
  model->plan_model().select_plan_unit(std::nullopt, false);
  key(Qt::Key_Return);
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Confirming);
  key(Qt::Key_Escape);
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Editing) << "Back";
  key(Qt::Key_Escape);
  EXPECT_FALSE(model->plan_model().line_plan()) << "Cancel";
}

TEST_F(LinePlanWindowTest, ConfirmingListsTheChangesAndStacks) {
  editing();
  type(kA, "40");
  type(kC, "13");  // stacked with B
  find<QPushButton>("continue")->click();
  EXPECT_EQ(step(), "confirmStep");
  EXPECT_EQ(text("confirmHeadline"), "Change 2 units?");
  EXPECT_EQ(find<QPushButton>("send")->text(), "Change 2 Units");
  EXPECT_TRUE(find<QPushButton>("send")->isEnabled());
  const QStringList changes = lines(find<LineList>("changeList"));
  EXPECT_TRUE(changes.contains("Spot left"));
  EXPECT_TRUE(changes.contains(kA)) << "the uid under the label";
  EXPECT_TRUE(changes.contains("<span style=\"white-space:pre\">Address 001–012  →  <b>040–051</b></span>"))
      << changes.join(" | ").toStdString();
  EXPECT_TRUE(find("confirmStacks")->isVisible());
  const QStringList stacks = lines(find<LineList>("confirmStacksList"));
  ASSERT_EQ(stacks.size(), 1);
  EXPECT_TRUE(stacks[0].startsWith("Rows 2–3. ")) << stacks[0].toStdString();
  EXPECT_FALSE(find("planBlockedLine")->isVisible());

  appmodel::TestAccess::set_sweep(model->output_model(), appmodel::SweepState{});
  EXPECT_TRUE(find("planBlockedLine")->isVisible());
  EXPECT_EQ(text("planBlocked"), "A mode sweep is open. Close it before sending the plan.");
  EXPECT_FALSE(find<QPushButton>("send")->isEnabled());
  appmodel::TestAccess::set_sweep(model->output_model(), std::nullopt);
  appmodel::TestAccess::set_busy(*model, true);
  EXPECT_FALSE(find("planBlockedLine")->isVisible()) << "busy: no reason shown";
  EXPECT_FALSE(find<QPushButton>("send")->isEnabled()) << "but nothing can be sent";
  appmodel::TestAccess::set_busy(*model, false);
  find<QPushButton>("confirmBack")->click();
  EXPECT_EQ(step(), "editingStep");
}

// The marks of the plan's lines (a stack's, a clash's) read in the look
// taken on while the window is open, as in the one it opened in.
TEST_F(LinePlanWindowTest, ItsMarksReadInEitherLookTakenOnWhileOpen) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  editing();
  type(kA, "40");
  type(kC, "13");  // stacked with B
  find<QPushButton>("continue")->click();
  ASSERT_EQ(lines(find<LineList>("confirmStacksList")).size(), 1);
  EXPECT_EQ(marks_in_look::unreadable_through(*window, {false, true, false}), std::vector<std::string>{});
}

// The grid's marks (a change's, a stack's) and its identify
// symbols, made in the light look and shown while the desktop goes dark and
// light again: each takes on the look (set once, they had kept the light's).
TEST_F(LinePlanWindowTest, TheGridsMarksFollowALookTakenOnWhileOpen) {
  using marks_in_look::InLook;
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  editing();
  type(kA, "40");  // a change
  type(kC, "13");  // stacked with B
  EXPECT_EQ(marks_in_look::out_of_looks(
                *window,
                {{InLook::Part::Symbol, QStringLiteral("arrow.right.circle.fill"), palette_role(QPalette::Highlight)},
                 {InLook::Part::Symbol, QStringLiteral("square.stack.3d.up.fill"), PaletteColour(secondary_text)},
                 {InLook::Part::Icon, QStringLiteral("identify"), PaletteColour(secondary_text)}},
                {false, true, false}),
            std::vector<std::string>{});
}

TEST_F(LinePlanWindowTest, SendingShowsProgressStopsAndEndsWithTheResults) {
  editing();
  type(kA, "40");
  type(kB, "60");
  find<QPushButton>("continue")->click();
  find<QPushButton>("send")->click();
  EXPECT_EQ(step(), "applyingStep");
  auto* bar = find<QProgressBar>("sendProgress");
  EXPECT_EQ(bar->maximum(), 2);
  EXPECT_EQ(bar->value(), 0);
  session::PlanProgress progress;
  progress.of = 2;
  progress.sending = rdm::Uid::parse(kB).value();
  progress.rows = {row(kA, RowOutcome::Done, "Row took")};
  line->plan = progress;
  env.clock->advance(std::chrono::milliseconds(150));
  ASSERT_TRUE(wait_until([&] { return model->plan_model().line_plan()->progress == progress; }));
  EXPECT_EQ(bar->value(), 1);
  EXPECT_EQ(text("sendingLine"), "Sending 2 of 2: 2. 7FF0:00000002");
  EXPECT_EQ(lines(find<LineList>("progressResults")), QStringList{"1. Row took"});

  find<QPushButton>("stop")->click();
  EXPECT_EQ(count("cancel_plan"), 1u);
  AppliedPlan applied;
  applied.outcome = PlanOutcome::Part;
  applied.sentence = text::Sentence("t", {}, "1 of 2 changed");
  applied.rows = {row(kA, RowOutcome::Done, "Row took"), row(kB, RowOutcome::NotReached, "Not reached")};
  line->put_back = tasks::edit::plan::Plan{{{unit(kA, 0).uid, 1, 1}}, true};
  answer_last("plan_apply", applied);
  ASSERT_TRUE(wait_until([&] { return count("plan_line") == 2u; }));
  answer_last("plan_line", std::vector<LineUnit>{unit(kA, 40, "Spot left"), unit(kB, 13), unit(kC, 25)});
  ASSERT_TRUE(wait_until([&] { return model->plan_model().line_plan()->phase == Phase::Done; }));
  EXPECT_EQ(step(), "doneStep");
  EXPECT_EQ(window->proposed_map()->title(), "Read back");
  EXPECT_FALSE(window->proposed_map()->canvas()->editable());
  EXPECT_EQ(lines(find<LineList>("appliedResults")), (QStringList{"1. Row took", "2. Not reached"}));
  EXPECT_EQ(find("appliedSummary")->findChild<QLabel*>("lineText")->text(), "1 of 2 changed");
  EXPECT_TRUE(find<QPushButton>("putBack")->isVisible());
  EXPECT_FALSE(find<QPushButton>("done")->isEnabled()) << "busy with the fresh snapshots";
  for (auto& asked : line->snapshots_asked) asked.fail(client::ClientError("no reply"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_TRUE(find<QPushButton>("done")->isEnabled());
  find<QPushButton>("stop")->click();
  EXPECT_EQ(count("cancel_plan"), 1u) << "Stop after the send does nothing";
  find<QPushButton>("done")->click();
  EXPECT_FALSE(model->plan_model().line_plan());
  EXPECT_TRUE(wait_until([&] { return !window; })) << "the window goes with the plan";
}

TEST_F(LinePlanWindowTest, AFailedSendLeavesTheRightHandMapEmpty) {
  editing();
  type(kA, "40");
  find<QPushButton>("continue")->click();
  find<QPushButton>("send")->click();
  last("plan_apply").fail(client::ClientError("the line went quiet"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(step(), "doneStep");
  EXPECT_TRUE(find("planUnfinished")->isVisible());
  EXPECT_FALSE(find("appliedResults")->isVisible());
  EXPECT_EQ(window->proposed_map()->title(), "Proposed");
  EXPECT_TRUE(window->proposed_map()->canvas()->units().empty());
  EXPECT_EQ(window->current_map()->canvas()->units().size(), 3u) << "the line where it was";
  EXPECT_FALSE(find<QPushButton>("putBack")->isVisible()) << "nothing to put back";
}

TEST_F(LinePlanWindowTest, ClosingDropsAPlanBeingEditedButNotOneBeingSent) {
  editing();
  model->plan_model().select_plan_unit(std::string(kA), false);
  PlanUndoStack(window->undo_stack()).add("Move Unit", [] { return true; });
  ASSERT_EQ(window->undo_stack().count(), 1);
  window->close();
  EXPECT_FALSE(model->plan_model().line_plan());
  EXPECT_EQ(window->undo_stack().count(), 0) << "the window's undo steps go with it";

  editing();
  type(kA, "40");
  find<QPushButton>("continue")->click();
  find<QPushButton>("send")->click();
  window->close();
  ASSERT_TRUE(model->plan_model().line_plan());
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Applying) << "the send goes on";
  show();
  EXPECT_EQ(step(), "applyingStep") << "opened again, it shows the send where it is";
}

TEST_F(LinePlanWindowTest, APutBackPlanConfirmsWithItsOwnWords) {
  tasks::edit::plan::Plan back{{{unit(kA, 0).uid, 10, 1}}, true};
  opened({unit(kA, 1), unit(kB, 13)}, back);
  show();
  EXPECT_EQ(step(), "confirmStep");
  EXPECT_EQ(window->windowTitle(), "Put Them Back");
  EXPECT_EQ(text("confirmHeadline"), "Put 1 unit back as it was before the first plan?");
  EXPECT_EQ(find<QPushButton>("send")->text(), "Put Them Back");
  EXPECT_EQ(find<QPushButton>("confirmBack")->text(), "Cancel");
  EXPECT_TRUE(find("confirmOverlaps")->isVisible());
  EXPECT_FALSE(find("confirmStacks")->isVisible());
  EXPECT_EQ(lines(find<LineList>("confirmOverlapsList")).size(), 1);
  find<QPushButton>("confirmBack")->click();
  EXPECT_FALSE(model->plan_model().line_plan());
}

// The window as the main window opens it: by the registry, at each request.
// Putting back from the done page closes the sent plan's window and asks
// for the put-back one in the same turn; the closed window's pending delete
// must not take the one the put-back plan shows in.
TEST_F(LinePlanWindowTest, PuttingBackFromTheDonePageShowsThePutBackPlan) {
  WindowRegistry registry;
  registry.set_content(QStringLiteral("line-plan"), [this] { return new LinePlanWindow(model->facts(), model->plan_model(), model->output_facts(), model->monitor_model()); });
  QObject::connect(&model.get()->plan_model(),
                   &appmodel::PlanModel::line_plan_window_request_changed, &registry,
                   [&registry] { registry.open(QStringLiteral("line-plan")); });
  const auto shown = [&registry]() -> QWidget* { return registry.window(QStringLiteral("line-plan")); };
  const auto step_of = [](QWidget* w) {
    return w->findChild<QStackedWidget*>(QStringLiteral("planSteps"))->currentWidget()->objectName();
  };
  const auto button_of = [](QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
  };

  opened({unit(kA, 1), unit(kB, 13)});
  QPointer<QWidget> sent = shown();
  ASSERT_TRUE(sent);
  type(kA, "40");
  button_of(sent, "continue")->click();
  button_of(sent, "send")->click();
  AppliedPlan applied;
  applied.outcome = PlanOutcome::All;
  applied.sentence = text::Sentence("t", {}, "1 changed");
  applied.rows = {row(kA, RowOutcome::Done, "Row took")};
  line->put_back = tasks::edit::plan::Plan{{{unit(kA, 0).uid, 1, 1}}, true};
  answer_last("plan_apply", applied);
  ASSERT_TRUE(wait_until([&] { return count("plan_line") == 2u; }));
  answer_last("plan_line", std::vector<LineUnit>{unit(kA, 40), unit(kB, 13)});
  ASSERT_TRUE(wait_until([&] {
    return model->plan_model().line_plan()->phase == Phase::Done && !line->snapshots_asked.empty();
  }));
  for (auto& asked : line->snapshots_asked) asked.fail(client::ClientError("no reply"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  ASSERT_TRUE(button_of(sent, "putBack")->isVisible());

  button_of(sent, "putBack")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(sent) << "the sent plan's window went";
  QPointer<QWidget> back = shown();
  ASSERT_TRUE(back) << "the put-back plan has a window";
  EXPECT_TRUE(back->isVisible());
  ASSERT_TRUE(model->plan_model().line_plan());
  EXPECT_TRUE(model->plan_model().line_plan()->putting_back);
  answer_last("plan_line", std::vector<LineUnit>{unit(kA, 40), unit(kB, 13)});
  ASSERT_TRUE(wait_until([&] {
    return model->plan_model().line_plan() &&
           model->plan_model().line_plan()->phase == Phase::Confirming;
  }));
  ASSERT_TRUE(back);
  EXPECT_EQ(step_of(back), "confirmStep");
  EXPECT_EQ(back->windowTitle(), "Put Them Back");
  EXPECT_EQ(button_of(back, "send")->text(), "Put Them Back");
}


// The x range of `widget` in `window`'s coordinates.
std::pair<int, int> span_in(const QWidget* widget, const QWidget* window) {
  const int left = widget->mapTo(window, QPoint(0, 0)).x();
  return {left, left + widget->width()};
}

// At the largest text size, in a laptop's room, the grid's titles stand over
// their columns, and the Mode column can be brought whole into view: every
// scroll area the rows sit in, scrolled as far right as it goes, shows it,
// and the titles follow the rows as they scroll.
TEST_F(LinePlanWindowTest, AtTheLargestTextSizeTheGridsTitlesStandOverItsColumnsAndModeIsReachable) {
  const QRect laptop(0, 32, 1366, 736);
  const ScreenRoomForTests room(laptop);
  env.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(model->facts());
  editing(true);
  ASSERT_EQ(step(), "editingStep");
  auto* grid = find<PlanGrid>("planGrid");
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows().size(), 3U);
  EXPECT_TRUE(wait_until([&] { return laptop.contains(window->frameGeometry()); }));

  QWidget* header = find("gridHeader");
  ASSERT_TRUE(header);
  const auto titles = header->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(titles.size(), 5);
  const auto cells = [](PlanGridRow* row) {
    return std::vector<QWidget*>{row->findChild<QWidget*>("rowNumber"),
                                 row->findChild<QWidget*>("unitName")->parentWidget(),
                                 row->findChild<QWidget*>("now"), row->findChild<QWidget*>("address"),
                                 row->findChild<QWidget*>("mode")};
  };
  const auto titles_over_columns = [&] {
    for (PlanGridRow* row : grid->rows()) {
      const auto columns = cells(row);
      for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(span_in(titles[i], window), span_in(columns[static_cast<std::size_t>(i)], window))
            << titles[i]->text().toStdString() << " over row " << row->uid();
    }
  };
  {
    SCOPED_TRACE("as it opens");
    titles_over_columns();
  }

  // Sideways as far as each scroll area around the rows goes.
  QWidget* mode = cells(grid->rows().front()).back();
  std::vector<QScrollArea*> scrolls;
  for (QWidget* up = mode->parentWidget(); up; up = up->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) scrolls.push_back(scroll);
  for (QScrollArea* scroll : scrolls) {
    QScrollBar* bar = scroll->horizontalScrollBar();
    if (bar->maximum() > 0) {
      EXPECT_TRUE(bar->isVisible() && scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
          << scroll->objectName().toStdString() << " scrolls sideways with no bar to scroll it";
    }
    bar->setValue(bar->maximum());
  }
  QCoreApplication::processEvents();
  for (QScrollArea* scroll : scrolls) {
    const QRect seen(scroll->viewport()->mapTo(window, QPoint(0, 0)), scroll->viewport()->size());
    const auto [left, right] = span_in(mode, window);
    EXPECT_GE(left, seen.left()) << scroll->objectName().toStdString();
    EXPECT_LE(right, seen.left() + seen.width()) << "Mode runs past " << scroll->objectName().toStdString();
  }
  EXPECT_LE(span_in(mode, window).second, window->width()) << "Mode runs past the window";
  {
    SCOPED_TRACE("scrolled right");
    titles_over_columns();
  }
}

// At the largest text size every column of the grid is whole with nothing
// scrolled sideways: on a laptop's screen the window takes the screen's
// width and the Unit, Now and Mode columns give way down to their texts; on
// a full-HD screen the window widens until every column has its full width.
// The columns had kept their full widths, wider than a laptop's screen, in
// a window that kept its default width: Mode stood past the window's edge.
TEST_F(LinePlanWindowTest, AtTheLargestTextSizeEveryColumnIsWholeWithNothingScrolled) {
  env.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(model->facts());
  struct Case {
    const char* what;
    QRect room;
    bool full_widths;
  };
  for (const Case& c : {Case{"a laptop", QRect(0, 32, 1366, 736), false},
                        Case{"full HD", QRect(0, 0, 1920, 1080), true}}) {
    SCOPED_TRACE(c.what);
    const ScreenRoomForTests room(c.room);
    show(true);
    opened({unit(kA, 1, "Wash stage right, truss 3"), unit(kB, 13), unit(kC, 25, "Spot left")});
    ASSERT_EQ(step(), "editingStep");
    ASSERT_TRUE(wait_until([&] { return c.room.contains(window->frameGeometry()); }));
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    auto* grid = find<PlanGrid>("planGrid");
    ASSERT_EQ(grid->rows().size(), 3U);
    EXPECT_EQ(grid->scroll()->horizontalScrollBar()->maximum(), 0) << "the rows scroll sideways";
    QWidget* seen = grid->scroll()->viewport();
    const int seen_right = seen->mapTo(window, QPoint(0, 0)).x() + seen->width();
    for (PlanGridRow* row : grid->rows()) {
      auto* names = row->findChild<QWidget*>("unitName")->parentWidget();
      auto* now = row->findChild<QWidget*>("now");
      auto* mode = row->findChild<QWidget*>("mode");
      EXPECT_LE(span_in(mode, window).second, std::min(seen_right, window->width()))
          << "Mode of row " << row->uid() << " runs past the rows' room";
      EXPECT_GE(names->width(), names->sizeHint().width()) << row->uid();
      EXPECT_GE(now->width(), now->sizeHint().width()) << row->uid();
      EXPECT_GE(mode->width(), std::min(mode->sizeHint().width(), 460)) << row->uid();
      if (c.full_widths) {
        EXPECT_EQ(names->width(), 440) << row->uid();
        EXPECT_EQ(now->width(), 340) << row->uid();
        EXPECT_EQ(mode->width(), 460) << row->uid();
      }
    }
    // The window's foot in view: on a low screen the rows gave up their height first.
    auto* whole = window->findChild<QScrollArea*>("windowScroll");
    const QRect shown(whole->viewport()->mapTo(window, QPoint(0, 0)), whole->viewport()->size());
    auto* go = find<QPushButton>("continue");
    EXPECT_TRUE(shown.contains(QRect(go->mapTo(window, QPoint(0, 0)), go->size())))
        << "Continue… lies outside what the window shows";
    window->close();
    ASSERT_TRUE(wait_until([&] { return !window; }));
  }
}

// The maps, their row labels and each row's identify symbol grow with the
// text: at 2.0 every cell is twice its size at 1.0, each row label stands
// beside its row of cells in digits as much larger, the blocks' numbers
// with them, and a click lands on the slot drawn under it. Where two maps
// no longer stand side by side they stand one above the other, unless the
// step would leave them too little height for that: on a laptop's screen
// at 1.75 and 2.0 the Proposed map had stood below the Current one in a box
// a third of the screen high, reached only by scrolling, while the grid's
// rows left 110 to 140 px empty; there the two stand side by side, drawn
// smaller, never below 7/10 of the text's pitch (at 1.0 beside a text of
// 26 px their numbers had been 9 px high). The maps' box takes the height
// the step leaves, at least a third of the screen's; the grid's rows and
// the step's buttons stand below it, in the window, nothing over another.
TEST_F(LinePlanWindowTest, TheMapsTheirRowLabelsAndTheIdentifySymbolsGrowWithTheText) {
  struct Case {
    const char* what;
    QRect screen;
    double scale;
    int points;  // the desktop's font; 0: the test's own
    int pitch;   // the grid's pitch drawn, in pixels; 0: the text's, within the window's width
    int side;    // the maps side by side: 1, stacked: 0, either: -1
    int identify;  // the identify symbol's side; 0: not checked
  };
  for (const Case& c : {Case{"a laptop", QRect(0, 32, 1366, 736), 1.0, 0, 13, 1, 16},
                        Case{"a laptop", QRect(0, 32, 1366, 736), 1.75, 0, 0, 1, 0},
                        Case{"a laptop", QRect(0, 32, 1366, 736), 2.0, 0, 0, 1, 32},
                        Case{"a 1280 x 800 laptop", QRect(0, 32, 1280, 768), 1.75, 0, 0, 1, 0},
                        Case{"full HD", QRect(0, 0, 1920, 1080), 2.0, 0, 0, -1, 32},
                        Case{"full HD at 16 pt", QRect(0, 0, 1920, 1080), 2.0, 16, 0, -1, 0},
                        Case{"1280 x 720 at 16 pt", QRect(0, 0, 1280, 720), 2.0, 16, 0, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.what << " at " << c.scale);
    const QRect laptop = c.screen;
    const ScreenRoomForTests room(laptop);
    std::optional<testing_cells::DesktopFont> desktop;
    if (c.points > 0) desktop.emplace(QFont(QStringLiteral("DejaVu Sans"), c.points));
    env.settings->set(appmodel::setting_keys::kTextScale, c.scale);
    TextSizeRoot root(model->facts());
    editing(true);
    ASSERT_EQ(step(), "editingStep");
    ASSERT_TRUE(wait_until([&] { return laptop.contains(window->frameGeometry()); }));
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    if (c.side >= 0) {
      EXPECT_EQ(window->maps_side_by_side(), c.side == 1);
    }
    const int text_pitch = static_cast<int>(std::lround(kMapPitch * text_ratio(c.scale)));
    for (ChannelMap* map : {window->current_map(), window->proposed_map()}) {
      SCOPED_TRACE(map->title().toStdString());
      MapCanvas* canvas = map->canvas();
      const int pitch = static_cast<int>(std::lround(canvas->zoom() * kMapPitch));
      if (c.pitch > 0) {
        EXPECT_EQ(pitch, c.pitch);
      } else {
        EXPECT_LE(pitch, text_pitch);
        EXPECT_GE(pitch * 10, text_pitch * 7) << "a map drawn much smaller than its text";
      }
      EXPECT_EQ(canvas->height(), (16 * pitch) - pitch / 13);
      EXPECT_GE(canvas->width(), 32 * pitch - pitch / 13);
      const auto labels = map->findChildren<QLabel*>("mapRowLabel");
      ASSERT_EQ(labels.size(), 16);
      for (int row = 0; row < 16; ++row) {
        QLabel* label = labels[row];
        EXPECT_EQ(label->font().pixelSize(), std::lround(9 * canvas->zoom()));
        EXPECT_LE(label->sizeHint().height(), label->height()) << "row label " << row << " is cut";
        const int label_middle =
            label->mapTo(map, QPoint(0, label->height() / 2)).y() - canvas->mapTo(map, QPoint(0, 0)).y();
        const double cell_middle = (row * kMapPitch + kMapCell / 2.0) * canvas->zoom();
        EXPECT_LE(std::abs(label_middle - cell_middle), pitch / 13.0 + 1)
            << "row label " << row;
      }
      const QRect seen = map->rect().translated(map->mapTo(window, QPoint(0, 0)));
      EXPECT_LE(seen.right(), window->width()) << "the map runs past the window";
    }
    // The pointer over a slot's drawn cell finds that slot: a unit's block
    // starts on slot 13 (row 1, column 13).
    MapCanvas* proposed = window->proposed_map()->canvas();
    const QPointF on_13 = cell_rect(13).center() * proposed->zoom();
    QMouseEvent move(QEvent::MouseMove, on_13, proposed->mapToGlobal(on_13), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(proposed, &move);
    ASSERT_TRUE(model->plan_model().line_plan()->hovered);
    EXPECT_EQ(*model->plan_model().line_plan()->hovered, kB);
    auto* whole = window->findChild<QScrollArea*>("windowScroll");
    EXPECT_EQ(whole->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
    // The maps' box, at least a third of the screen's height (or the maps'
    // own), takes what the step leaves; taller maps scroll within it, and
    // the grid's rows and the step's buttons stand whole below it.
    auto* maps = find<QScrollArea>("mapsScroll");
    const int maps_tall = maps->widget()->sizeHint().height();
    EXPECT_GE(maps->height(), std::min(maps_tall, (laptop.height() - 40) / 3)) << "the maps squeezed";
    if (maps_tall > maps->viewport()->height()) {
      EXPECT_GE(maps->verticalScrollBar()->maximum(), maps_tall - maps->viewport()->height() - 1)
          << "the maps cut, not scrolled";
    }
    if (c.side == 1) {
      EXPECT_GE(maps->viewport()->height(), maps_tall) << "maps side by side, yet scrolled";
      for (ChannelMap* map : {window->current_map(), window->proposed_map()}) {
        const QRect in_box(map->mapTo(maps->viewport(), QPoint(0, 0)), map->size());
        EXPECT_TRUE(maps->viewport()->rect().contains(in_box)) << map->title().toStdString() << " not whole in sight";
      }
    }
    const auto in_window = [&](const QWidget* part) { return QRect(part->mapTo(window, QPoint(0, 0)), part->size()); };
    const QRect box = in_window(maps);
    auto* grid = find<PlanGrid>("planGrid");
    EXPECT_GE(in_window(grid).top(), box.bottom() + 1) << "the grid over the maps";
    auto* rows = grid->scroll();
    EXPECT_GE(rows->height(), std::min(rows->sizeHint().height(), rows->minimumHeight() + 1)) << "the rows squeezed";
    auto* next = find<QPushButton>("continue");
    EXPECT_GE(in_window(next).top(), in_window(rows).bottom() + 1) << "Continue over the rows";
    EXPECT_TRUE(window->rect().contains(in_window(next))) << "Continue out of the window";
    EXPECT_EQ(whole->verticalScrollBar()->maximum(), 0) << "the window scrolls to its buttons";
    if (c.identify > 0) {
      for (PlanGridRow* row : find<PlanGrid>("planGrid")->rows())
        EXPECT_EQ(row->findChild<QToolButton*>("identify")->iconSize(), QSize(c.identify, c.identify)) << row->uid();
    }
    window->close();
    ASSERT_TRUE(wait_until([&] { return !window; }));
  }
}

}  // namespace line_plan_window_test
}  // namespace veltrix::ui

