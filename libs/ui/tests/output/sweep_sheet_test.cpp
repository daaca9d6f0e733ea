// The mode sweep sheet offscreen in the main window on a fake line: the
// setup read from the unit's personalities (the past-512 warning, "(now)",
// the check picker on a line with and without DMX, the stepper), a whole
// sweep's running line polled from scripted progress, Stop asked of the
// line while its sweep call is still open, the results laid out from a
// scripted record, a failure shown in the setup, and a walk-by-eye sweep
// whose walk takes the sheet's place mode by mode up to "Finish Sweep".

#include "veltrix/ui/output/sweep_sheet.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include "runs_fixture.hpp"
#include "toolbox/marks_in_look.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/output/channel_walk_view.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui::runs_test {
namespace sweep_sheet_test {

using tasks::edit::Personalities;
using tasks::sweep::ColumnOutcome;
using tasks::sweep::SweepCheck;
using tasks::sweep::SweepColumn;
using tasks::sweep::SweepProgress;
using tasks::sweep::SweepRecord;

// Brings the sweep sheet up with its list of modes already answered, so a test starts at the
// setup. The model's calls stay open until a test answers or fails them, which lets it look at the
// sheet while a read or a sweep is under way.
class SweepSheetView : public RunsFixture {
 protected:
  // Opens the sweep of kUnit, found in personality 1 at `address`, with
  // personalities 1 (3 channels), 2 (4) and 3 (footprint unknown).
  void opened(std::uint16_t address = 17) {
    auto c = config(address, 3, 3);
    appmodel::TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, c)}});
    // Set before the sheet opens because the load and walk checks are offered on a line that can
    // send DMX. pick() goes through click(), which insists on a visible button, so picking either
    // check would fail without this.
    appmodel::TestAccess::set_can_send_dmx(model->output_model(), true);
    model->output_model().open_sweep(kUnit);
    settle();
    // A failed ASSERT in this helper returns from opened() alone and the calling test runs on, so
    // read the first failure reported and not the ones after it.
    ASSERT_TRUE(sheet<SweepSheet>());
    EXPECT_TRUE(sheet<SweepSheet>()->list_wait()->isVisible());
    EXPECT_FALSE(sheet<SweepSheet>()->sweep_button()->isEnabled()) << "personalities still being read";
    ASSERT_TRUE(asked("personalities"));
    // The leading 1 is the personality the unit is in now, the one marked "(now)" and gone back
    // to. Personality 3 has neither footprint nor name, so its toggle reads just "3", it gets no
    // channel count, and it cannot be judged against the end of the universe.
    answer_last("personalities", Personalities{1, {{1, 3, "Basic"}, {2, 4, "Extended"}, {3, std::nullopt, std::nullopt}}});
    ASSERT_TRUE(idle());
  }
  SweepSheet* sweep() const { return sheet<SweepSheet>(); }
  // Gathers the labels of one object name that would show with the sheet, so those on a page
  // hidden at the moment drop out. An empty list means the line is absent, and comparing whole
  // lists checks wording, order and number at once.
  QStringList texts(const char* name) const {
    QStringList out;
    for (QLabel* label : sweep()->findChildren<QLabel*>(name))
      if (label->isVisibleTo(sweep())) out << label->text();
    return out;
  }
  void pick(SweepCheck check) { click(sweep()->check_button(check)); }

  // Builds one mode's result in agreement with the list opened() answers: personality + 2 gives 3
  // channels for 1 and 4 for 2, and 3 stays unknown. Change the footprints in one place and the
  // other has to follow.
  static SweepColumn column(std::uint8_t personality, ColumnOutcome outcome) {
    SweepColumn c;
    c.personality = personality;
    c.outcome = outcome;
    // The number is wrapped in std::optional by hand because the two arms of the conditional need
    // a common type, and std::nullopt and an int have none.
    c.footprint = personality == 3 ? std::nullopt : std::optional<std::uint16_t>(personality + 2);
    // Any outcome but Checked reads "came out unchecked.", which is the remark the results are
    // expected to show for a mode that was not reached.
    c.sentence = said("Personality " + std::to_string(personality) + " came out " +
                      (outcome == ColumnOutcome::Checked ? "checked." : "unchecked."));
    return c;
  }
  // Answers the re-read of the unit after the sweep.
  void reread() { answer_reread(snapshot_with(kUnit, config(17, 3, 3))); }
};

