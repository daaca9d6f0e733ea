/*
 * Tests sending a plan of several changes to a line. A plan is checked against the units as they
 * were read, then stepped row by row until nothing is left or a row is not done; the rows after
 * that are marked NotReached. apply_all() runs this sequence for most tests, on simulated units
 * where the final state matters and on scripted answers where the failure does. The tests also
 * cover the plan that puts things back, and how a row's outcome follows from its edits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_line.hpp"
#include "unit_replies.hpp"
#include "edit/sim_line.hpp"
#include "line_units.hpp"
#include "veltrix/tasks/edit/edit.hpp"
#include "veltrix/tasks/edit/plan/check.hpp"
#include "veltrix/tasks/edit/plan/plan_apply.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::edit::plan {
namespace apply_test {

using veltrix::test::SimLine;
using testing::Answer;
const text::Locale kEn;
const knowledge::quirks::ProfileLibrary kNoModels;

// A line of `n` simulated dimmers at 1, 5, 9... (4 slots each).
rdm::sim::SimResponder dimmers(std::size_t n) {
  std::vector<std::string_view> names(n, "dimmer");
  auto line = rdm::sim::line_of(names);
  for (std::size_t i = 0; i < n; ++i) {
    line->units[i].dmx_start_address = static_cast<std::uint16_t>(1 + 4 * i);
  }
  return std::move(*line);
}

// The line as the session reads it for a plan.
std::vector<LineUnit> read_line(SimLine& line) {
  std::vector<LineUnit> out;
  for (const auto& sim : line.sim->units) {
    const rdm::SubDevice root(line.controller, sim.uid);
    auto info = root.device_info();
    EXPECT_TRUE(info);
    LineUnit u;
    u.uid = sim.uid;
    u.address = info->dmx_start_address;
    u.personality = info->personality_current;
    u.footprint = info->dmx_footprint;
    u.model_id = info->model_id;
    // A label that cannot be read, or has nothing to show, is left unset instead of stored as an
    // empty one.
    if (auto label = root.label(rdm::pid::kDeviceLabel); label && !label->shown.empty()) {
      u.label = std::move(*label).into_display();
    }
    // If the personalities cannot be listed, the unit still takes part, with no choices.
    if (auto listed = personalities(line.controller, sim.uid)) u.personalities = listed->choices;
    out.push_back(u);
  }
  return out;
}

// Steps a plan through to its end, as the session does, and finishes it.
struct Applied {
  AppliedPlan plan;
  std::vector<rdm::RdmError> errors;
};
// The check uses the units as read earlier, so a test can change the line in between and see the
// plan meet it. Errors are collected without leaving the loop: the plan itself decides through
// next() that a failed step was the last.
Applied apply_all(rdm::Controller& controller, const std::vector<LineUnit>& line,
                  const Plan& plan) {
  auto apply = PlanApply::create(check(line, plan, kEn));
  EXPECT_TRUE(apply) << "not sendable";
  Applied out;
  while (apply->next()) {
    auto stepped = apply->step(controller, kNoModels, kEn);
    if (!stepped) out.errors.push_back(stepped.error());
  }
  // Finishing consumes the apply object, so it comes after the last step.
  out.plan = std::move(*apply).finish(kEn);
  return out;
}

std::vector<RowOutcome> outcomes(const AppliedPlan& p) {
  std::vector<RowOutcome> out;
  for (const RowResult& r : p.rows) out.push_back(r.outcome);
  return out;
}

TEST(PlanApplied, StopsAtALockedUnit) {
  SimLine line(dimmers(3));
  const std::vector<LineUnit> units = read_line(line);
  const rdm::Uid first = units[0].uid, second = units[1].uid, third = units[2].uid;
  // Locked after the line was read, so the check lets the row through and the lock shows only when
  // the SET is refused.
  line.unit(second).lock->state = 1;
  const Plan plan{{{first, 101, {}}, {second, 105, {}}, {third, 109, {}}}, false};

  const Applied applied = apply_all(line.controller, units, plan);
  EXPECT_TRUE(applied.errors.empty());
  const AppliedPlan& p = applied.plan;
  EXPECT_EQ(outcomes(p), (std::vector{RowOutcome::Done, RowOutcome::Locked, RowOutcome::NotReached}));
  EXPECT_EQ(p.outcome, PlanOutcome::Part);
  EXPECT_EQ(p.sentence.id(), "plan-summary");
  EXPECT_EQ(p.sentence.args(), (text::Args{{"count", 3}, {"done", 1}, {"outcome", "part"}}));
  EXPECT_EQ(p.rows[0].sentence.id(), "plan-row-done");
  ASSERT_EQ(p.rows[0].edits.size(), 1u);
  EXPECT_EQ(p.rows[0].edits[0].outcome, EditOutcome::Changed);
  EXPECT_EQ(p.rows[1].sentence.id(), "edit-locked");
  EXPECT_EQ(p.rows[2].sentence.id(), "plan-not-reached");
  EXPECT_TRUE(p.rows[2].edits.empty());
  // A row that was not reached still tells what was wanted. The plan gave no personality, so the
  // unit's own 1 with its 4 slots is filled in.
  EXPECT_EQ(p.rows[2].wanted, (Setting{109, 1, 4}));
  EXPECT_EQ(line.unit(first).dmx_start_address, 101);
  // Still where dimmers() put it: 1 + 4 * 2 = 9.
  EXPECT_EQ(line.unit(third).dmx_start_address, 9);

  // Putting it back moves the first unit only.
  const Plan back = p.put_back();
  // The earlier address and personality are both written out, although only the address was
  // changed. The locked unit refused its SET and the third got none, so neither has a row.
  EXPECT_EQ(back, (Plan{{{first, 1, 1}}, true}));
  line.unit(second).lock->state = 0;
  // The line is read again because the first unit now stands at 101, and a check against the old
  // reading would compare with address 1.
  const Applied undone = apply_all(line.controller, read_line(line), back);
  EXPECT_EQ(undone.plan.outcome, PlanOutcome::All);
  EXPECT_EQ(line.unit(first).dmx_start_address, 1);
}

// The order matters because the personality decides the footprint. From address 300 the old 25
// slots would end at 324, but the address edit has to work with the new 30.
TEST(PlanApplied, PersonalityFirstThenAddress) {
  SimLine line;  // the bench: the aura at 1 in personality 2 (25 slots)
  const std::vector<LineUnit> units = read_line(line);
  const rdm::Uid aura = veltrix::test::kAura;
  const Applied applied = apply_all(line.controller, units, Plan{{{aura, 300, 3}}, false});
  ASSERT_EQ(applied.plan.rows.size(), 1u);
  const RowResult& row = applied.plan.rows[0];
  EXPECT_EQ(row.outcome, RowOutcome::Done);
  ASSERT_EQ(row.edits.size(), 2u);
  EXPECT_EQ(row.edits[0].setting, EditSetting::Personality);
  EXPECT_EQ(row.edits[1].setting, EditSetting::Address);
  EXPECT_EQ(row.edits[1].sentence.args().at("end"), text::Arg(329));  // 30 slots from 300
  EXPECT_EQ(row.sentence.args(),
            (text::Args{{"address", 300}, {"personality", 3}, {"uid", "AURA-07"}}));
  EXPECT_EQ(applied.plan.sentence.text(), "The change went on and read back.");
}

// An empty plan can still be created and finished. It counts as All with a count of 0, and no SET
// is sent.
TEST(PlanApplied, NothingToChange) {
  SimLine line;
  const std::vector<LineUnit> units = read_line(line);
  const Applied applied = apply_all(line.controller, units, Plan{});
  EXPECT_TRUE(applied.plan.rows.empty());
  EXPECT_EQ(applied.plan.outcome, PlanOutcome::All);
  EXPECT_EQ(applied.plan.sentence.args().at("count"), text::Arg(0));
  EXPECT_TRUE(line.sets().empty());
}

// The first answer serves the plan's own re-read of the unit, and the next ones serve the edit:
// its read, the SET and the read-back. No answers are scripted for the second unit, as the plan
// must stop before it.
TEST(PlanApplied, ARowThatIsNotDoneStopsThePlan) {
  const std::vector<LineUnit> units = {test::unit(1, 1, 12), test::unit(2, 100, 12)};
  const Plan plan{{{test::uid(1), 50, {}}, {test::uid(2), 200, {}}}, false};
  auto info = [](std::uint16_t address) {
    return Answer::ack(veltrix::test::device_info(12, 0, address));
  };
  const rdm::Bytes one = {0x00, 0x01};
  struct Case {
    const char* what;
    std::vector<Answer> answers;  // for the first unit
    RowOutcome outcome;
    const char* id;
    bool error;
    bool put_back;  // the first unit is in the put-back plan
  };
  // The unit is left out of the put-back plan only when it had moved, here to 7 where the check
  // saw 1. In the other rows it is included, even where no SET was sent, because its state is then
  // not known for certain.
  const Case cases[] = {
      {"reads back another address", {info(1), info(1), Answer::ack(), Answer::ack(one)},
       RowOutcome::NotTaken, "edit-not-taken", false, true},
      {"SET unanswered", {info(1), info(1), Answer::silence()}, RowOutcome::NoReply, "edit-silent",
       false, true},
      {"moved since the check", {info(7)}, RowOutcome::Moved, "plan-moved", false, false},
      {"not read again", {Answer::nack(0x0000)}, RowOutcome::NoReply, "plan-not-read", false,
       true},
      {"interface failed on the re-read", {Answer::error("cable pulled")}, RowOutcome::NoReply,
       "plan-interface-failed", true, true},
      {"interface failed in the edit", {info(1), info(1), Answer::ack(), Answer::error("cable pulled")},
       RowOutcome::NoReply, "plan-interface-failed", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    veltrix::test::FakeLine line;
    for (const Answer& a : c.answers) line.fake->script(a);
    const Applied applied = apply_all(line.controller, units, plan);
    EXPECT_EQ(applied.errors.size(), c.error ? 1u : 0u);
    EXPECT_EQ(outcomes(applied.plan), (std::vector{c.outcome, RowOutcome::NotReached}));
    EXPECT_EQ(applied.plan.rows[0].sentence.id(), c.id);
    // A failed interface yields an error instead of an edit report, so the row has nothing to
    // list.
    if (c.error) {
      EXPECT_TRUE(applied.plan.rows[0].edits.empty());
    }
    EXPECT_EQ(applied.plan.outcome, PlanOutcome::None);
    EXPECT_EQ(applied.plan.put_back().rows.size(), c.put_back ? 1u : 0u);
    // Leftover answers would mean the plan stopped earlier than the row describes.
    EXPECT_EQ(line.fake->script_left(), 0u);
  }

  // Stopped by its caller before the first step.
  auto apply = PlanApply::create(check(units, plan, kEn));
  ASSERT_TRUE(apply);
  // After stop() there is no next step, but finish() still gives one row for each planned change.
  apply->stop();
  EXPECT_FALSE(apply->next());
  const AppliedPlan stopped = std::move(*apply).finish(kEn);
  EXPECT_EQ(outcomes(stopped), (std::vector{RowOutcome::NotReached, RowOutcome::NotReached}));
  EXPECT_EQ(stopped.sentence.text(), "None of the 2 changes went on; the line is as it was.");
}

// The first edit is Changed in every case, so a row judged by it would always be Done. The outcome
// alone is not enough either: Refused becomes Locked or Refused, and Unverified becomes NotTaken
// or NoReply, depending on the sentence id.
TEST(PlanApplied, RowOutcomeOfTheLastEdit) {
  auto report = [](EditOutcome outcome, const char* id) {
    EditReport r;
    r.outcome = outcome;
    // Every report has the same text, so only the id can tell two reports with equal outcomes
    // apart.
    r.sentence = text::Sentence(id, {}, "text");
    return r;
  };
  const std::pair<EditReport, RowOutcome> cases[] = {
      {report(EditOutcome::Changed, "edit-address-changed"), RowOutcome::Done},
      {report(EditOutcome::Unchanged, "edit-address-same"), RowOutcome::Done},
      {report(EditOutcome::NotSent, "edit-address-past-end"), RowOutcome::Refused},
      {report(EditOutcome::Refused, "edit-locked"), RowOutcome::Locked},
      {report(EditOutcome::Refused, "edit-refused"), RowOutcome::Refused},
      {report(EditOutcome::Unverified, "edit-not-taken"), RowOutcome::NotTaken},
      {report(EditOutcome::Unverified, "edit-silent"), RowOutcome::NoReply},
  };
  for (const auto& [last, outcome] : cases) {
    SCOPED_TRACE(last.sentence.id());
    const RowResult row =
        ended(test::uid(1), Setting{1, 1, 4}, Setting{2, 1, 4},
              {report(EditOutcome::Changed, "edit-personality-changed"), last});
    EXPECT_EQ(row.outcome, outcome);
    EXPECT_EQ(row.sentence, last.sentence);
    EXPECT_EQ(row.edits.size(), 2u);
  }
}

}  // namespace apply_test
}  // namespace veltrix::tasks::edit::plan
