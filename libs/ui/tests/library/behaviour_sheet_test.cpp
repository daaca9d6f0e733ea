// The behaviour check sheet offscreen in the main window on scripted
// states: the running check (a progress indicator, only "Done"), then the
// report: the verdict's words and colour (a skipped rule is no mark
// against the unit), details only under failed and skipped rules, the
// symbols of the notes on file, the filed row with its two buttons, and
// "Copy" putting the result on the clipboard as the model writes it.

#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/library/behaviour_sheet.hpp"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include "output/runs_fixture.hpp"
#include "toolbox/marks_in_look.hpp"
#include "toolbox/cut_cells.hpp"
#include "toolbox/large_desktops.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui::runs_test {
namespace behaviour_sheet_test {

using knowledge::quirks::Agreement;
using findings::behaviour::BehaviourCheck;
using findings::behaviour::BehaviourReport;
using knowledge::quirks::KnownBehaviour;
using knowledge::quirks::KnownCheck;
using findings::behaviour::Outcome;

BehaviourCheck rule(const std::string& id, Outcome outcome) {
  return {id, "§" + id, said("rule " + id), outcome, said("did " + id)};
}

BehaviourReport report_of(std::vector<BehaviourCheck> checks) {
  BehaviourReport r;
  r.uid = uid_of(kUnit);
  for (const auto& c : checks) {
    r.passed += c.outcome == Outcome::Passed;
    r.failed += c.outcome == Outcome::Failed;
    r.skipped += c.outcome == Outcome::Skipped;
  }
  r.checks = std::move(checks);
  r.summary = said("The unit broke what it broke.");
  return r;
}

class BehaviourSheetView : public RunsFixture {
 protected:
  BehaviourSheet* up() const { return sheet<BehaviourSheet>(); }
  void show(std::optional<BehaviourReport> report, KnownBehaviour known = {},
            std::optional<stores::captures::SavedBehaviour> saved = std::nullopt) {
    appmodel::TestAccess::set_behaviour(model->library_model(), appmodel::BehaviourState{
        kUnit, "Spot 1", std::move(report), std::move(saved), std::move(known), 1});
    settle();
  }
  QStringList texts(const char* name) const {
    QStringList out;
    for (const QLabel* label : up()->findChildren<QLabel*>(QString::fromLatin1(name)))
      if (label->isVisibleTo(up())) out << label->text();
    return out;
  }
  QStringList note_symbols() const {
    QStringList out;
    for (const QWidget* note : up()->findChildren<QWidget*>(QStringLiteral("behaviourNote")))
      if (const auto* image = note->findChild<SymbolImage*>()) out << image->symbol() + ":" + image->accessibleName();
    return out;
  }
};

TEST_F(BehaviourSheetView, RunningThenReportedWithVerdictDetailsAndNotes) {
  show(std::nullopt);
  ASSERT_TRUE(up());
  EXPECT_TRUE(up()->waiting()->isVisible());
  EXPECT_FALSE(up()->result()->isVisible());
  EXPECT_FALSE(up()->copy_button()->isVisible());
  EXPECT_FALSE(up()->verdict()->isVisible());
  EXPECT_TRUE(up()->done_button()->isVisible());

  KnownBehaviour known;
  known.summary = said("Its model is on file as failing one rule.");
  known.checks = {KnownCheck{"b", "fails-check", Agreement::Disagrees, said("model fails b"), "maker's notes"},
                  KnownCheck{"c", "fails-check", Agreement::Untested, said("model fails c"), "forum"},
                  KnownCheck{"c", "identify-inverted", Agreement::Agrees, said("identify inverted"), "bench"}};
  show(report_of({rule("a", Outcome::Passed), rule("b", Outcome::Failed), rule("c", Outcome::Skipped)}), known);
  EXPECT_FALSE(up()->waiting()->isVisible());
  EXPECT_EQ(up()->verdict()->text(), QStringLiteral("1 broken"));
  EXPECT_EQ(up()->verdict()->palette().color(QPalette::WindowText),
            severity_colour(SeverityColour::Fault, up()->palette()));
  EXPECT_EQ(texts("behaviourSummary"), QStringList{"The unit broke what it broke."});
  EXPECT_EQ(texts("behaviourKnownSummary"), QStringList{"Its model is on file as failing one rule."});
  EXPECT_EQ(texts("behaviourDetail"), (QStringList{"did b", "did c"}));
  EXPECT_EQ(note_symbols(), (QStringList{"questionmark.circle:This unit passed what its model is on file as failing",
                                         "books.vertical:On file for this model",
                                         "books.vertical:On file for this model"}));
  EXPECT_FALSE(up()->findChild<QWidget*>(QStringLiteral("behaviourFiled")));

  click(up()->copy_button());
  ASSERT_EQ(env.platform->copied.size(), 1);
  EXPECT_EQ(env.platform->copied.front().toStdString(),
            QString::fromUtf8("7FF0:00000002 — RDM behavior check\n\n"
                              "The unit broke what it broke.\nIts model is on file as failing one rule.\n\n"
                              "PASS §a  rule a\n"
                              "FAIL §b  rule b\n       did b\n       model fails b\n       source: maker's notes\n"
                              "--   §c  rule c\n       did c\n       model fails c\n       source: forum\n"
                              "       identify inverted\n       source: bench")
                .toStdString());
  click(up()->done_button());
  EXPECT_FALSE(model->library_model().behaviour());
}

// At the largest text size a rule's mark is drawn whole: a body line high
// and its box as wide as the symbol, also when the rules come in after the
// sheet showed (the box had stayed 16 wide and cut the symbol).
TEST_F(BehaviourSheetView, RuleMarksAreWholeAtTheLargestTextSize) {
  env.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  view->findChild<TextSizeRoot*>()->refresh();  // as the View menu's Bigger does
  show(std::nullopt);
  ASSERT_TRUE(up());
  show(report_of({rule("a", Outcome::Passed), rule("b", Outcome::Failed), rule("c", Outcome::Skipped)}));
  const int line = QFontMetrics(ScaledFont{TextStyle::Body}.font(2.0)).height();
  ASSERT_GT(line, 16);
  int marks = 0;
  for (QWidget* rule_row : up()->findChildren<QWidget*>(QStringLiteral("behaviourRule"))) {
    auto* mark = rule_row->findChild<SymbolImage*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(mark);
    ++marks;
    SCOPED_TRACE(mark->accessibleName().toStdString());

    EXPECT_EQ(mark->height(), line);
    EXPECT_GE(mark->width(), mark->pixmap().deviceIndependentSize().width());
    EXPECT_GE(mark->width(), 16);
  }
  EXPECT_EQ(marks, 3);
}

// Under a large desktop font on a laptop's screen every rule stands inside
// the sheet: a name longer than the sheet is wide wraps onto further lines,
// each line whole, and nothing runs past the rules' edge (the names had run
// off the sheet, cut with no "…").
TEST_F(BehaviourSheetView, AtALargeDesktopFontTheRulesWrapInsideTheSheet) {
  const ScreenRoomForTests laptop(QRect(0, 32, 1366, 736));
  auto* root = view->findChild<TextSizeRoot*>();
  ASSERT_TRUE(root);
  BehaviourCheck long_rule{"sp", "E1.20 10.4.1", said("SUPPORTED_PARAMETERS lists every parameter the fixture answers"),
                           Outcome::Failed, said("did sp")};
  for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops) {
    SCOPED_TRACE(desktop.name());
    const testing_cells::DesktopFont font(desktop.font());
    env.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
    root->refresh();
    show(report_of({long_rule, rule("a", Outcome::Passed)}));
    ASSERT_TRUE(up());
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    auto* rules = up()->findChild<QWidget*>(QStringLiteral("behaviourRule"))->parentWidget();
    QScrollArea* area = nullptr;
    for (QWidget* at = rules; at && !area; at = at->parentWidget()) area = qobject_cast<QScrollArea*>(at);
    ASSERT_TRUE(area);
    const int edge = area->viewport()->width();
    for (QWidget* row : up()->findChildren<QWidget*>(QStringLiteral("behaviourRule")))
      EXPECT_LE(row->mapTo(area->viewport(), QPoint(row->width(), 0)).x(), edge) << "a rule runs past the sheet";
    for (QLabel* label : rules->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(up())) continue;
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_LE(label->mapTo(area->viewport(), QPoint(label->width(), 0)).x(), edge) << "past the sheet's edge";
      if (label->wordWrap())
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "a line of it is cut off";
      else
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << "cut";
    }
    const auto names = texts("behaviourRuleName");
    EXPECT_TRUE(names.contains(QStringLiteral("SUPPORTED_PARAMETERS lists every parameter the fixture answers")));
    EXPECT_LE(up()->width(), 1366) << "the sheet within the screen";
  }
}