TEST_F(SweepSheetView, SetupFromThePersonalitiesAndTheLine) {
  opened(510);
  EXPECT_EQ(sweep()->width(), 720);
  EXPECT_EQ(sweep()->findChild<QLabel*>("sheetHeading")->text(),
            "Sweep Modes of " + QString::fromStdString(model->output_model().sweep()->title));
  EXPECT_EQ(sweep()->findChild<QLabel*>("sheetUid")->text(), kUnit);
  EXPECT_EQ(texts("sweepIntro"), QStringList{"Each mode picked is set and read back, the unit is read there and the "
                                             "check run, and then it is put back in personality 1 at address 510."});
  QStringList toggles;
  // Title and tick go into one string, "1 Basic+" when picked and "1 Basic-" when not. The
  // parentheses are needed since ?: binds looser than +, and remove('&') works on the copy text()
  // returns, leaving the toggle's mnemonic alone.
  for (QCheckBox* toggle : sweep()->mode_toggles()) toggles << toggle->text().remove('&') + (toggle->isChecked() ? "+" : "-");
  EXPECT_EQ(toggles, (QStringList{"1 Basic+", "2 Extended+", "3+"})) << "every mode picked once read";
  EXPECT_EQ(texts("sweepModeFootprint"), (QStringList{"3 ch", "4 ch"}));
  EXPECT_EQ(texts("sweepModeNow"), QStringList{"(now)"});
  // From 510, personality 1's 3 channels end at 512 and still fit, while personality 2's 4 would
  // end at 513. Personality 3 has no known footprint, so the line names 2 alone.
  EXPECT_EQ(texts("sweepPastTheEndText"),
            QStringList{"At address 510, 2 would run past 512, so the sweep skips it and sends nothing."});
  EXPECT_TRUE(sweep()->sweep_button()->isEnabled());

  // Toggles write the picked set; none picked, or the model busy, and Sweep is off.
  for (QCheckBox* toggle : sweep()->mode_toggles()) click(toggle);
  // The toggles all began ticked, so one click on each empties the set.
  EXPECT_TRUE(model->output_model().sweep()->picked.empty());
  EXPECT_FALSE(sweep()->past_the_end()->isVisible()) << "an unpicked mode is never listed";
  EXPECT_FALSE(sweep()->sweep_button()->isEnabled());
  // Index 1 is personality 2, the mode that would pass 512 from address 510, so the set now holds
  // nothing but a mode the sweep would skip.
  click(sweep()->mode_toggles()[1]);
  EXPECT_EQ(model->output_model().sweep()->picked, (std::set<std::uint8_t>{2}));
  EXPECT_TRUE(sweep()->sweep_button()->isEnabled()) << "only modes past 512 picked: still allowed";
  // Busy is tried with a mode picked, so that a disabled Sweep button can be put down to the busy
  // model and not to an empty set.
  appmodel::TestAccess::set_busy(*model, true);
  settle();
  EXPECT_FALSE(sweep()->sweep_button()->isEnabled());
  appmodel::TestAccess::set_busy(*model, false);
  settle();

  // The checks: the stepper under load only, from 30 in steps of 5 within 5 to 600.
  EXPECT_FALSE(sweep()->hold_row()->isVisible());
  EXPECT_TRUE(texts("sweepCaveat").front().startsWith("A console patched to this unit"));
  pick(SweepCheck::Load);
  EXPECT_EQ(model->output_model().sweep()->check, SweepCheck::Load);
  EXPECT_TRUE(sweep()->hold_row()->isVisible());
  EXPECT_EQ(sweep()->hold_label()->text(), "Hold each mode for 30 s");
  // One step up takes the default 30 to 35.
  sweep()->hold()->stepUp();
  settle();
  EXPECT_EQ(model->output_model().sweep()->seconds, 35);
  EXPECT_EQ(sweep()->hold_label()->text(), "Hold each mode for 35 s");
  // A spin box clamps what setValue() is given to its range, so 1000 lands on 600 and 0 on 5. The
  // model is read straight after with no settle(), so the value has to reach it within the call.
  sweep()->hold()->setValue(1000);
  EXPECT_EQ(model->output_model().sweep()->seconds, 600);
  sweep()->hold()->setValue(0);
  EXPECT_EQ(model->output_model().sweep()->seconds, 5);
  EXPECT_TRUE(texts("sweepCaveat").front().startsWith("The unit goes bright and hot"));
  EXPECT_FALSE(sweep()->no_dmx_note()->isVisible());

  // DMX goes away while the load check is still the one picked. The two checks that drive output
  // have to leave the open sheet and the note has to appear, without the sheet being opened again.
  appmodel::TestAccess::set_can_send_dmx(model->output_model(), false);
  settle();
  EXPECT_TRUE(sweep()->check_button(SweepCheck::Snapshot)->isVisible());
  EXPECT_FALSE(sweep()->check_button(SweepCheck::Load)->isVisible());
  EXPECT_FALSE(sweep()->check_button(SweepCheck::Walk)->isVisible());
  EXPECT_TRUE(sweep()->no_dmx_note()->isVisible());

  key(nullptr, Qt::Key_Escape);
  EXPECT_FALSE(model->output_model().sweep()) << "Escape is Cancel in the setup";
  EXPECT_FALSE(view->sheets()->current());
}

