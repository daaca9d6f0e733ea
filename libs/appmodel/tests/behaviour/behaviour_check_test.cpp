// The behaviour check sheet on a fake line: the sheet opens at once and
// fills in when the check answers, an answer for an earlier opening never
// lands in a later one, a failed check closes the sheet with the banner,
// and the copied report's exact text.

#include <gtest/gtest.h>

#include "pids/fake_bench.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace behaviour_check_test {

using findings::behaviour::BehaviourCheck;
using findings::behaviour::BehaviourReport;
using knowledge::quirks::KnownBehaviour;
using knowledge::quirks::KnownCheck;
using findings::behaviour::Outcome;
using text::Sentence;

const std::string kA = "7FF0:00000001";
const std::string kB = "7FF0:00000002";

// Wraps plain text as a Sentence with an empty first argument and no parameters, so that text()
// gives the same words back.
Sentence said(const std::string& text) { return Sentence("", {}, text); }

// Builds a finished run with a report, saved files and known behaviour all filled, so a test can
// see whether each part reaches the sheet. The uid has to parse, since the result is dereferenced
// unchecked.
session::BehaviourRun run_of(const std::string& uid, const std::string& summary) {
  session::BehaviourRun run;
  run.report.uid = *rdm::Uid::parse(uid);
  run.report.summary = said(summary);
  run.saved = stores::captures::SavedBehaviour{"/tmp/report.json", "/tmp/wire.pcap"};
  run.known.model = "Spot";
  return run;
}

// Two checks are left pending at once and answered in the order they were asked. The first answer
// arrives while the sheet for the other unit is open and has to be dropped whole; the second then
// fills that sheet.
TEST(BehaviourCheck, AnAnswerLandsOnlyInTheOpeningItWasAskedFor) {
  FakeBench bench;
  AppModel& model = *bench.model;
  bench.list({kA, kB});

  model.library_model().show_behaviour(kA);
  ASSERT_TRUE(model.library_model().behaviour());
  EXPECT_EQ(model.library_model().behaviour()->uid, kA);
  EXPECT_FALSE(model.library_model().behaviour()->report) << "the sheet shows the check running";
  EXPECT_TRUE(model.busy());
  ASSERT_TRUE(bench.asked("behaviour_check"));

  // The sheet's state is cleared directly, which leaves A's check unanswered on the fake line,
  // ready to complete later.
  TestAccess::set_behaviour(model.library_model(), std::nullopt);  // closed, then opened for B
  model.library_model().show_behaviour(kB);
  ASSERT_TRUE(bench.asked("behaviour_check", 2));
  // The line was asked nothing else: A's check is the first call.
  ASSERT_EQ(bench.line_ref().asked[0].arguments<std::string>(), std::tuple(kA));
  bench.line_ref().asked[0].pending<session::BehaviourRun>().complete(run_of(kA, "A's summary"));
  // Everything queued has to run before the checks below. Without this they would pass merely
  // because A's answer had not been delivered yet.
  ASSERT_TRUE(testing::settled());
  ASSERT_TRUE(model.library_model().behaviour());
  EXPECT_EQ(model.library_model().behaviour()->uid, kB);
  EXPECT_FALSE(model.library_model().behaviour()->report) << "A's report never lands in B's sheet";
  // The known behaviour comes in the same answer as the report, so it must not leak into B's sheet
  // either.
  EXPECT_EQ(model.library_model().behaviour()->known, KnownBehaviour{});

  bench.line_ref().last("behaviour_check")->pending<session::BehaviourRun>().complete(
      run_of(kB, "B's summary"));
  // The answer reaches the sheet asynchronously, so the test waits for the report before reading
  // through it.
  ASSERT_TRUE(testing::wait_until([&] {
    return model.library_model().behaviour() && model.library_model().behaviour()->report;
  }));
  EXPECT_EQ(model.library_model().behaviour()->report->summary.text(), "B's summary");
  ASSERT_TRUE(model.library_model().behaviour()->saved);
  EXPECT_EQ(model.library_model().behaviour()->saved->wire, "/tmp/wire.pcap");
  EXPECT_EQ(model.library_model().behaviour()->known.model, "Spot");
}