// A rule's name that fits its row stands on one line, its section at the
// row's end (the names had wrapped at a third of the sheet, the rest of the
// row empty); a longer one wraps within the row; and the rules stand as tall
// as they are, without a gap under them.
TEST_F(BehaviourSheetView, ARulesNameTakesItsRowsRoomBeforeItWraps) {
  const ScreenRoomForTests laptop(QRect(0, 32, 1366, 736));
  const std::string fitting = "Ignores a request whose checksum does not add up";
  const std::string longer = fitting + ", nor one whose length field says more than came, nor one cut short";
  show(std::nullopt);
  show(report_of({BehaviourCheck{"a", "E1.20 6.2.11", said(fitting), Outcome::Passed, said("did a")},
                  BehaviourCheck{"b", "E1.20 6.2.12", said(longer + ", " + longer), Outcome::Passed, said("did b")},
                  rule("c", Outcome::Passed), rule("d", Outcome::Passed), rule("e", Outcome::Passed)}));
  ASSERT_TRUE(up());
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  for (QWidget* row : up()->findChildren<QWidget*>(QStringLiteral("behaviourRule"))) {
    auto* name = row->findChild<QLabel*>(QStringLiteral("behaviourRuleName"));
    ASSERT_TRUE(name);
    SCOPED_TRACE(name->text().toStdString());
    const QFontMetrics metrics = name->fontMetrics();
    // Room left for the mark and the section.
    const bool fits = metrics.horizontalAdvance(name->text()) + 120 < row->width();
    ASSERT_EQ(fits, name->text() != QString::fromStdString(longer + ", " + longer)) << "the cases stand as meant";
    if (fits) {
      EXPECT_LT(name->height(), 2 * metrics.lineSpacing()) << "wrapped with room beside it, " << name->width()
                                                            << " px wide in a row of " << row->width();
    } else {
      EXPECT_GE(name->height(), 2 * metrics.lineSpacing());
      EXPECT_GT(name->width(), row->width() / 2) << "wraps before the row's room is taken";
    }
  }
  // Under their cap the rules stand as tall as they are, no gap under them.
  auto* rules = up()->findChild<QWidget*>(QStringLiteral("behaviourRule"))->parentWidget();
  auto* area = up()->findChild<QScrollArea*>(QStringLiteral("behaviourRules"));
  ASSERT_TRUE(area);
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(area->viewport()->height(), rules->heightForWidth(area->viewport()->width()));
}