// The sheet opens while the modes are read; once they are, the keyboard is
// on Sweep, so Return sweeps.
TEST_F(SweepSheetView, TheSetupHasTheKeyboardAsItOpens) {
  opened();
  // Sweep was disabled while the modes were being read, and a disabled widget cannot take the
  // focus, so the keyboard has to be handed to it after the list arrives.
  QWidget* keys = sweep()->focusWidget();
  // This has to stop the test on null, because the message of the next check dereferences the
  // widget.
  ASSERT_TRUE(keys) << "no control has the keyboard";
  EXPECT_EQ(keys, sweep()->sweep_button()) << keys->metaObject()->className() << " " << keys->objectName().toStdString();
  key(nullptr, Qt::Key_Return);
  EXPECT_TRUE(asked("sweep"));
}

TEST_F(SweepSheetView, AListThatCouldNotBeReadAndAFailedSweepShowInTheSetup) {
  // The opening steps are written out here because opened() answers the list of modes, and this
  // test needs that read to fail.
  appmodel::TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(17, 3, 3))}});
  model->output_model().open_sweep(kUnit);
  ASSERT_TRUE(asked("personalities"));
  fail_last("personalities", "PERSONALITY_DESCRIPTION was not answered");
  ASSERT_TRUE(idle());
  EXPECT_EQ(texts("sweepListProblem"), QStringList{"PERSONALITY_DESCRIPTION was not answered"});
  EXPECT_FALSE(sweep()->list_wait()->isVisible());
  EXPECT_FALSE(sweep()->sweep_button()->isEnabled());
  click(sweep()->cancel_button());
  EXPECT_FALSE(model->output_model().sweep());

  opened();
  click(sweep()->sweep_button());
  ASSERT_TRUE(asked("sweep"));
  // A failed sweep brings no record, so there are no results to show: the sheet goes back from the
  // running line to the setup and gives the reason there.
  fail_last("sweep", "The unit stopped answering.");
  ASSERT_TRUE(idle());
  EXPECT_TRUE(sweep()->setup()->isVisible());
  EXPECT_EQ(texts("sweepErrorText"), QStringList{"The unit stopped answering."});
  EXPECT_FALSE(model->error_message()) << "in the sheet, not the banner";
}

