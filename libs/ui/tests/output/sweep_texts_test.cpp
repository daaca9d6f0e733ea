// The mode sweep sheet's texts as tables: the running line with and without
// times, the past-512 warning and its pronoun, the cells of skipped, failed,
// unreached and checked columns with and without a check's result, the
// lines of "What differs" (escaped, never read as markup), when "Nothing
// differs" shows, and the remarks under the table.

#include "veltrix/ui/output/sweep_texts.hpp"

#include <gtest/gtest.h>

namespace veltrix::ui {
namespace sweep_texts_test {

using tasks::sweep::ColumnOutcome;
using tasks::sweep::SweepCheck;
using tasks::sweep::SweepColumn;
using tasks::sweep::SweepProgress;
using tasks::sweep::SweepRecord;
using text::Sentence;
using tasks::walk::Verdict;

// The expectations compare the third argument, the text. The other two arguments are fixed
// fillers, the same for each sentence built here.
Sentence said(const std::string& text) {
  return Sentence("test", {}, text);
}

// The sentence is set whatever the outcome, so a Checked column carries "Personality 2 was
// skipped." as well. The remarks test relies on this: two Checked columns hold that sentence, yet
// it is expected just once, from the Skipped one.
SweepColumn column(ColumnOutcome outcome) {
  SweepColumn c;
  c.personality = 2;
  c.outcome = outcome;
  c.sentence = said("Personality 2 was skipped.");
  return c;
}

TEST(SweepProgressLine, CountsFromOneAndDropsTheFractionOfTheTimes) {
  // The position is counted from zero and shown plus one, so 0 of 3 reads "1 of 3". The driven
  // part needs both times: with either one missing the line stops after the position. A time of
  // 0.0 counts as present and reads "0 s". Times are cut, not rounded, so 12.9 gives 12 and not
  // 13.
  const std::vector<std::pair<std::optional<SweepProgress>, QString>> cases = {
      {std::nullopt, "Reading the unit…"},
      {SweepProgress{2, 0, 3, std::nullopt, std::nullopt}, "Personality 2 (1 of 3)"},
      {SweepProgress{2, 0, 3, 12.9, std::nullopt}, "Personality 2 (1 of 3)"},
      {SweepProgress{2, 0, 3, std::nullopt, 30.0}, "Personality 2 (1 of 3)"},
      {SweepProgress{2, 0, 3, 12.9, 30.0}, "Personality 2 (1 of 3): driven, 12 s of 30 s"},
      {SweepProgress{14, 2, 3, 0.0, 600.0}, "Personality 14 (3 of 3): driven, 0 s of 600 s"},
  };
  for (const auto& [progress, line] : cases) EXPECT_EQ(sweep_progress_line(progress), line);
}

TEST(PastTheEndWarning, ListsTheModesAscendingWithTheirPronoun) {
  // The first number in the text is the address and those after it are the modes, so "At address
  // 1, 1, 2, 3" means address 1 with modes 1, 2 and 3. One mode takes "it", two or more take
  // "them", and an empty list gives an empty text, not a warning that names no mode.
  const std::vector<std::tuple<int, std::vector<std::uint8_t>, QString>> cases = {
      {510, {}, ""},
      {510, {4}, "At address 510, 4 would run past 512, so the sweep skips it and sends nothing."},
      {500, {3, 12}, "At address 500, 3, 12 would run past 512, so the sweep skips them and sends nothing."},
      {1, {1, 2, 3}, "At address 1, 1, 2, 3 would run past 512, so the sweep skips them and sends nothing."},
  };
  for (const auto& [address, modes, text] : cases) EXPECT_EQ(past_the_end_warning(address, modes), text);
}

TEST(SweepCells, EachOutcomeAndCheckResult) {
  // The columns below are copies of one another with one thing changed, so a row that fails in the
  // table points at that one thing. The order matters: a change made to a column before it is
  // copied would reach the copies too.
  SweepColumn checked = column(ColumnOutcome::Checked);
  SweepColumn warned = checked;
  warned.rollup = Severity::Warning;
  // The cell's number comes from how many lines there are and its severity from the rollup. Three
  // default lines with a Warning rollup therefore read "3 above OK" as a warning.
  warned.lines.resize(3);
  SweepColumn check_failed = checked;
  check_failed.check_failed = said("The load did not start.");
  SweepColumn loaded = checked;
  loaded.load.emplace();
  // Three movements with the first and last flagged must read "2 moved": the cell counts the
  // flags, not the entries.
  loaded.load->movements.resize(3);
  loaded.load->movements[0].moved = true;
  loaded.load->movements[2].moved = true;
  SweepColumn still = checked;
  // A load result in which nothing is flagged reads "Nothing moved". That differs from having no
  // load result, which reads "—" with "Not checked".
  still.load.emplace();
  still.load->movements.resize(2);
  SweepColumn walked = checked;
  walked.walk.emplace();
  // The last channel gets no verdict. It and the skipped one are left out of both counts, so four
  // channels read "2 passed, 0 failed".
  for (auto verdict : {std::optional(Verdict::Pass), std::optional(Verdict::Pass), std::optional(Verdict::Skip),
                       std::optional<Verdict>()}) {
    walked.walk->channels.emplace_back();
    walked.walk->channels.back().verdict = verdict;
  }
  SweepColumn failed_one = walked;
  // The last channel is the unmarked one, so marking it failed leaves the two passes as they were
  // and gives "2 passed, 1 failed", now with a Warning severity.
  failed_one.walk->channels.back().verdict = Verdict::Fail;

  // The function pointer lets the report, load and walk cells share one table. The member named
  // column hides the helper inside the struct alone, so the rows below can still call column().
  struct Case {
    const char* what;
    SweepCell (*cell)(const SweepColumn&);
    SweepColumn column;
    SweepCell shows;
  };
  // A column whose check failed has the outcome Checked and neither a load nor a walk result, just
  // like the plain checked one. The failure has to be looked at first, or its cells would read
  // "Not checked" in place of "Did not run".
  const std::vector<Case> cases = {
      {"report, checked", report_cell, checked, {"OK", CellTone::Plain, Severity::Ok, {}}},
      {"report, lines above OK", report_cell, warned, {"3 above OK", CellTone::Plain, Severity::Warning, {}}},
      {"report, skipped", report_cell, column(ColumnOutcome::Skipped), {"Skipped", CellTone::Secondary, {}, {}}},
      {"report, failed", report_cell, column(ColumnOutcome::Failed), {"Failed", CellTone::Fault, {}, {}}},
      {"report, not reached", report_cell, column(ColumnOutcome::NotReached),
       {"Not reached", CellTone::Secondary, {}, {}}},
      {"load, not checked", load_cell, checked, {"—", CellTone::Secondary, {}, "Not checked"}},
      {"load, check failed", load_cell, check_failed, {"Did not run", CellTone::Secondary, {}, {}}},
      {"load, two moved", load_cell, loaded, {"2 moved", CellTone::Plain, {}, {}}},
      {"load, nothing moved", load_cell, still, {"Nothing moved", CellTone::Plain, {}, {}}},
      {"walk, not checked", walk_cell, column(ColumnOutcome::Skipped), {"—", CellTone::Secondary, {}, "Not checked"}},
      {"walk, check failed", walk_cell, check_failed, {"Did not run", CellTone::Secondary, {}, {}}},
      {"walk, skip and unmarked count in neither", walk_cell, walked,
       {"2 passed, 0 failed", CellTone::Plain, Severity::Ok, {}}},
      {"walk, one failed", walk_cell, failed_one, {"2 passed, 1 failed", CellTone::Plain, Severity::Warning, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cell(c.column), c.shows) << c.what;
}

TEST(SweepCells, ChannelsWithoutAFootprintOrWithDeviceInfosOwn) {
  SweepColumn c = column(ColumnOutcome::Checked);
  EXPECT_EQ(channels_cell(c), (SweepCell{"—", CellTone::Plain, {}, "Not reported"}));
  EXPECT_FALSE(device_info_note(c));
  // The two footprints differ on purpose: the cell must show the column's own 16, and the 20 from
  // the device info may appear in the note alone.
  c.footprint = 16;
  c.device_info_footprint = 20;
  EXPECT_EQ(channels_cell(c), (SweepCell{"16", CellTone::Plain, {}, {}}));
  EXPECT_EQ(device_info_note(c), "DEVICE_INFO says 20");
}

TEST(SweepResults, DifferenceLinesAreEscapedWithTheDifferenceInBold) {
  // With no line attached, the difference's sentence stands by itself, not bold, as a Warning.
  // Once a line is attached, that line gives the severity, and the difference becomes a bold lead
  // with a colon before the line's sentence. The texts have to be escaped before the bold tags go
  // round them, or the tags would be escaped too. Asterisks stay as typed.
  tasks::sweep::SweepDifference difference;
  difference.sentence = said("Only in 2 <Ext>");
  EXPECT_EQ(difference_line(difference), (DifferenceLine{Severity::Warning, "Only in 2 &lt;Ext&gt;"}));
  difference.line.emplace();
  difference.line->severity = Severity::Error;
  difference.line->sentence = said("Fan **stalled** & hot");
  EXPECT_EQ(difference_line(difference),
            (DifferenceLine{Severity::Error, "<b>Only in 2 &lt;Ext&gt;:</b> Fan **stalled** &amp; hot"}));
}

TEST(SweepResults, WhatDiffersAndTheRemarksUnderTheTable) {
  // "Nothing differs" needs two checked columns, since one has nothing to be compared with. The
  // columns are added one by one to show which of them tips the answer.
  SweepRecord record;
  record.check = SweepCheck::Load;
  record.columns = {column(ColumnOutcome::Checked)};
  EXPECT_EQ(differs_shown(record), DiffersShown::Neither) << "one checked column";
  record.columns.push_back(column(ColumnOutcome::Skipped));
  EXPECT_EQ(differs_shown(record), DiffersShown::Neither) << "a skipped column is not checked";
  record.columns.push_back(column(ColumnOutcome::Checked));
  // The outcome stays Checked although the check on top of it failed, so this column counts as the
  // second one to compare. Its failure shows up as a remark, in column order after the skipped
  // column's sentence.
  record.columns.back().check_failed = said("The load did not start.");
  EXPECT_EQ(differs_shown(record), DiffersShown::Nothing);
  EXPECT_EQ(column_remarks(record), (QStringList{"Personality 2 was skipped.", "The load did not start."}));
  record.differences.emplace_back();
  EXPECT_EQ(differs_shown(record), DiffersShown::List);
}

}  // namespace sweep_texts_test
}  // namespace veltrix::ui
