// The change records as the simulated bench gives them: a template read from
// the dimmer and applied as a dry run, a line plan read, checked (also from
// its written form) and applied, a step-by-step sweep of two modes, and
// discovery progress polled while a paced discovery runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "veltrix/client/changes/apply_report.hpp"
#include "veltrix/client/changes/line_plan.hpp"
#include "veltrix/client/changes/mode_sweep.hpp"
#include "veltrix/client/changes/settings_template.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace simulated_bench_test {

namespace plan = tasks::edit::plan;
namespace template_ = tasks::template_;

const rdm::Uid kAura = *rdm::Uid::parse("4D50:0A1B2C3D");
const rdm::Uid kDimmer = *rdm::Uid::parse("7FF1:00000042");

// Sets VELTRIX_SIM_ variables for the benches made while it lives.
class SimVariables {
 public:
  SimVariables(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      ::setenv(name, value, 1);
      names_.push_back(name);
    }
  }
  ~SimVariables() {
    for (const char* name : names_) ::unsetenv(name);
  }

 private:
  std::vector<const char*> names_;
};

struct Bench {
  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  testing::TempDir store;
  std::shared_ptr<session::Session> line;
  Bench() : line(session::Session::simulated(clock)) {
    line->set_captures_dir(store.path().string());
  }
};

TEST(SimulatedBench, TemplateFromTheDimmerAndADryRunOverTheBench) {
  const SimVariables fixtures{{"VELTRIX_SIM_FIXTURES", "aura,dimmer,dimmer,rack"}};
  Bench bench;
  const auto found = bench.line->discover();
  ASSERT_EQ(found.size(), 4u);

  auto t = bench.line->read_template(kDimmer);
  EXPECT_EQ(model_key(t), "32753:66:196864");
  std::vector<rdm::Uid> twins;
  for (const auto& uid : found) {
    const auto identity = bench.line->identity(uid);
    SCOPED_TRACE(uid.to_string());
    const bool dimmer = uid.manufacturer_id == 0x7FF1 && identity.info.model_id == 0x42;
    EXPECT_EQ(matches_model(t, identity), dimmer);
    EXPECT_EQ(fits(t, identity), dimmer && uid != kDimmer);
    if (fits(t, identity)) twins.push_back(uid);
  }
  ASSERT_EQ(twins.size(), 1u);

  // The template wanting another curve: the twin would change that one
  // setting; everything else on the bench is left alone.
  bool edited = false;
  for (auto& setting : t.settings) {
    if (setting.pid != rdm::pid::kCurve) continue;
    auto wanted = setting;
    wanted.value = template_::kinds::Choice{static_cast<std::uint8_t>(
        std::get<template_::kinds::Choice>(setting.value).number % 2 + 1)};
    EXPECT_TRUE(same_for_sheets(setting, wanted));  // one kind: the same to the sheets
    setting = wanted;
    edited = true;
  }
  ASSERT_TRUE(edited);
  const auto report = bench.line->apply_template(t, found, /*dry_run=*/true);
  ASSERT_EQ(report.units.size(), 4u);
  for (const auto& unit : report.units) {
    SCOPED_TRACE(unit.uid.to_string());
    const bool twin = unit.uid == twins.front();
    EXPECT_EQ(unit.skipped.has_value(), !twin);
    EXPECT_EQ(outstanding(unit), twin ? 1u : 0u);
  }
  EXPECT_EQ(report.skipped, 3u);
}