TEST_F(SweepSheetView, AWholeSweepRunsStopsAndShowsItsRecord) {
  opened();
  pick(SweepCheck::Load);
  // With no progress to report yet, the running line falls back to "Reading the unit…".
  line->sweeping = std::nullopt;
  key(nullptr, Qt::Key_Return);
  ASSERT_TRUE(asked("sweep"));
  EXPECT_TRUE(sweep()->running_view()->isVisible());
  EXPECT_FALSE(sweep()->setup()->isVisible());
  EXPECT_EQ(sweep()->progress_line()->text(), "Reading the unit…");
  // The fields are the personality, its place counted from 0, the number of modes, then seconds
  // driven and seconds to drive. Personality 2 at place 0 of 3 reads "Personality 2 (1 of 3)": the
  // number shown first is the mode's own, not its place.
  line->sweeping = SweepProgress{2, 0, 3, std::nullopt, std::nullopt};
  advance(std::chrono::milliseconds(400));
  EXPECT_EQ(sweep()->progress_line()->text(), "Personality 2 (1 of 3)");
  // 12.9 shows that seconds are cut and not rounded: the line says 12 s, where rounding would say
  // 13.
  line->sweeping = SweepProgress{2, 0, 3, 12.9, 30.0};
  advance(std::chrono::milliseconds(400));
  EXPECT_EQ(sweep()->progress_line()->text(), "Personality 2 (1 of 3): driven, 12 s of 30 s");

  click(sweep()->stop_button());
  EXPECT_EQ(count("cancel_sweep"), 1u) << "asked at once, past the open sweep call";
  EXPECT_TRUE(sweep()->running_view()->isVisible()) << "the record ends the sweep";

  // The record gives its three columns different fates, so that one set of results covers a check
  // that ran, one that could not start and a mode that was not reached.
  SweepRecord record;
  record.uid = uid_of(kUnit);
  record.check = SweepCheck::Load;
  record.restored = false;
  record.summary = said("Personality 2 differs from the others.");
  record.columns = {column(1, ColumnOutcome::Checked), column(2, ColumnOutcome::Checked),
                    column(3, ColumnOutcome::NotReached)};
  // A load that is present but empty reads "Nothing moved". That differs from column 2, which has
  // no load and a reason in check_failed, and so reads "Did not run".
  record.columns[0].load.emplace();
  // 5 disagrees with the column's footprint of 3, which brings up the "DEVICE_INFO says 5" note
  // under that column alone.
  record.columns[0].device_info_footprint = 5;
  record.columns[1].rollup = Severity::Warning;
  // The two lines are left blank because the Report cell gives their number, "2 above OK", and not
  // their words.
  record.columns[1].lines.resize(2);
  record.columns[1].check_failed = said("The load did not start in personality 2.");
  // The difference's own sentence becomes the bold lead and its line's sentence the text after it:
  // "<b>Only in 2:</b> Fan stalled".
  record.differences.emplace_back();
  record.differences.back().sentence = said("Only in 2");
  record.differences.back().line.emplace();
  record.differences.back().line->severity = Severity::Warning;
  record.differences.back().line->sentence = said("Fan stalled");
  record.notes = {said("Each mode started warmer than the last.")};
  record.problems = {said("The unit reads back at address 18.")};
  answer_last("sweep", record);

  EXPECT_TRUE(sweep()->results()->isVisible());
  EXPECT_EQ(texts("sweepSummary"), QStringList{"Personality 2 differs from the others."});
  // findChild() hands back a single match, so this relies on the dot for the unit's return being
  // the first one found in the results body.
  auto* restored = sweep()->findChild<QWidget*>("sweepResultsBody")->findChild<SeverityDot*>();
  restored->set_without_colour(true);
  EXPECT_EQ(restored->symbol(), severity_symbol(Severity::Error)) << "not put back: the error dot";
  QStringList channels, reports, loads;
  for (QWidget* cell : sweep()->findChildren<QWidget*>("sweepChannelsCell"))
    channels << cell->findChild<QLabel*>("sweepCellText")->text();
  for (QWidget* cell : sweep()->findChildren<QWidget*>("sweepReportCell"))
    reports << cell->findChild<QLabel*>("sweepCellText")->text();
  for (QWidget* cell : sweep()->findChildren<QWidget*>("sweepCheckCell"))
    loads << cell->findChild<QLabel*>("sweepCellText")->text();
  EXPECT_EQ(channels, (QStringList{"3", "4", "—"}));
  EXPECT_EQ(reports, (QStringList{"OK", "2 above OK", "Not reached"}));
  EXPECT_EQ(loads, (QStringList{"Nothing moved", "Did not run", "—"}));
  // The dash in the third cell means nothing read aloud, so its label carries a spoken name of its
  // own.
  EXPECT_EQ(sweep()->findChildren<QWidget*>("sweepChannelsCell")[2]->findChild<QLabel*>()->accessibleName(),
            "Not reported");
  EXPECT_EQ(texts("sweepDeviceInfo"), QStringList{"DEVICE_INFO says 5"});
  EXPECT_EQ(texts("sweepDifference"), QStringList{"<b>Only in 2:</b> Fan stalled"});
  EXPECT_TRUE(texts("sweepNothingDiffers").isEmpty());
  // Two sources feed the remarks: column 2's check_failed, and column 3's own sentence because it
  // was not reached. The sentence of column 1, which went well, stays out.
  EXPECT_EQ(texts("sweepRemark"),
            (QStringList{"The load did not start in personality 2.", "Personality 3 came out unchecked."}));
  EXPECT_EQ(texts("sweepNote"), QStringList{"Each mode started warmer than the last."});
  EXPECT_EQ(texts("sweepProblem"), QStringList{"The unit reads back at address 18."});

  // While the unit is read again the footer waits and Return does nothing.
  EXPECT_TRUE(model->output_model().sweep()->rereading);
  EXPECT_FALSE(sweep()->done_button()->isEnabled());
  EXPECT_FALSE(sweep()->repair_sheet_button()->isEnabled());
  key(nullptr, Qt::Key_Return);
  EXPECT_TRUE(model->output_model().sweep());
  reread();
  ASSERT_TRUE(idle());
  EXPECT_TRUE(sweep()->done_button()->isEnabled());
  key(nullptr, Qt::Key_Return);
  EXPECT_FALSE(model->output_model().sweep());
}

