// Matching units to a template on the simulated line: the settings of one
// dimmer read, filed as a standard in the test's captures folder, then tried
// on the second dimmer and applied to it.

#include <gtest/gtest.h>

#include "repair/simulated_repair_bench.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"

namespace veltrix::appmodel::repair_test {
namespace simulated_templates_test {

using tasks::template_::SettingOutcome;

// One run walks the whole path against the simulated line, each step resting on the one before:
// match_others reads the first dimmer's settings, filing turns them into a saved template that
// becomes the sheet's source, and run_template applies that source to the chosen units. Its
// argument picks a dry run or a real one. The snapshots held by the readings show whether a unit
// was read again. Each step has to settle without an error message before its result is looked at.
TEST(SimulatedTemplates, ADimmersSettingsFiledThenTriedAndAppliedOnTheOther) {
  SimulatedRepairBench bench;
  AppModel& model = *bench.model;
  const std::vector<std::string> dimmers = bench.units_of("Sim Dimmer 4ch");
  ASSERT_EQ(dimmers.size(), 2u);
  const std::string head = bench.units_of("MAC Aura").at(0);
  // Gives the second dimmer a snapshot before anything is matched. The comparisons below fetch it
  // with at(), which throws when the unit has none.
  bench.read(dimmers[1]);

  model.repair_model().match_others(dimmers[0]);
  ASSERT_TRUE(bench.settled());
  // The message is dereferenced only when the check fails, which is just when there is one.
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  ASSERT_TRUE(model.repair_model().template_sheet() &&
              model.repair_model().template_sheet()->template_);
  // The chosen list holds the other dimmer alone: the reference is not offered to itself, and
  // units of other models are offered but not chosen.
  EXPECT_EQ(model.repair_model().template_sheet()->chosen(), std::vector<std::string>{dimmers[1]});
  for (const TemplateCandidate& other : model.repair_model().template_sheet()->candidates)
    if (other.uid == head) {
      EXPECT_EQ(other.unfit, "Other model");
    }

  model.repair_model().file_template_as_standard();
  ASSERT_TRUE(bench.settled());
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  const TemplateState filed = *model.repair_model().template_sheet();
  ASSERT_TRUE(filed.source.is_saved());
  const std::filesystem::path stored(*filed.source.path);
  EXPECT_EQ(stored.parent_path().filename(), "templates");
  // Filing writes a real file, so the path must start with the bench's own captures folder and not
  // with the user's.
  EXPECT_TRUE(stored.string().starts_with(bench.captures.path().string()))
      << "filed in the test's captures folder";
  EXPECT_TRUE(std::filesystem::exists(*filed.source.path));
  ASSERT_TRUE(filed.just_filed);
  ASSERT_EQ(filed.filed.size(), 1u);
  EXPECT_EQ(filed.filed[0].name, *filed.just_filed);

  // Kept by value, so it still holds the earlier reading when the map's entry is replaced.
  const auto before = model.readings().snapshots().at(dimmers[1]);
  model.repair_model().run_template(true);
  ASSERT_TRUE(bench.settled());
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  ASSERT_TRUE(model.repair_model().template_sheet()->result);
  // Refers into the sheet's result, which the next run replaces; it is not to be used after that
  // run.
  const auto& tried = *model.repair_model().template_sheet()->result;
  EXPECT_TRUE(tried.dry_run);
  ASSERT_EQ(tried.units.size(), 1u);
  EXPECT_EQ(tried.units[0].uid.to_string(), dimmers[1]);
  EXPECT_TRUE(std::any_of(tried.units[0].changes.begin(), tried.units[0].changes.end(),
                          [](const auto& c) { return c.outcome == SettingOutcome::WouldChange; }))
      << "the second dimmer came off the truck set otherwise";
  EXPECT_EQ(model.readings().snapshots().at(dimmers[1]), before)
      << "a dry run reads nothing again";

  model.repair_model().run_template(false);
  ASSERT_TRUE(bench.settled());
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  const auto& applied = *model.repair_model().template_sheet()->result;
  EXPECT_FALSE(applied.dry_run);
  EXPECT_GT(applied.changed, 0u);
  EXPECT_NE(model.readings().snapshots().at(dimmers[1]), before)
      << "the changed dimmer was read again";
  EXPECT_FALSE(model.repair_model().template_sheet()->running);

  // A second dry run serves as the proof that the apply took effect: settings reported as
  // WouldChange before must now compare as Matched.
  model.repair_model().run_template(true);
  ASSERT_TRUE(bench.settled());
  for (const auto& change : model.repair_model().template_sheet()->result->units.at(0).changes)
    EXPECT_EQ(change.outcome, SettingOutcome::Matched) << change.name;
}

}  // namespace simulated_templates_test
}  // namespace veltrix::appmodel::repair_test
