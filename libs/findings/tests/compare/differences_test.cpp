// What differs between two snapshots, in report order, and how each
// difference is rated.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "compare_fixtures.hpp"
#include "veltrix/findings/compare/difference.hpp"

namespace veltrix::findings::compare {
namespace differences_test {

using namespace fixtures;  // NOLINT(google-build-using-namespace)

// Each case edits two equal base() snapshots, so the rows in want come from the edit alone. The
// lists are compared whole, which pins the order of rows as well as their content.
TEST(CompareDifferences, OneRowPerKind) {
  struct Case {
    const char* name;
    std::function<void(DiagnosticSnapshot& before, DiagnosticSnapshot& after)> edit;
    std::vector<Difference> want;
    std::vector<Severity> ratings;
  };
  const std::vector<Case> cases = {
      {"different unit",
       [](auto&, auto& a) {
         a.uid = {0x4C55, 2};
       },
       {DifferentUnit{{0x4C55, 1}, {0x4C55, 2}}},
       {Severity::Warning}},
      {"rollup worse",
       [](auto&, auto& a) { a.rollup = Severity::Warning; },
       {Rollup{Severity::Ok, Severity::Warning}},
       {Severity::Warning}},
      {"rollup better",
       [](auto& b, auto&) { b.rollup = Severity::Error; },
       {Rollup{Severity::Error, Severity::Ok}},
       {Severity::Ok}},
      {"finding text only", [](auto&, auto& a) { a.config.findings[0].text = "reworded"; }, {}, {}},
      {"finding arguments changed, root and sub-device",
       [](auto& b, auto& a) {
         // The finding keeps its id but gains arguments, and that makes it another finding: one
         // row appears with address 5 and one clears without it. The case above, where only the
         // text moves, gives no row.
         a.config.findings[0].args = {{"address", 5}};
         // The sides fill different lists of the sub-device, findings before and config.findings
         // after, and both are compared. Rows for the root, numbered 0, come ahead of those for
         // sub-device 1. An appeared finding is rated by its own severity, a cleared one Ok even
         // if it was a Warning.
         b.sub_devices[0].findings = {finding("dimmer-topset", Severity::Warning)};
         a.sub_devices[0].config.findings = {finding("config-no-address", Severity::Error)};
       },
       {FindingAppeared{0, finding("config-address-fits", Severity::Ok, {{"address", 5}})},
        FindingCleared{0, finding("config-address-fits", Severity::Ok)},
        FindingAppeared{1, finding("config-no-address", Severity::Error)},
        FindingCleared{1, finding("dimmer-topset", Severity::Warning)}},
       {Severity::Ok, Severity::Ok, Severity::Error, Severity::Ok}},
      {"status now cleared, another new",
       [](auto&, auto& a) {
         // A message still listed but flagged cleared counts as gone, so 0x0001 gives a cleared
         // row although the after side has it. The new 0x0002 comes first and is rated Error.
         a.status = {status(0x0001, Severity::Warning, true), status(0x0002, Severity::Error)};
       },
       {StatusAppeared{status(0x0002, Severity::Error)},
        StatusCleared{status(0x0001, Severity::Warning)}},
       {Severity::Error, Severity::Ok}},
      {"status cleared on both visits",
       [](auto& b, auto& a) { b.status[0].cleared = a.status[0].cleared = true; },
       {},
       {}},
      {"sensor moved, severity fell, only in each side",
       [](auto& b, auto& a) {
         // Sensors pair up by number: 0 is on both sides, 3 only before and 2 only after. Sensor 0
         // goes from Error to Ok and is rated Ok, so the later severity decides.
         b.sensors = {sensor(0, 90, Severity::Error), sensor(3, 1, Severity::Ok)};
         a.sensors = {sensor(0, 40, Severity::Ok), sensor(2, 1, Severity::Ok)};
         // Values are compared with no tolerance: a move of 0.000001 is a row, rated Warning
         // because the severity after it is Warning.
         a.sub_devices[0].sensors[0].value = 20.000001;
         a.sub_devices[0].sensors[0].severity = Severity::Warning;
         b.sub_devices[0].sensors[0].severity = Severity::Warning;
       },
       {SensorChanged{0, 0, "Head", "°C", 90, 40, Severity::Error, Severity::Ok},
        SensorOnlyIn{Side::After, 0, 2, "Head"}, SensorOnlyIn{Side::Before, 0, 3, "Head"},
        SensorChanged{1, 0, "Head", "°C", 20, 20.000001, Severity::Warning, Severity::Warning}},
       {Severity::Ok, Severity::Warning, Severity::Warning, Severity::Warning}},
      {"config, a personality named on one side only",
       [](auto&, auto& a) {
         a.config.start_address = 17;
         // Number and name share one row, written as 1 on the side with no name and 2 (Extended)
         // on the other; the name gets no row of its own.
         a.config.personality = 2;
         a.config.personality_name = "Extended";
         a.config.footprint = 24;
       },
       {ConfigChanged{"start_address", "1", "17"},
        ConfigChanged{"personality", "1", "2 (Extended)"}, ConfigChanged{"footprint", "16", "24"}},
       {Severity::Warning, Severity::Warning, Severity::Warning}},
      {"software ids without labels",
       [](auto&, auto& a) { a.identity.info.software_version_id = 0x1A; },
       {SoftwareChanged{"0x00000000", "0x0000001A"}},
       {Severity::Ok}},
      {"software label kept, id moved",
       [](auto& b, auto& a) {
         // The label is what gets shown, but the id still counts: moving it to 7 gives a row that
         // reads v2.1 on both sides.
         b.identity.software_version_label = a.identity.software_version_label = shown("v2.1");
         a.identity.info.software_version_id = 7;
       },
       {SoftwareChanged{"v2.1", "v2.1"}},
       {Severity::Ok}},
      {"label set",
       [](auto&, auto& a) { a.identity.device_label = shown("Stage left"); },
       {LabelChanged{std::nullopt, "Stage left"}},
       {Severity::Ok}},
      {"counters: one down, one on one side only",
       [](auto&, auto& a) {
         a.counters.lamp_hours = 90;
         // A counter is compared only when both sides have a value, so this one gives no row.
         a.counters.power_cycles = 4;
       },
       {CounterChanged{"lamp_hours", 100, 90}},
       {Severity::Ok}},
      {"queued only after; before-only and both give nothing",
       [](auto& b, auto& a) {
         snapshot::QueuedEntry kept{0x00F0, "DMX_START_ADDRESS", std::nullopt, "0001"};
         snapshot::QueuedEntry gone{0x1000, std::nullopt, std::nullopt, "00"};
         // Shares its PID with kept and differs only in the last field, so matching on the PID
         // alone would lose this entry.
         snapshot::QueuedEntry added{0x00F0, "DMX_START_ADDRESS", std::nullopt, "0011"};
         b.queued = {kept, gone};
         a.queued = {kept, added};
       },
       {Queued{{0x00F0, "DMX_START_ADDRESS", std::nullopt, "0011"}}},
       {Severity::Ok}},
      {"readings: one gone, the lamp state's text only reworded",
       [](auto& b, auto& a) {
         a.extras.power_state.reset();
         // Same id and arguments with other text is the same reading, so only the lost power state
         // gives a row, with nothing on its after side.
         b.counters.lamp_state = Sentence("lamp-on", {}, "on");
         a.counters.lamp_state = Sentence("lamp-on", {}, "ON");
       },
       {ReadingChanged{"power_state", Sentence("state-word", {{"word", "full"}}, "full"),
                       std::nullopt}},
       {Severity::Ok}},
      {"problems",
       [](auto& b, auto& a) {
         b.problems = {Sentence("problem-a", {}, "a")};
         a.problems = {Sentence("problem-b", {}, "b")};
       },
       {ProblemAppeared{Sentence("problem-b", {}, "b")},
        ProblemCleared{Sentence("problem-a", {}, "a")}},
       {Severity::Warning, Severity::Ok}},
      {"sub-devices on one side only, their contents not listed",
       [](auto& b, auto& a) {
         // Renumbering 1 to 2 leaves each number on one side. The Error finding on sub-device 2
         // gives no row and does not raise that sub-device's Warning.
         a.sub_devices[0].number = 2;
         a.sub_devices[0].findings = {finding("dimmer-topset", Severity::Error)};
         (void)b;
       },
       {SubDeviceOnlyIn{Side::After, 2}, SubDeviceOnlyIn{Side::Before, 1}},
       {Severity::Warning, Severity::Warning}},
  };
  for (const Case& c : cases) {
    DiagnosticSnapshot before = base();
    DiagnosticSnapshot after = base();
    c.edit(before, after);
    const auto got = differences(before, after);
    EXPECT_EQ(got, c.want) << c.name;
    std::vector<Severity> ratings;
    for (const auto& d : got) ratings.push_back(rating(d));
    EXPECT_EQ(ratings, c.ratings) << c.name;
  }
}

TEST(CompareDifferences, ItselfAndTwoUnitsInReportOrder) {
  const DiagnosticSnapshot s = base();
  EXPECT_TRUE(differences(s, s).empty());

  DiagnosticSnapshot other = base();
  // A different UID does not end the comparison: the rollup and problem rows still follow it.
  other.uid = {0x1234, 9};
  other.rollup = Severity::Error;
  other.problems = {Sentence("problem-b", {}, "b")};
  const auto got = differences(s, other);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<DifferentUnit>(got[0]));
  EXPECT_TRUE(std::holds_alternative<Rollup>(got[1]));
  EXPECT_TRUE(std::holds_alternative<ProblemAppeared>(got[2]));

  // A value that is not a number equals nothing, itself included.
  DiagnosticSnapshot nan = base();
  nan.sensors[0].value = std::numeric_limits<double>::quiet_NaN();
  const auto changed = differences(nan, nan);
  ASSERT_EQ(changed.size(), 1u);
  const auto* sensor = std::get_if<SensorChanged>(&changed[0]);
  ASSERT_NE(sensor, nullptr);
  // An expected row holding NaN could not compare equal either, so the fields are checked one by
  // one.
  EXPECT_TRUE(std::isnan(sensor->from) && std::isnan(sensor->to));
  EXPECT_EQ(rating(changed[0]), Severity::Ok);
}

}  // namespace differences_test
}  // namespace veltrix::findings::compare