// Opened in the light look, then dark, then light again while it shows:
// the setup's past-the-end and failure lines, and the results' remarks and
// DEVICE_INFO note, keep their symbols and texts readable in the look
// taken on. They had kept the colours of the look the sheet opened in.
TEST_F(SweepSheetView, ItsCautionsFollowALookTakenOnWhileOpen) {
  // Created before the first take_on() and held to the end of the test, so its destructor runs
  // even when an ASSERT returns early.
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  // Address 510 brings up the past-512 line, and the sweep failed below adds the error line, so
  // both cautions stand in the setup together.
  opened(510);
  click(sweep()->sweep_button());
  ASSERT_TRUE(asked("sweep"));
  fail_last("sweep", "The unit stopped answering.");
  ASSERT_TRUE(idle());
  // The cautions are first shown to be there, since a search for unreadable texts would also come
  // back empty if they were missing.
  ASSERT_EQ(texts("sweepPastTheEndText").size(), 1);
  ASSERT_EQ(texts("sweepErrorText"), QStringList{"The unit stopped answering."});
  EXPECT_EQ(marks_in_look::unreadable_marks_and_texts_through(*sweep(), {true, false}), std::vector<std::string>{})
      << "the setup";

  click(sweep()->sweep_button());
  ASSERT_TRUE(asked("sweep"));
  SweepRecord record;
  record.uid = uid_of(kUnit);
  record.check = SweepCheck::Load;
  record.summary = said("Personality 2 differs from the others.");
  record.columns = {column(1, ColumnOutcome::Checked), column(2, ColumnOutcome::Checked),
                    column(3, ColumnOutcome::NotReached)};
  // This and the failed check on the next column produce the two kinds of line the results are
  // examined for, the DEVICE_INFO note and a remark.
  record.columns[0].device_info_footprint = 5;
  record.columns[1].check_failed = said("The load did not start in personality 2.");
  answer_last("sweep", record);
  ASSERT_TRUE(sweep()->results()->isVisible());
  ASSERT_EQ(texts("sweepDeviceInfo"), QStringList{"DEVICE_INFO says 5"});
  EXPECT_EQ(marks_in_look::unreadable_marks_and_texts_through(*sweep(), {true, false}), std::vector<std::string>{})
      << "the results";
  reread();
  ASSERT_TRUE(idle());
}

