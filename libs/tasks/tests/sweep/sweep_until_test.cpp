// The unattended sweep on the simulated line: refusals before anything is
// sent, a snapshot sweep filed, a stop during a load's hold or during a
// mode's report, a call unwound by an exception, and a store that cannot
// take the record.

#include "veltrix/tasks/sweep/sweep_until.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "captures/stored_files.hpp"
#include "sweep_bench.hpp"
#include "veltrix/tasks/load_test/load_run.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::sweep {
namespace sweep_until_test {

using ::testing::HasSubstr;
using test::kAura;

const text::Locale kEn;
const knowledge::quirks::ProfileLibrary kNoModels;
const findings::manufacturer_pids::ManufacturerPids kNoPids;
const StopTest kNever = [] { return false; };

SweepRequest aura_sweep(SweepCheck check = SweepCheck::Snapshot) {
  SweepRequest r;
  r.uid = kAura;
  r.check = check;
  r.seconds = 30;
  r.max_load_seconds = 1800;
  return r;
}

TEST(SweepUntil, RefusedBeforeAnythingIsSent) {
  struct Case {
    std::string name;
    SweepCheck check;
    bool drive;
    SweepError::Kind kind;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"a walk", SweepCheck::Walk, true, SweepError::Kind::WalkNeedsPerson,
       "a channel walk is judged by a person, one channel at a time, so it is run from the app or "
       "the CLI rather than in one call"},
      {"a load on a line that cannot drive", SweepCheck::Load, false, SweepError::Kind::CannotDrive,
       "this connection can ask questions but cannot send DMX, so it cannot drive a fixture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SweepBench bench(test::line_of({"aura"}));
    bench.line->drive = c.drive;
    const auto record = sweep_until(bench.controller, std::nullopt, kNoPids, kNoModels, kEn,
                                    aura_sweep(c.check), nullptr, kNever, kNever);
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error().kind(), c.kind);
    EXPECT_EQ(record.error().message(), c.text);
    EXPECT_TRUE(bench.line->requests.empty());
  }
}

TEST(SweepUntil, ASnapshotSweepIsFiledAndLeavesNoEntry) {
  testing::TempDir dir;
  const std::optional<stores::captures::Captures> store(std::in_place, dir.path() / "captures");
  state::running::Marking marking{"sim", std::nullopt, state::running::Marker::create(dir.path(), "bench", 7, "app"),
                           true};
  test::SweepBench bench(test::line_of({"aura"}));
  bench.line->drive = false;  // a snapshot sweep needs no DMX
  const auto record = sweep_until(bench.controller, store, kNoPids, kNoModels, kEn, aura_sweep(),
                                  &marking, kNever, kNever);
  ASSERT_TRUE(record) << record.error().message();
  ASSERT_EQ(record->columns.size(), 3u);
  for (const SweepColumn& c : record->columns) {
    EXPECT_EQ(c.outcome, ColumnOutcome::Checked);
    EXPECT_FALSE(c.load);
  }
  EXPECT_TRUE(record->restored);
  EXPECT_TRUE(record->problems.empty());
  EXPECT_EQ(store->sweeps(kAura), std::vector{*record});
  EXPECT_TRUE(marking.marker->file().tasks.empty());
  EXPECT_EQ(bench.unit(kAura).personality, 2);
}