// Covers the ways to end up without a sheet: nothing to open, a unit that is not listed, a sheet
// closed before its answer, and a check that fails. Only the failure is expected to set the error
// message.
TEST(BehaviourCheck, ClosingWhileItRunsOrAFailureLeavesNoSheet) {
  FakeBench bench;
  AppModel& model = *bench.model;
  bench.list({kA});

  model.library_model().show_behaviour(std::nullopt);  // nothing selected: nothing opens
  EXPECT_FALSE(model.library_model().behaviour());
  model.library_model().show_behaviour("7FF0:000000FF");  // not listed
  EXPECT_FALSE(model.library_model().behaviour());

  // With a unit selected, the same call without a uid opens the sheet for the selection, so a
  // check is asked this time.
  TestAccess::set_selected_uid(model, kA);
  model.library_model().show_behaviour(std::nullopt);
  auto* closing = bench.asked("behaviour_check");
  TestAccess::set_behaviour(model.library_model(), std::nullopt);
  closing->pending<session::BehaviourRun>().complete(run_of(kA, "late"));
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(model.library_model().behaviour()) << "a closed sheet is not reopened";

  model.library_model().show_behaviour(kA);
  // The second check is the one failed; the first was already completed above. Its error text
  // becomes the banner's text unchanged.
  bench.asked("behaviour_check", 2)->fail(client::ClientError("the unit stopped answering"));
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(model.library_model().behaviour());
  EXPECT_EQ(model.error_message(), "the unit stopped answering");
}

// Pins the copied text character by character: a heading, the summary, then the checks in report
// order with a blank line between the blocks and no line break at the end.
TEST(BehaviourCheck, TheCopiedReportReadsLineByLine) {
  FakeBench bench;
  BehaviourReport report;
  report.uid = *rdm::Uid::parse(kA);
  report.summary = said("2 of 3 checks passed.");
  // The section's last digit is the outcome's numeric value, so the expected text has 6.2.0 for
  // Passed, 6.2.1 for Failed and 6.2.2 for Skipped. Reordering the enum would change these lines.
  auto check = [](std::string id, Outcome outcome, std::string name, std::string detail) {
    BehaviourCheck c;
    c.id = std::move(id);
    c.section = "\u00a76.2." + std::to_string(static_cast<int>(outcome));
    c.name = said(std::move(name));
    c.outcome = outcome;
    c.detail = said(std::move(detail));
    return c;
  };
  report.checks = {check("nack-unknown", Outcome::Passed, "Unknown PIDs are refused", "fine"),
                   check("mute-mutes", Outcome::Failed, "Mute silences", "answered muted"),
                   check("identify-stored", Outcome::Skipped, "Identify is kept", "no identify")};
  KnownBehaviour known;
  // Known checks are matched to the report's checks by id. Both mute-mutes entries are copied, in
  // this order and each with its source, while the unrelated one matches no check and appears
  // nowhere.
  known.checks = {
      KnownCheck{"mute-mutes", "fails-check", {}, said("Every unit of the model does."), "manual"},
      KnownCheck{"unrelated", "fails-check", {}, said("never copied"), "nowhere"},
      KnownCheck{"mute-mutes", "fails-check", {}, said("Fixed in 2.0."), "release notes"}};

  struct Case {
    std::optional<std::string> known_summary;
    std::string expected;
  };
  // A passed check is one line, so its detail "fine" is missing here; failed and skipped checks
  // have theirs beneath. The mark is padded to five columns to keep the sections aligned, and the
  // lines beneath are indented by seven.
  const std::string checks =
      "PASS \u00a76.2.0  Unknown PIDs are refused\n"
      "FAIL \u00a76.2.1  Mute silences\n"
      "       answered muted\n"
      "       Every unit of the model does.\n"
      "       source: manual\n"
      "       Fixed in 2.0.\n"
      "       source: release notes\n"
      "--   \u00a76.2.2  Identify is kept\n"
      "       no identify";
  // The known summary goes directly under the report's summary. When there is none, its line is
  // dropped whole and leaves no extra blank line.
  const std::vector<Case> cases{
      {std::nullopt, "7FF0:00000001 \u2014 RDM behavior check\n\n2 of 3 checks passed.\n\n" + checks},
      {"A known failure.",
       "7FF0:00000001 \u2014 RDM behavior check\n\n2 of 3 checks passed.\nA known failure.\n\n" +
           checks}};
  for (const auto& c : cases) {
    known.summary = c.known_summary ? std::optional(said(*c.known_summary)) : std::nullopt;
    bench.model->library_model().copy_behaviour(report, known);
    ASSERT_FALSE(bench.platform->copied.empty());
    // Both cases copy through the same platform, so the latest entry is the one that belongs to
    // this case.
    EXPECT_EQ(bench.platform->copied.back().toStdString(), c.expected);
  }
}

}  // namespace behaviour_check_test
}  // namespace veltrix::appmodel