// The results' comparison keeps every row whole, the Report row with it, at
// the text size the results open at and when the size changes while they
// are open: its height follows its table, not the first look at it.
TEST_F(SweepSheetView, TheComparisonKeepsItsReportRowWholeAtEveryTextSizeAndChange) {
  // Writes the setting first and refreshes after it, so that the refresh finds the new scale, then
  // settles before anything is measured.
  const auto scaled = [&](double scale) {
    env.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    settle();
  };
  // What of the Report row is out of the comparison's sight or cut, one a line.
  const auto report_row_faults = [&] {
    QStringList faults;
    auto* area = sweep()->findChild<QScrollArea*>("sweepComparison");
    // Spelled out as std::string because a lambda's deduced return type must be the same at each
    // return, and the last one gives a std::string.
    if (!area) return std::string("no comparison");
    QWidget* viewport = area->viewport();
    std::vector<QWidget*> row;
    for (QLabel* label : area->widget()->findChildren<QLabel*>())
      if (label->text() == "Report") row.push_back(label);
    for (QWidget* cell : area->widget()->findChildren<QWidget*>("sweepReportCell")) row.push_back(cell);
    // Four parts are the row's title and one cell for each of the three columns. A wrong number is
    // noted and the parts found are still measured.
    if (row.size() != 4) faults << QStringLiteral("%1 parts of the Report row, not 4").arg(row.size());
    for (QWidget* part : row) {
      // The part's place is taken in the viewport's coordinates, so it counts where the scroll
      // area really shows it. QRect's bottom() is top + height - 1: in a viewport 100 high, a part
      // 20 high at 80 ends at 99 and fits, and one pixel more is a fault. Sideways overflow is not
      // counted.
      const QRect at(part->mapTo(viewport, QPoint(0, 0)), part->size());
      const QString name = part->objectName().isEmpty() ? QStringLiteral("the title") : part->objectName();
      if (!part->isVisible() || at.top() < 0 || at.bottom() >= viewport->height())
        faults << QStringLiteral("%1 at %2..%3 of a viewport %4 high").arg(name).arg(at.top()).arg(at.bottom()).arg(
                      viewport->height());
      QList<QLabel*> texts = part->findChildren<QLabel*>();
      // The row's title is itself a label, so it is added to its own list. For a part that is not
      // a label the cast gives null, which the loop below skips.
      texts << qobject_cast<QLabel*>(part);
      for (QLabel* text : texts)
        if (text && text->height() < text->fontMetrics().height())
          faults << QStringLiteral("\"%1\" %2 px high for its %3 px text")
                        .arg(text->text())
                        .arg(text->height())
                        .arg(text->fontMetrics().height());
    }
    return faults.join('\n').toStdString();
  };
  const double sizes[] = {1.0, 1.5, 2.0};
  // Calls add up over the whole test, so the sweep waited for is the first, second and third in
  // turn.
  int sweeps = 0;
  for (const double opening : sizes) {
    SCOPED_TRACE(opening);
    // The size is set before the sheet opens, so that the first layout is made at it.
    scaled(opening);
    opened();
    key(nullptr, Qt::Key_Return);
    ASSERT_TRUE(asked("sweep", ++sweeps));
    SweepRecord record;
    record.uid = uid_of(kUnit);
    record.summary = said("Every personality answers alike.");
    record.columns = {column(1, ColumnOutcome::Checked), column(2, ColumnOutcome::Checked),
                      column(3, ColumnOutcome::NotReached)};
    answer_last("sweep", record);
    // The re-read is answered inside the round because Escape leaves the results once it is done,
    // and the next round needs the sheet gone.
    reread();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(sweep()->results()->isVisible());
    EXPECT_EQ(report_row_faults(), "") << "opened at " << opening;
    // The changes run on from one another: opened at 1.5, the sheet goes to 1.0 and then to 2.0.
    // Over the three rounds the comparison has to shrink as well as grow.
    for (const double changed : sizes) {
      if (changed == opening) continue;
      scaled(changed);
      EXPECT_EQ(report_row_faults(), "") << "changed to " << changed << " while open";
    }
    key(nullptr, Qt::Key_Escape);
    ASSERT_FALSE(model->output_model().sweep());
  }
}