TEST(SweepUntil, AStopDuringASecondHoldEndsItAndPutsTheUnitBack) {
  testing::TempDir dir;
  const std::optional<stores::captures::Captures> store(std::in_place, dir.path());
  // The bench has captured this unit before: its loads are not new to it.
  stores::captures::test::write_text(dir.path() / "4D50-0A1B2C3D" / "20260101T000000Z-snapshot.json", "{}");
  state::running::Marking marking{"sim", std::nullopt, state::running::Marker::create(dir.path() / "m", "bench", 7, "app"),
                           true};
  test::SweepBench bench(test::line_of({"aura"}));
  rdm::sim::SimDevice& aura = bench.unit(kAura);
  // Pressed about five seconds into the second hold, and stays pressed.
  int waits_in_mode_2 = 0;
  bool pressed = false;
  const StopTest stop = [&] {
    pressed = pressed || (aura.personality == 2 && bench.line->held_dmx() && ++waits_in_mode_2 > 100);
    return pressed;
  };
  std::size_t max_tasks = 0;
  bench.clock().on_sleep([&](rdm::Duration) {
    max_tasks = std::max(max_tasks, marking.marker->file().tasks.size());
  });
  const auto record = sweep_until(bench.controller, store, kNoPids, kNoModels, kEn,
                                  aura_sweep(SweepCheck::Load), &marking, stop, stop);
  ASSERT_TRUE(record) << record.error().message();
  ASSERT_EQ(record->columns.size(), 3u);
  const SweepColumn& one = record->columns[0];
  const SweepColumn& two = record->columns[1];
  ASSERT_TRUE(one.load && two.load);

  EXPECT_GE(one.load->polls, 25u);
  EXPECT_LT(two.load->polls, 25u);
  EXPECT_TRUE(two.load->output_ended);
  EXPECT_FALSE(one.load->new_to_bench);
  EXPECT_EQ(record->columns[2].outcome, ColumnOutcome::NotReached);
  EXPECT_TRUE(record->incomplete);
  EXPECT_TRUE(record->restored);
  EXPECT_EQ(aura.personality, 2);
  EXPECT_FALSE(bench.line->held_dmx());
  ASSERT_FALSE(record->notes.empty());
  EXPECT_EQ(record->notes[0].id(), "sweep-load-order");
  EXPECT_EQ(max_tasks, 2u);  // the sweep's entry and the load's
  EXPECT_TRUE(marking.marker->file().tasks.empty());
  for (const auto& slept : bench.clock().sleeps()) EXPECT_LE(slept, load_test::kStopSlice);
  EXPECT_EQ(store->sweeps(kAura).size(), 1u);
  EXPECT_TRUE(store->loads(kAura).empty());  // a sweep's loads are filed inside it
}

// A stop pressed while the first mode's report is read: with the caller's
// flag the read ends at its next request, and the unit is put back with
// nothing else sent; without one the read runs to its end. Either way no
// load is begun only to end at once (no frame of DMX goes out), so the
// sweep's end after a stop is the put-back, not a read and a load's start.
TEST(SweepUntil, AStopDuringAModesReportPutsTheUnitBackWithoutALoad) {
  struct Case {
    std::string name;
    bool flag;
  };
  for (const Case& c : std::vector<Case>{{"the stop's flag given", true}, {"no flag", false}}) {
    SCOPED_TRACE(c.name);
    test::SweepBench bench(test::line_of({"aura"}));
    rdm::sim::SimDevice& aura = bench.unit(kAura);
    const rdm::CancelFlag pressed = std::make_shared<std::atomic<bool>>(false);
    int gets_in_mode_1 = 0;
    std::size_t pressed_at = 0;
    bench.line->before = [&](const rdm::RdmPacket& p) {
      if (pressed->load() || aura.personality != 1 || p.command_class != rdm::CommandClass::GetCommand) return;
      if (++gets_in_mode_1 == 10) {
        pressed->store(true);
        pressed_at = bench.line->requests.size() + 1;  // this one is already on its way
      }
    };
    const StopTest stop = [&] { return pressed->load(); };
    const rdm::CancelFlags flags = c.flag ? rdm::CancelFlags{pressed} : rdm::CancelFlags{};
    const auto record = sweep_until(bench.controller, std::nullopt, kNoPids, kNoModels, kEn,
                                    aura_sweep(SweepCheck::Load), nullptr, stop, stop, nullptr, flags);
    ASSERT_TRUE(record) << record.error().message();
    ASSERT_NE(pressed_at, 0u) << "the report was never under way";
    ASSERT_EQ(record->columns.size(), 3u);
    const SweepColumn& one = record->columns[0];
    EXPECT_FALSE(one.load);
    EXPECT_EQ(bench.line->frames, 0);
    EXPECT_EQ(record->columns[1].outcome, ColumnOutcome::NotReached);
    EXPECT_EQ(record->columns[2].outcome, ColumnOutcome::NotReached);
    EXPECT_TRUE(record->restored);
    EXPECT_TRUE(record->problems.empty());
    EXPECT_EQ(aura.personality, 2);
    EXPECT_TRUE(bench.controller.cancel_flags().empty());
    // What went out after the press: the put-back first, or the rest of the
    // read and then the put-back. The put-back begins with DMX_PERSONALITY.
    const auto put_back = std::find_if(bench.line->requests.begin() + static_cast<std::ptrdiff_t>(pressed_at),
                                       bench.line->requests.end(),
                                       [](const rdm::RdmPacket& p) { return p.pid == rdm::pid::kDmxPersonality; });
    ASSERT_NE(put_back, bench.line->requests.end());
    const auto before_put_back = static_cast<std::size_t>(put_back - bench.line->requests.begin()) - pressed_at;
    if (c.flag) {
      EXPECT_EQ(one.outcome, ColumnOutcome::Failed);
      EXPECT_THAT(one.sentence.text(), HasSubstr("cancelled"));
      EXPECT_EQ(before_put_back, 0u) << "the read went on after the stop";
      // The put-back and its read-back, nothing of the read.
      for (std::size_t i = pressed_at; i < bench.line->requests.size(); ++i)
        EXPECT_THAT(bench.line->requests[i].pid,
                    ::testing::AnyOf(rdm::pid::kDmxPersonality, rdm::pid::kDmxPersonalityDescription,
                                     rdm::pid::kDeviceInfo, rdm::pid::kDmxStartAddress))
            << "request " << i;
    } else {
      EXPECT_EQ(one.outcome, ColumnOutcome::Checked);
      EXPECT_GT(before_put_back, 0u);
    }
  }
}