TEST(SimulatedBench, LinePlanReadCheckedAndApplied) {
  Bench bench;
  const auto units = bench.line->plan_line({kAura.to_string(), kDimmer.to_string()});
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(model(units[0]), "4D50/272");
  EXPECT_EQ(model(units[1]), "7FF1/66");
  ASSERT_TRUE(choice(units[0], 3));
  EXPECT_EQ(choice(units[0], 3)->footprint, 30);

  // The dimmer moved into the aura's slots: one clash, not sendable.
  const plan::Plan onto{{{kDimmer, 10, std::nullopt}}, false};
  const auto clashing = bench.line->plan_check(units, onto);
  EXPECT_FALSE(ok(clashing));
  ASSERT_EQ(clashes(clashing).size(), 1u);
  ASSERT_EQ(changes(clashing).size(), 1u);
  EXPECT_EQ(id(changes(clashing)[0]), kDimmer);
  // The same plan put back is sent regardless of the overlap.
  EXPECT_TRUE(ok(bench.line->plan_check(units, {onto.rows, true})));

  // Clear of the aura, and the aura into another mode: sendable, and the
  // engine checks the written form exactly as the typed plan.
  const plan::Plan clear{{{kDimmer, 200, std::nullopt}, {kAura, std::nullopt, 3}}, false};
  const auto checked = bench.line->plan_check(units, clear);
  EXPECT_TRUE(ok(checked));
  EXPECT_TRUE(clashes(checked).empty());
  EXPECT_EQ(changes(checked).size(), 2u);
  const auto from_text = json::read<plan::CheckedPlan>(
      session::json::plan_check_json(*bench.line, json::write(units), line_plan_json(clear)));
  ASSERT_TRUE(from_text) << from_text.error().message();
  EXPECT_EQ(*from_text, checked);

  const auto applied = bench.line->plan_apply(units, clear);
  ASSERT_EQ(applied.rows.size(), 2u);
  for (const auto& row : applied.rows) EXPECT_TRUE(took(row)) << row.sentence.text();
  EXPECT_EQ(applied.outcome, plan::PlanOutcome::All);
  const auto put_back = bench.line->plan_put_back();
  ASSERT_TRUE(put_back);
  EXPECT_TRUE(put_back->put_back);
  EXPECT_EQ(json::read<plan::Plan>(line_plan_json(*put_back)).value(), *put_back);
}

TEST(SimulatedBench, StepByStepSweepOfTwoModes) {
  Bench bench;
  tasks::sweep::SweepRequest request;
  request.uid = kAura;
  request.personalities = {1, 3};
  const auto started = bench.line->mode_sweep_start(request);
  EXPECT_EQ(started.original, (tasks::sweep::Original{2, 1}));
  std::vector<std::uint8_t> entered;
  while (const auto step = bench.line->mode_sweep_enter()) entered.push_back(id(step->column));
  EXPECT_EQ(entered, (std::vector<std::uint8_t>{1, 3}));
  const auto record = bench.line->mode_sweep_finish();
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->restored);
  ASSERT_EQ(record->columns.size(), 2u);
  EXPECT_EQ(id(record->columns[0]), 1);
  EXPECT_EQ(id(record->columns[1]), 3);
  std::set<std::string> ids;
  for (const auto& difference : record->differences) ids.insert(id(difference));
  EXPECT_EQ(ids.size(), record->differences.size());
  EXPECT_FALSE(bench.line->mode_sweep_finish());
}

TEST(SimulatedBench, DiscoveryProgressPolledWhileAPacedDiscoveryRuns) {
  const SimVariables pace{{"VELTRIX_SIM_DISCOVERY_PACE", "25"}};
  Bench bench;
  EXPECT_FALSE(bench.line->discovery_progress());  // none before a discovery
  // The discovery sleeps on the fake clock between branches; each sleep polls.
  std::vector<session::DiscoverProgress> polled;
  bench.clock->on_sleep([&](rdm::Duration) {
    if (auto now = bench.line->discovery_progress()) polled.push_back(std::move(*now));
  });
  const auto found = bench.line->discover();
  bench.clock->on_sleep(nullptr);
  ASSERT_GE(polled.size(), 3u);
  EXPECT_TRUE(polled.front().found.empty());
  EXPECT_EQ(polled.front().branches, 0u);
  std::size_t unchanged = 0;
  for (std::size_t i = 1; i < polled.size(); ++i) {
    const auto& before = polled[i - 1];
    const auto& now = polled[i];
    ASSERT_GE(now.found.size(), before.found.size());
    EXPECT_TRUE(std::equal(before.found.begin(), before.found.end(), now.found.begin()));
    EXPECT_GE(now.branches, before.branches);
    EXPECT_GT(now.elapsed_s, before.elapsed_s);  // 25 ms of fake time between polls
    unchanged += now == before;
  }
  EXPECT_EQ(unchanged, 0u);
  std::vector<std::string> texts;
  for (const auto& uid : found) texts.push_back(uid.to_string());
  EXPECT_EQ(polled.back().found, texts);
  EXPECT_FALSE(bench.line->discovery_progress());  // cleared when it ends
}

}  // namespace simulated_bench_test
}  // namespace veltrix::client