// A sweep whose line is let go while it runs (unplugged, disconnected) is
// left on its setup with the reason, and Escape leaves it, as it leaves the
// results once the unit is read again.
TEST_F(SweepSheetView, EscapeLeavesASweepWhoseLineWasLetGoAndItsResults) {
  opened();
  key(nullptr, Qt::Key_Return);
  ASSERT_TRUE(asked("sweep"));
  SweepRecord record;
  record.uid = uid_of(kUnit);
  // A record without columns is enough here, since the test is about leaving the results and not
  // about what they hold.
  answer_last("sweep", record);
  reread();
  ASSERT_TRUE(idle());
  ASSERT_TRUE(sweep()->results()->isVisible());
  key(nullptr, Qt::Key_Escape);
  EXPECT_FALSE(model->output_model().sweep()) << "Escape is Done on the results";

  opened();
  key(nullptr, Qt::Key_Return);
  ASSERT_TRUE(asked("sweep", 2));
  key(nullptr, Qt::Key_Escape);
  EXPECT_TRUE(model->output_model().sweep()) << "a running sweep is left by Stop";
  // The sweep call is still unanswered at this point, so it is the lost line, and not a result,
  // that takes the sheet back to its setup.
  model->connect_model().disconnect();
  settle();
  EXPECT_TRUE(sweep()->setup()->isVisible());
  key(nullptr, Qt::Key_Escape);
  EXPECT_FALSE(model->output_model().sweep());
  // The call left open since before the disconnect is answered after the sheet has gone, and the
  // model has to come to rest without bringing a sweep back.
  answer_last("sweep", SweepRecord{});
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().sweep()) << "the late record opens nothing";
}