TEST(SweepUntil, AnExceptionUnwindingThroughTheCallPutsTheUnitBack) {
  test::SweepBench bench(test::line_of({"aura"}));
  bench.unit(kAura).dmx_start_address = 300;
  bool set_seen = false;
  bool thrown = false;
  bench.line->before = [&](const rdm::RdmPacket& p) {
    if (p.command_class == rdm::CommandClass::SetCommand) set_seen = true;
    if (set_seen && !thrown && p.command_class == rdm::CommandClass::GetCommand) {
      thrown = true;
      throw std::runtime_error("the line went away");
    }
  };
  EXPECT_THROW(
      {
        (void)sweep_until(bench.controller, std::nullopt, kNoPids, kNoModels, kEn, aura_sweep(),
                          nullptr, kNever, kNever);
      },
      std::runtime_error);
  ASSERT_TRUE(thrown);
  EXPECT_EQ(bench.unit(kAura).personality, 2);
  EXPECT_EQ(bench.unit(kAura).dmx_start_address, 300);
  const auto sets = bench.line->sets();
  ASSERT_GE(sets.size(), 3u);
  EXPECT_EQ(sets[sets.size() - 2], (std::pair<std::uint16_t, rdm::Bytes>{rdm::pid::kDmxPersonality, {2}}));
  EXPECT_EQ(sets.back(), (std::pair<std::uint16_t, rdm::Bytes>{rdm::pid::kDmxStartAddress, {0x01, 0x2C}}));

  if (!test::have_tshark()) GTEST_SKIP() << "tshark is not installed";
  std::vector<std::vector<std::string>> set_rows;
  for (const auto& row : test::dissected(bench.tape))
    if (row[0] == "0x30") set_rows.push_back(row);
  ASSERT_EQ(set_rows.size(), sets.size());
  EXPECT_EQ(set_rows[set_rows.size() - 2][1], "0x00e0");
  EXPECT_EQ(set_rows.back()[1], "0x00f0");
  EXPECT_EQ(set_rows.back()[2], "300");
}

TEST(SweepUntil, AStoreThatCannotTakeTheRecord) {
  testing::TempDir dir;
  stores::captures::test::write_text(dir.path() / "file", "not a folder");
  const std::optional<stores::captures::Captures> store(std::in_place, dir.path() / "file" / "captures");
  test::SweepBench bench(test::line_of({"aura"}));
  const auto record = sweep_until(bench.controller, store, kNoPids, kNoModels, kEn,
                                  aura_sweep(), nullptr, kNever, kNever);
  ASSERT_TRUE(record) << record.error().message();
  ASSERT_EQ(record->problems.size(), 1u);
  EXPECT_EQ(record->problems[0].id(), "sweep-not-saved");
  EXPECT_THAT(record->problems[0].text(),
              HasSubstr("4D50:0A1B2C3D: the sweep ran, but could not be filed for the repair sheet ("));
}

}  // namespace sweep_until_test
}  // namespace veltrix::tasks::sweep
