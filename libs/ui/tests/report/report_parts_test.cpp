// The report's part order and conditions, and which findings it lists.

#include "veltrix/ui/report/report_parts.hpp"

#include <gtest/gtest.h>

#include "report_records.hpp"
#include "veltrix/ui/report/shown_findings.hpp"

namespace veltrix::ui {
namespace report_parts_test {

using findings::assess::Severity;
using report_test::finding;
using report_test::inputs_of;
using report_test::minimal_snapshot;
using report_test::sentence;

// Keeps the order of the rows but drops titles and counts, so a test of presence or place does not
// depend on wording.
std::vector<ReportPart> parts(const ReportInputs& inputs) {
  std::vector<ReportPart> out;
  for (const ReportPartRow& row : report_parts(inputs)) out.push_back(row.part);
  return out;
}

TEST(ReportParts, MinimalSnapshotShowsOnlyTheAlwaysShownPartsWithTheirCounts) {
  const auto rows = report_parts(inputs_of(minimal_snapshot()));
  // An empty list and no count are different results: Sensors and Status carry 0, while Config and
  // Self-test carry nullopt. Parameters has no count field either, its number being part of the
  // title. Whole rows are compared, so an extra part, a changed title or a 0 turned into nullopt
  // fails.
  const std::vector<ReportPartRow> expected = {
      {ReportPart::Header, {}, std::nullopt},
      {ReportPart::Sensors, "Sensors", 0},
      {ReportPart::Config, "DMX configuration", std::nullopt},
      {ReportPart::Status, "Status messages", 0},
      {ReportPart::SelfTest, "Self-test", std::nullopt},
      {ReportPart::Parameters, "Parameters (0 supported)", std::nullopt},
  };
  EXPECT_EQ(rows, expected);
}

TEST(ReportParts, EveryConditionalPartTakesItsFixedPlace) {
  auto s = minimal_snapshot();
  // Queued, sub-devices, parameters and sensors get 2, 3, 4 and 5 entries, so a number taken from
  // the wrong one of these four lists shows up. The expected rows hold only sizes of these lists,
  // so default-made entries are enough.
  s.queued.resize(2);
  s.sub_devices.resize(3);
  s.extras.serial_number = "A1";
  s.parameters.resize(4);
  // Together with the four parameters this gives the longer title, "with what each can do", which
  // the minimal snapshot does not get.
  s.parameter_list = findings::snapshot::ParameterList::Enhanced;
  s.non_printable_text.resize(1);
  s.problems = {sentence("p", "timed out"), sentence("q", "refused")};
  s.sensors.resize(5);
  s.status.resize(1);
  s.extras.findings = {finding(Severity::Warning, "comms-errors", "3 corrupt frames")};
  // The inputs hold their own copy of the snapshot behind a pointer to const, so changes to s must
  // come before this call. The complaint belongs to the inputs and is set after it.
  ReportInputs inputs = inputs_of(s);
  inputs.complaint.resize(1);
  const auto rows = report_parts(inputs);
  const std::vector<ReportPartRow> expected = {
      {ReportPart::Header, {}, std::nullopt},
      {ReportPart::Complaint, "Came in for", std::nullopt},
      {ReportPart::DeviceState, "Device state", std::nullopt},
      {ReportPart::Sensors, "Sensors", 5},
      {ReportPart::Config, "DMX configuration", std::nullopt},
      {ReportPart::Status, "Status messages", 1},
      {ReportPart::Queued, "Changed at the device", 2},
      {ReportPart::SubDevices, "Sub-devices", 3},
      {ReportPart::SelfTest, "Self-test", std::nullopt},
      {ReportPart::DeviceDetails, "Device details", std::nullopt},
      {ReportPart::Parameters, "Parameters (4 supported, with what each can do)", std::nullopt},
      {ReportPart::NonPrintableText, "Text that is not printable ASCII (§10.1)", 1},
      {ReportPart::Problems, "Problems during read", 2},
  };
  EXPECT_EQ(rows, expected);
}

TEST(ReportParts, ChosenSymptomsWithoutReadingsShowNoComplaintSection) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  inputs.symptoms = {findings::symptom::Symptom::Dim};
  // Index 1 is the place right after the header, where the complaint would stand if a chosen
  // symptom were enough to show it.
  EXPECT_EQ(parts(inputs).at(1), ReportPart::Sensors);
}

TEST(ReportParts, DeviceStateFollowsShownFindingsAndKnownQuirksOnly) {
  // The last field lists the finding ids this quirk explains. It matches the id of the error
  // below, so in the case with both, the finding is hidden and the quirk alone must keep the part
  // shown.
  knowledge::quirks::KnownQuirk quirk{
      "identify-late", sentence("quirk-note", "Identify lags"), "forum", {"comms-errors"}};
  // Fills the other members of the report but leaves its quirks list empty.
  knowledge::quirks::QuirkReport not_quirks;
  not_quirks.identify = knowledge::quirks::IdentifyQuirk{
      true, false, sentence("quirk-identify-reading", "inverted")};
  not_quirks.identity = knowledge::quirks::IdentityNote{};
  not_quirks.lifetime = knowledge::lifetime::Lifetime{};
  knowledge::quirks::QuirkReport with_quirk;
  with_quirk.quirks = {quirk};
  const auto error = finding(Severity::Error, "comms-errors", "corrupt frames");
  struct Case {
    const char* name;
    std::vector<findings::assess::Finding> findings;
    knowledge::quirks::QuirkReport quirks;
    bool shown;
  };
  const Case cases[] = {
      {"nothing", {}, {}, false},
      {"identify, identity note and lifetime are no quirks", {}, not_quirks, false},
      {"a finding", {error}, {}, true},
      {"every finding explained away, the quirk still shows", {error}, with_quirk, true},
      {"a quirk alone", {}, with_quirk, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh snapshot for each case, so no finding carries over from the one before.
    auto s = minimal_snapshot();
    s.extras.findings = c.findings;
    ReportInputs inputs = inputs_of(s);
    inputs.quirks = c.quirks;
    const auto p = parts(inputs);
    EXPECT_EQ(std::find(p.begin(), p.end(), ReportPart::DeviceState) != p.end(), c.shown);
  }
}

TEST(ShownFindings, AContradictedIdHidesEveryFindingWithItWhateverItsSeverity) {
  auto s = minimal_snapshot();
  // The repeated id stands on two findings that are not neighbours and differ in severity, Error
  // and Ok, so hiding just the first match or just one severity would fail.
  s.extras.findings = {
      finding(Severity::Ok, "a", "first"), finding(Severity::Error, "hidden", "bad"),
      finding(Severity::Warning, "b", "second"), finding(Severity::Ok, "hidden", "again")};
  knowledge::quirks::QuirkReport quirks;
  EXPECT_EQ(shown_findings(s, quirks), s.extras.findings);  // no quirks: all, in the engine's order
  // k1 names "hidden" and removes the entries at 1 and 3; k2 names no id and removes none. Entries
  // 0 and 2 stay, in their order.
  quirks.quirks = {{"k1", sentence("n", "note"), "src", {"hidden"}},
                   {"k2", sentence("n", "note"), "src", {}}};
  const std::vector<findings::assess::Finding> expected = {s.extras.findings[0],
                                                              s.extras.findings[2]};
  EXPECT_EQ(shown_findings(s, quirks), expected);
}

}  // namespace report_parts_test
}  // namespace veltrix::ui