TEST_F(SweepSheetView, AWalkByEyeSweepHandsEachModeToTheWalkUpToFinishSweep) {
  opened();
  click(sweep()->mode_toggles()[2]);  // modes 1 and 2
  pick(SweepCheck::Walk);
  click(sweep()->sweep_button());
  // A walk by eye is a chain of calls where the other checks make one "sweep" call:
  // mode_sweep_start, then mode_sweep_enter and a channel walk for each mode, and
  // mode_sweep_finish at the end. Each answer leads to the next request, so the answers must be
  // given in this order.
  ASSERT_TRUE(asked("mode_sweep_start"));
  EXPECT_TRUE(sweep()->running_view()->isVisible());
  EXPECT_FALSE(sweep()->stop_button()->isEnabled()) << "nothing to stop in a walk by eye";
  answer_last("mode_sweep_start", session::ModeSweepStart{});

  // Each walked mode: the walk takes the whole sheet, and gives it back between modes.
  const WalkChannel dimmer = walked(1, "Dimmer");
  // The number serves three ends: the personality, how many times a call has been made so far, and
  // the place in "1 of 2". They agree because modes 1 and 2 are the ones picked.
  for (std::uint8_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(asked("mode_sweep_enter", mode));
    session::ModeSweepStep step;
    step.column = column(mode, ColumnOutcome::Checked);
    step.plan = plan_of({dimmer});
    // The answer is an optional because an empty one also has a meaning: no mode is left to enter.
    answer_last("mode_sweep_enter", std::optional(step));
    ASSERT_TRUE(asked("channel_walk_show", mode));
    // Level 0 of the first and sole channel, so a single mark is enough to get through this mode's
    // walk.
    answer_last("channel_walk_show", view_of(dimmer, 0, 1, 1));
    ChannelWalkView* walk = sweep()->walk();
    ASSERT_TRUE(walk->isVisible());
    EXPECT_EQ(sweep()->focusWidget(), walk->next_level_button()) << "the keyboard comes in with the walk";
    EXPECT_FALSE(sweep()->findChild<QLabel*>("sheetHeading")->isVisible());
    EXPECT_FALSE(sweep()->setup()->isVisible());
    EXPECT_FALSE(sweep()->running_view()->isVisible());
    EXPECT_EQ(sweep()->width(), 760);
    EXPECT_EQ(walk->findChild<QLabel*>("walkSweepText")->text(),
              QStringLiteral("Mode sweep: personality %1, %2 of 2")
                  .arg(QString::fromStdString(model->output_model().sweep()->describe(mode)))
                  .arg(mode));
    EXPECT_TRUE(walk->footer_text()->text().startsWith("Next Mode ends output"));
    EXPECT_FALSE(walk->finish_button()->isVisible());
    EXPECT_TRUE(walk->end_sweep_button()->isVisible());
    EXPECT_EQ(walk->next_mode_button()->text().remove('&'), mode == 2 ? "Finish Sweep" : "Next Mode");
    EXPECT_EQ(walk->default_button(), walk->next_mode_button());

    click(walk->fail_button());
    ASSERT_TRUE(asked("channel_walk_mark", mode));
    finish_last("channel_walk_mark");
    // Return is sent to the channel list and not to the button, to show that it reaches the
    // default button from there.
    key(walk->channel_list(), Qt::Key_Return);
    ASSERT_TRUE(asked("channel_walk_finish", mode));
    // The walk's own record is left empty; what the results show comes from the record that
    // answers mode_sweep_finish.
    answer_last("channel_walk_finish", std::optional<tasks::walk::WalkRecord>());
    EXPECT_FALSE(walk->isVisible()) << "between modes";
    // Having no focus widget is allowed, but one inside the hidden walk is not, since keys would
    // then go to a control that cannot be seen.
    EXPECT_TRUE(!sweep()->focusWidget() || sweep()->focusWidget()->isVisibleTo(sweep()))
        << "the keyboard does not stay in the walk that went";
    EXPECT_TRUE(sweep()->running_view()->isVisible());
    EXPECT_FALSE(sweep()->stop_button()->isEnabled());
    EXPECT_EQ(sweep()->width(), 720);
  }
  // The model asks a third time though two modes were picked. The empty answer is what ends the
  // round of modes and leads on to mode_sweep_finish.
  ASSERT_TRUE(asked("mode_sweep_enter", 3));
  answer_last("mode_sweep_enter", std::optional<session::ModeSweepStep>());
  ASSERT_TRUE(asked("mode_sweep_finish"));
  SweepRecord record;
  record.uid = uid_of(kUnit);
  record.check = SweepCheck::Walk;
  record.restored = true;
  record.summary = said("Both modes failed channel 1.");
  record.columns = {column(1, ColumnOutcome::Checked), column(2, ColumnOutcome::Checked)};
  // Both columns get the same failed channel and the record lists no differences, so the results
  // say that nothing differs even though both modes failed.
  for (auto& c : record.columns) {
    c.walk.emplace();
    c.walk->channels = {{1, "Dimmer", {}, Verdict::Fail, std::nullopt, {}, {}}};
  }
  answer_last("mode_sweep_finish", std::optional(record));
  reread();
  ASSERT_TRUE(idle());
  EXPECT_TRUE(sweep()->results()->isVisible());
  QStringList walks;
  for (QWidget* cell : sweep()->findChildren<QWidget*>("sweepCheckCell"))
    walks << cell->findChild<QLabel*>("sweepCellText")->text();
  EXPECT_EQ(walks, (QStringList{"0 passed, 1 failed", "0 passed, 1 failed"}));
  EXPECT_EQ(texts("sweepNothingDiffers"), QStringList{"Nothing differs between the modes checked."});
  EXPECT_FALSE(model->output_model().channel_walk());
  EXPECT_EQ(view->sheets()->current_id(), "sweepSheet") << "the walk's own sheet stayed away";
}

}  // namespace sweep_sheet_test
}  // namespace veltrix::ui::runs_test