// The rules stand as tall as they wrap at the width the sheet has now, not
// at the width it had as the report came: narrowed after it (as a sheet
// whose frame the window manager tells late), the sheet grows for them,
// whole, its own body not scrolling while the screen has room; past their
// cap the rules alone scroll.
TEST_F(BehaviourSheetView, TheRulesFollowTheSheetsWidthAfterTheReportCame) {
  const ScreenRoomForTests laptop(QRect(0, 32, 1366, 736));
  std::vector<BehaviourCheck> checks;
  for (const char* id : {"a", "b", "c", "d"})
    checks.push_back({id, std::string("E1.20 10.") + id,
                      said(std::string("rule ") + id + " with a name long enough to wrap once the sheet stands narrower"),
                      Outcome::Failed, said(std::string("did ") + id + ", and said so at some length, twice over")});
  struct Case {
    const char* what;
    int points;
  };
  for (const Case& c : {Case{"a little narrower", 440}, Case{"much narrower", 320}}) {
    SCOPED_TRACE(c.what);
    checks.push_back(rule(c.what, Outcome::Passed));  // a report of its own, filled anew
    show(report_of(checks));
    ASSERT_TRUE(up());
    up()->set_sheet_width(640);  // as wide as the sheet comes
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    show(report_of(checks));
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    up()->set_sheet_width(c.points);
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    auto* rules = up()->findChild<QWidget*>(QStringLiteral("behaviourRule"))->parentWidget();
    QScrollArea* area = nullptr;
    for (QWidget* at = rules; at && !area; at = at->parentWidget()) area = qobject_cast<QScrollArea*>(at);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "the rules scroll under their cap";
    auto* body = up()->findChild<QScrollArea*>(QStringLiteral("sheetScroll"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->verticalScrollBar()->maximum(), 0)
        << "the sheet scrolls for its last rows, " << up()->height() << " px tall in a room of 736";
  }
}

TEST_F(BehaviourSheetView, NoBrokenRuleFollowsTheRulesAndTheFiledFilesOpen) {
  const stores::captures::SavedBehaviour saved{"/captures/u/1-behaviour.json", "/captures/u/1-behaviour-wire.jsonl"};
  show(report_of({rule("a", Outcome::Passed), rule("c", Outcome::Skipped)}), {}, saved);
  ASSERT_TRUE(up());
  EXPECT_EQ(up()->verdict()->text(), QStringLiteral("follows the rules"));
  EXPECT_EQ(up()->verdict()->palette().color(QPalette::WindowText),
            severity_colour(SeverityColour::Pass, up()->palette()));
  EXPECT_TRUE(texts("behaviourKnownSummary").isEmpty());
  EXPECT_TRUE(note_symbols().isEmpty());
  ASSERT_TRUE(up()->reveal_button());
  EXPECT_EQ(up()->reveal_button()->text().remove('&'), QStringLiteral("Reveal in File Manager"));
  click(up()->reveal_button());
  EXPECT_EQ(env.platform->revealed,
            (std::vector<QString>{"/captures/u/1-behaviour.json", "/captures/u/1-behaviour-wire.jsonl"}));
  const int requests = model->wire_log_model().wire_log_window_request();
  click(up()->wire_log_button());
  EXPECT_EQ(model->wire_log_model().wire_log_window_request(), requests + 1);
}

// Opened in the light look, then dark, then light again while it shows:
// the verdict in the look's own colour, every rule's mark, the notes' and
// the filed row's symbols readable on the look's ground. They had kept the
// colours of the look the sheet opened in.
TEST_F(BehaviourSheetView, ItsVerdictAndMarksFollowALookTakenOnWhileOpen) {
  const marks_in_look::LookRestored restored;
  for (const bool broken : {true, false}) {
    SCOPED_TRACE(broken ? "one broken" : "follows the rules");
    marks_in_look::take_on(false);
    KnownBehaviour known;
    known.checks = {KnownCheck{"b", "fails-check", Agreement::Disagrees, said("model fails b"), "maker's notes"},
                    KnownCheck{"c", "fails-check", Agreement::Untested, said("model fails c"), "forum"}};
    const stores::captures::SavedBehaviour saved{"/captures/u/1-behaviour.json", "/captures/u/1-behaviour-wire.jsonl"};
    show(report_of({rule("a", Outcome::Passed), rule("b", broken ? Outcome::Failed : Outcome::Passed),
                    rule("c", Outcome::Skipped)}),
         known, saved);
    ASSERT_TRUE(up());
    const SeverityColour verdict = broken ? SeverityColour::Fault : SeverityColour::Pass;
    for (const bool dark : {true, false}) {
      SCOPED_TRACE(dark ? "dark" : "light");
      EXPECT_EQ(marks_in_look::unreadable_marks_and_texts_through(*up(), {dark}), std::vector<std::string>{});
      EXPECT_EQ(up()->verdict()->palette().color(QPalette::WindowText),
                severity_colour(verdict, marks_in_look::look(dark)));
    }
    click(up()->done_button());
    settle();
  }
}

}  // namespace behaviour_sheet_test
}  // namespace veltrix::ui::runs_test
