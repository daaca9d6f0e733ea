// A mode sweep on the simulated line, step by step: the refusals of its start
// (nothing set), which modes are skipped, entering and reporting, what the
// finish puts back and how it says so, and the running-task entry.

#include "veltrix/tasks/sweep/mode_sweep.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_bench.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::sweep {
namespace mode_sweep_test {

using ::testing::HasSubstr;
using test::kAura;
using test::kDimmer;

// Runs ModeSweep against the simulated units of a SweepBench: start reads the unit and may refuse,
// enter takes one picked personality per call until it yields a null column, and finish puts the
// unit back and returns the SweepRecord. The tests compare three views of the same sweep: what the
// sweep reports, which SETs the line was handed, and what state the simulated unit ends in.
// Refusals and skip rules are driven by tables whose cases build a fresh bench, so arrangements do
// not leak from one to the next. The whole-sweep test also reads the recorded tape through tshark,
// and the finish test watches the marker file's task entry.
const text::Locale kEn;
const knowledge::quirks::ProfileLibrary kNoModels;
const findings::manufacturer_pids::ManufacturerPids kNoPids;

// An empty list asks for the whole set of personalities the unit lists: on the aura,
// request_for(kAura) leads to three columns.
SweepRequest request_for(const rdm::Uid& uid, std::vector<std::uint8_t> personalities = {}) {
  SweepRequest r;
  r.uid = uid;
  r.personalities = std::move(personalities);
  return r;
}

// Every picked mode entered until none is left.
void enter_all(ModeSweep& sweep, test::SweepBench& bench) {
  // enter answers with a pointer to the new column, and null means no picked mode is left. A
  // failed ASSERT returns from this helper alone, so the calling test carries on with whatever
  // columns exist by then.
  for (;;) {
    auto column = sweep.enter(bench.controller, kNoPids, kNoModels, kEn);
    ASSERT_TRUE(column) << column.error().message();
    if (*column == nullptr) return;
  }
}

void set_footprints(rdm::sim::SimDevice& unit, std::vector<std::uint16_t> footprints) {
  // New entries are copies of the unit's last personality, so the list must not be empty
  // beforehand. Numbers are then given from 1 in list order: {14, 25, 30, 31} becomes
  // personalities 1 to 4. Descriptions and the unit's current personality stay as they were.
  unit.personalities.resize(footprints.size(), unit.personalities.back());
  for (std::size_t i = 0; i < footprints.size(); ++i) {
    unit.personalities[i].number = static_cast<std::uint8_t>(i + 1);
    unit.personalities[i].footprint = footprints[i];
  }
}

TEST(ModeSweepStart, RefusalsInOrderWithNothingSet) {
  struct Case {
    std::string name;
    std::vector<std::string_view> line;
    rdm::Uid uid;
    // Both functions may be left empty in a case; the loop tests them before calling.
    std::function<void(rdm::sim::SimDevice&)> arrange;
    std::function<void(SweepRequest&)> ask;
    SweepError::Kind kind;
    std::string text;
  };
  const auto load = [](std::uint32_t seconds, std::uint32_t cap) {
    // Captured by value, because the returned function runs long after the two parameters are
    // gone.
    return [=](SweepRequest& r) {
      r.check = SweepCheck::Load;
      r.seconds = seconds;
      r.max_load_seconds = cap;
    };
  };
  // A fourth mode is what takes the total over the cap: 4 × 600 s is 2400 s, or 40 min, against
  // 1800 s, or 30 min.
  const auto four_modes = [](rdm::sim::SimDevice& u) { set_footprints(u, {14, 25, 30, 31}); };
  // The time cases pin how the message counts. A hold of 5000 s is reckoned as 600 and one of 0 s
  // as 1, before multiplying by the modes. Minutes are rounded up: a cap of 1801 s reads as 31
  // min, and 4 s against a cap of 3 s reads as 1 min against 1 min, yet is still refused because
  // the comparison is made on seconds. Where 9 and 12 are both unlisted, the message names 9.
  const std::vector<Case> cases = {
      {"no footprint", {"rack"}, test::kRack, {}, {}, SweepError::Kind::NoFootprint,
       "7FF1:00000100 takes no DMX slots, so no personality changes anything addressed"},
      {"one personality", {"aura"}, kAura,
       [](rdm::sim::SimDevice& u) {
         // The aura starts in personality 2, which a list of one no longer has, so the current
         // personality is moved to 1 as well.
         set_footprints(u, {14});
         u.personality = 1;
       },
       {}, SweepError::Kind::OneMode,
       "4D50:0A1B2C3D has one personality, so there is nothing to sweep."},
      {"personalities unanswered", {"aura"}, kAura,
       [](rdm::sim::SimDevice& u) { u.silent_pids = {rdm::pid::kDmxPersonality}; }, {},
       SweepError::Kind::OneMode, "4D50:0A1B2C3D does not list its personalities, so"},
      {"not listed", {"aura"}, kAura, {},
       [](SweepRequest& r) { r.personalities = {1, 9, 12}; }, SweepError::Kind::NotListed,
       "This unit has 3 personalities, so there is no personality 9 to sweep. Nothing was changed."},
      {"too long", {"aura"}, kAura, four_modes, load(600, 1800), SweepError::Kind::TooLong,
       "4 modes held 600 s each is about 40 min of output, more than the 30 min one sweep may hold."},
      {"too long, 5000 s counted as 600", {"aura"}, kAura, four_modes, load(5000, 1801),
       SweepError::Kind::TooLong, "4 modes held 600 s each is about 40 min of output, more than the 31 min"},
      {"too long, 0 s counted as 1", {"aura"}, kAura, four_modes, load(0, 3),
       SweepError::Kind::TooLong, "4 modes held 1 s each is about 1 min of output, more than the 1 min"},
      {"nothing to measure", {"aura"}, kAura,
       [](rdm::sim::SimDevice& u) { u.sensors.clear(); }, load(30, 1800),
       SweepError::Kind::NoSensors, "4D50:0A1B2C3D reports no sensors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SweepBench bench(test::line_of(c.line));
    // The unit has to be arranged before start, since start reads personalities and sensors from
    // it and decides on those answers.
    if (c.arrange) c.arrange(bench.unit(c.uid));
    SweepRequest request = request_for(c.uid);
    if (c.ask) c.ask(request);
    const auto sweep = ModeSweep::start(bench.controller, request, kNoModels, kEn);
    ASSERT_FALSE(sweep);
    EXPECT_EQ(sweep.error().kind(), c.kind);
    EXPECT_THAT(sweep.error().message(), HasSubstr(c.text));
    // The bench keeps the requests it was handed, so an empty list shows that the refusal came
    // before anything on the unit was changed.
    EXPECT_TRUE(bench.line->sets().empty());
  }

  // Three modes of 600 s make exactly the cap; picked numbers are sorted and
  // repeats dropped.
  test::SweepBench bench(test::line_of({"aura"}));
  // The total stays within the cap of 1800 s whether the repeated 3 is counted (3 × 600 = 1800) or
  // not (2 × 600 = 1200), so this start has to succeed: reaching the cap is allowed, passing it is
  // not.
  SweepRequest request = request_for(kAura, {3, 1, 3});
  load(600, 1800)(request);
  auto sweep = ModeSweep::start(bench.controller, request, kNoModels, kEn);
  ASSERT_TRUE(sweep) << sweep.error().message();
  EXPECT_EQ(sweep->picked(), (std::vector<std::uint8_t>{1, 3}));
  // The originals are what the unit held when start read it, and finish goes back to them later.
  // The placing footprint of 25 is that of personality 2, the one the unit is in.
  EXPECT_EQ(sweep->original_personality(), 2);
  EXPECT_EQ(sweep->original_address(), 1);
  EXPECT_EQ(sweep->placing_footprint(), 25);
  EXPECT_EQ(sweep->model(), "MAC Aura");
  EXPECT_TRUE(bench.line->sets().empty());
}

// The part of a SweepColumn that the skip table compares, so a case can list its expected columns
// in one line and a mismatch shows the whole sequence.
struct Entered {
  std::uint8_t personality;
  ColumnOutcome outcome;
  std::string sentence_id;
  friend bool operator==(const Entered&, const Entered&) = default;
};

// Lets GoogleTest print a mismatch readably. The casts matter: a std::uint8_t streamed as it is
// would come out as a character, and an enum class does not stream at all.
std::ostream& operator<<(std::ostream& os, const Entered& e) {
  return os << int(e.personality) << ' ' << int(e.outcome) << ' ' << e.sentence_id;
}

TEST(ModeSweepEnter, SkipRules) {
  constexpr auto kChecked = ColumnOutcome::Checked;
  constexpr auto kSkipped = ColumnOutcome::Skipped;
  const std::string read = "sweep-column-read";
  struct Case {
    std::string name;
    std::vector<std::string_view> line;
    std::function<void(test::SweepBench&)> arrange;
    std::vector<Entered> want;
    std::string sentence;  // of the first skipped column
  };
  // Places the aura, and the dimmer too when an address is given. A dimmer address needs "dimmer"
  // in the case's line, because the bench dereferences the unit it looks up.
  const auto at = [](std::uint16_t aura, std::optional<std::uint16_t> dimmer,
                     std::vector<std::uint16_t> footprints, std::uint8_t current) {
    return [=](test::SweepBench& b) {
      rdm::sim::SimDevice& u = b.unit(kAura);
      u.dmx_start_address = aura;
      set_footprints(u, footprints);
      u.personality = current;
      if (dimmer) b.unit(kDimmer).dmx_start_address = *dimmer;
    };
  };
  // A mode fits when address + footprint - 1 is at most 512: at 500, 13 channels end on 512 and 14
  // would end on 513. Neighbours count only in channels a mode adds to the current one. In mode 2
  // with 10 channels at address 1, a mode of 20 adds 11 to 20, so a dimmer at 15 blocks it and one
  // at 5 does not. With 25 current and 30 wanted, 27 blocks and 20 does not. The end of the
  // universe is tested even for the current mode: 490 + 25 - 1 is 514.
  const std::vector<Case> cases = {
      {"the last channel may be 512", {"aura"}, at(500, {}, {13, 14, 12}, 3),
       {{1, kChecked, read}, {2, kSkipped, "sweep-mode-past-end"}, {3, kChecked, read}},
       "Skipped: personality 2 takes 14 channels, which at address 500 would run past 512. "
       "Nothing was sent."},
      {"runs into a neighbour", {"aura", "dimmer"}, at(1, 15, {20, 10, 8}, 2),
       {{1, kSkipped, "sweep-mode-overlaps"}, {2, kChecked, read}, {3, kChecked, read}},
       "Skipped: personality 1 takes 20 channels, which at address 1 would run into "
       "7FF1:00000042, from channel 15 \u2014 the unit would take that unit's channels, and a load "
       "in it would drive both. Nothing was sent."},
      {"a neighbour inside its own channels", {"aura", "dimmer"}, at(1, 5, {20, 10, 8}, 2),
       {{1, kChecked, read}, {2, kChecked, read}, {3, kChecked, read}}, ""},
      {"the original mode is entered over a neighbour", {"aura", "dimmer"},
       at(1, 20, {14, 25, 30}, 2), {{1, kChecked, read}, {2, kChecked, read}, {3, kChecked, read}},
       ""},
      {"only the added channels are tested", {"aura", "dimmer"}, at(1, 27, {14, 25, 30}, 2),
       {{1, kChecked, read}, {2, kChecked, read}, {3, kSkipped, "sweep-mode-overlaps"}}, ""},
      {"the original mode past the end", {"aura"}, at(490, {}, {14, 25, 30}, 2),
       {{1, kChecked, read}, {2, kSkipped, "sweep-mode-past-end"}, {3, kSkipped, "sweep-mode-past-end"}},
       ""},
      {"unknown footprints beside a neighbour", {"aura", "dimmer"},
       [](test::SweepBench& b) {
         // Without descriptions the footprints of personalities 1 and 3 cannot be known.
         // Personality 2, which the unit is already in, is still entered.
         b.unit(kAura).silent_pids = {rdm::pid::kDmxPersonalityDescription};
       },
       {{1, kSkipped, "sweep-mode-footprint-unknown"}, {2, kChecked, read},
        {3, kSkipped, "sweep-mode-footprint-unknown"}},
       "Skipped: personality 1 does not say how many channels it takes, and with other units on "
       "the line it could run into theirs. Nothing was sent."},
      {"unknown footprints alone on the line", {"aura"},
       [](test::SweepBench& b) {
         // The same silence with no neighbour on the line: there is nobody to run into, so an
         // unknown footprint is no reason to skip.
         b.unit(kAura).silent_pids = {rdm::pid::kDmxPersonalityDescription};
       },
       {{1, kChecked, read}, {2, kChecked, read}, {3, kChecked, read}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SweepBench bench(test::line_of(c.line));
    c.arrange(bench);
    auto sweep = ModeSweep::start(bench.controller, request_for(kAura), kNoModels, kEn);
    ASSERT_TRUE(sweep) << sweep.error().message();
    enter_all(*sweep, bench);
    std::vector<Entered> got;
    // Counts skipped columns, for the comparison with the wanted list at the end of the loop.
    std::size_t skipped_sets = 0;
    for (const SweepColumn& col : sweep->columns()) {
      got.push_back({col.personality, col.outcome, col.sentence.id()});
      if (col.outcome == kSkipped) {
        // A skipped column has no edit report, which is how a reader tells it from a mode that was
        // tried.
        EXPECT_FALSE(col.entered);
        ++skipped_sets;
      }
    }
    EXPECT_EQ(got, c.want);
    if (!c.sentence.empty()) {
      for (const SweepColumn& col : sweep->columns()) {
        if (col.outcome != kSkipped) continue;
        EXPECT_EQ(col.sentence.text(), c.sentence);
        // The case holds the sentence of the first skipped column, so later ones are compared by
        // their id alone.
        break;
      }
    }
    // A skipped mode sends nothing: one SET per mode the unit changed into.
    std::size_t changed = 0;
    // A mode the unit is already in comes back Unchanged and costs no SET. With mode 1 skipped and
    // the unit in 2, as in the case of the neighbour at 15, only the step to 3 is sent, so one SET
    // is expected for two checked columns.
    for (const SweepColumn& col : sweep->columns())
      if (col.entered && col.entered->outcome == edit::EditOutcome::Changed) ++changed;
    EXPECT_EQ(bench.line->sets().size(), changed);
    EXPECT_EQ(skipped_sets, static_cast<std::size_t>(std::count_if(
                                c.want.begin(), c.want.end(),
                                [](const Entered& e) { return e.outcome == kSkipped; })));
  }
}

TEST(ModeSweep, AWholeSweepOfTheAuraReportsEachModeAndPutsItBack) {
  test::SweepBench bench(test::line_of({"aura", "dimmer"}));
  auto sweep = ModeSweep::start(bench.controller, request_for(kAura), kNoModels, kEn);
  ASSERT_TRUE(sweep) << sweep.error().message();
  // The tape length here marks the end of start's own traffic, for the check on the wire further
  // down.
  const std::size_t after_start = bench.tape.size();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sweep->enter(bench.controller, kNoPids, kNoModels, kEn));
  ASSERT_EQ(sweep->columns().size(), 3u);
  ASSERT_TRUE(sweep->last_report());  // the report of the mode entered last
  EXPECT_EQ(sweep->last_report()->config.personality, 3);
  // Someone moved the unit meanwhile: the address goes back too.
  bench.unit(kAura).dmx_start_address = 300;
  // Marks where the finish begins on the tape, so its SETs can be read apart from those that
  // entered the modes.
  const std::size_t before_finish = bench.tape.size();
  // finish is called on an rvalue and hands over the columns in the record, so the sweep is not
  // touched after this.
  const SweepRecord record = std::move(*sweep).finish(bench.controller, kEn);

  std::vector<std::uint16_t> footprints;
  for (const SweepColumn& c : record.columns) {
    SCOPED_TRACE(int(c.personality));
    EXPECT_EQ(c.outcome, ColumnOutcome::Checked);
    ASSERT_TRUE(c.entered);
    EXPECT_TRUE(c.taken_at_unix_ms && c.rollup);
    footprints.push_back(c.footprint.value_or(0));
  }
  EXPECT_EQ(footprints, (std::vector<std::uint16_t>{14, 25, 30}));
  EXPECT_EQ(record.columns[0].description, "Basic (8-bit)");
  EXPECT_EQ(record.columns[0].entered->outcome, edit::EditOutcome::Changed);
  EXPECT_EQ(record.columns[1].entered->outcome, edit::EditOutcome::Changed);
  EXPECT_EQ(record.columns[2].sentence.id(), "sweep-column-read");
  // The status that holds only in personality 3 tells the modes apart.
  const auto status_in_3 = std::find_if(record.differences.begin(), record.differences.end(),
                                        [](const SweepDifference& d) {
                                          // A difference need not carry a line, so it is tested
                                          // before its section is read.
                                          return d.line && d.line->section == findings::symptom::Section::Status;
                                        });
  ASSERT_NE(status_in_3, record.differences.end());
  EXPECT_EQ(status_in_3->personalities, (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(status_in_3->sentence.text(), "Only in mode 3");

  EXPECT_TRUE(record.restored);
  // Two edits in a fixed order, personality first and address second. Both are Changed here: the
  // sweep left the unit in 3 where it was in 2, and the address was moved from 1 to 300.
  ASSERT_EQ(record.restore.size(), 2u);
  EXPECT_EQ(record.restore[0].setting, edit::EditSetting::Personality);
  EXPECT_EQ(record.restore[0].outcome, edit::EditOutcome::Changed);
  EXPECT_EQ(record.restore[1].setting, edit::EditSetting::Address);
  EXPECT_EQ(record.restore[1].outcome, edit::EditOutcome::Changed);
  // Read from the simulated unit itself, so the record's word is not the only proof that the unit
  // is back.
  EXPECT_EQ(bench.unit(kAura).personality, 2);
  EXPECT_EQ(bench.unit(kAura).dmx_start_address, 1);
  EXPECT_FALSE(record.incomplete);
  EXPECT_EQ(record.model, "MAC Aura");
  EXPECT_EQ(record.personality_count, 3);
  EXPECT_EQ(record.original, (Original{2, 1}));
  EXPECT_THAT(record.summary.text(),
              HasSubstr("4D50:0A1B2C3D: 3 of 3 modes checked, "));
  EXPECT_THAT(record.summary.text(), HasSubstr(" Back in personality 2 at address 1."));
  EXPECT_TRUE(record.notes.empty());
  EXPECT_TRUE(record.problems.empty());

  // On the wire, as an outside dissector reads it: nothing set before the
  // first mode, and the personality put back before the address.
  if (!test::have_tshark()) GTEST_SKIP() << "tshark is not installed";
  // GTEST_SKIP leaves the test on a machine without tshark, so expectations that do not need it
  // belong above this point.
  const auto all = test::dissected(bench.tape);
  // The tape holds other exchanges besides requests, while the dissected rows are requests only.
  // The tape position after_start therefore has to be turned into a row count, using the same two
  // kinds that dissected() lets through.
  std::size_t requests_in_start = 0;
  for (std::size_t i = 0; i < after_start; ++i)
    if (bench.tape[i].kind == rdm::wire::Kind::Request || bench.tape[i].kind == rdm::wire::Kind::Patient)
      ++requests_in_start;
  // Guards the indexing below and also fails when the dissector gave no rows, which would
  // otherwise let the loop pass on nothing.
  ASSERT_GT(all.size(), requests_in_start);
  for (std::size_t i = 0; i < requests_in_start; ++i) EXPECT_NE(all[i][0], "0x30") << i;
  std::vector<std::vector<std::string>> restore_sets;
  for (const auto& row : test::dissected(bench.tape, before_finish))
    if (row[0] == "0x30") restore_sets.push_back(row);
  // Each row is command class, PID and start address. Of the finish's requests just the two SETs
  // are kept: the personality's PID comes first, then the address's, carrying 1.
  ASSERT_EQ(restore_sets.size(), 2u);
  EXPECT_EQ(restore_sets[0][1], "0x00e0");
  EXPECT_EQ(restore_sets[1][1], "0x00f0");
  EXPECT_EQ(restore_sets[1][2], "1");
}

TEST(ModeSweep, TheModeTheUnitIsInIsReportedOnWithNothingSent) {
  test::SweepBench bench(test::line_of({"aura"}));
  auto sweep = ModeSweep::start(bench.controller, request_for(kAura, {2, 3}), kNoModels, kEn);
  ASSERT_TRUE(sweep) << sweep.error().message();
  // Picks are entered in ascending order, so the first is 2, the personality the unit is already
  // in.
  auto first = sweep->enter(bench.controller, kNoPids, kNoModels, kEn);
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->outcome, ColumnOutcome::Checked);
  ASSERT_TRUE((*first)->entered);
  EXPECT_EQ((*first)->entered->outcome, edit::EditOutcome::Unchanged);
  EXPECT_TRUE(bench.line->sets().empty());
  // moved() stays false because entering mode 2 changed nothing, and that is why the finish has
  // nothing to undo and its restore list is empty.
  EXPECT_FALSE(sweep->moved());
  // Only ever in its own mode: the finish sends nothing and says "yes".
  sweep->stop();
  const SweepRecord record = std::move(*sweep).finish(bench.controller, kEn);
  EXPECT_TRUE(record.restored);
  EXPECT_TRUE(record.restore.empty());
  EXPECT_TRUE(bench.line->sets().empty());
  EXPECT_THAT(record.summary.text(), ::testing::EndsWith("Back in personality 2 at address 1."));
}

// With this lock the unit refuses the SET of its personality, which gives the finish a clear
// refusal instead of silence.
rdm::sim::SimLock engaged_lock() {
  rdm::sim::SimLock lock;
  lock.states = {"Front panel", "Front panel and RDM"};
  lock.state = 2;
  return lock;
}

// Runs the finish against a unit that takes, ignores or refuses what it is sent, and checks the
// record, the number of tries and the marker's task entry together.
TEST(ModeSweepFinish, PuttingBack) {
  struct Case {
    std::string name;
    std::function<void(test::SweepBench&)> arrange;  // after the modes, before the finish
    bool restored;
    std::vector<edit::EditOutcome> restore;
    std::size_t personality_sets;  // sent by the finish
    std::string summary_end;
    // Empty when the entry must be gone after the finish, which is the case where the unit is
    // fully back.
    std::optional<std::uint8_t> kept_now;  // the marker's entry when kept
  };
  using O = edit::EditOutcome;
  // Silence is retried and refusal is not: two unanswered SETs plus the one that lands make 3,
  // while a locked unit gets 1. An Unchanged address means it already read 1. The entry kept in
  // the marker follows what was reached: still 3 when the personality was refused, but 2 when only
  // the address failed.
  const std::vector<Case> cases = {
      {"taken at once", [](test::SweepBench&) {}, true, {O::Changed, O::Unchanged}, 1,
       "Back in personality 2 at address 1.", std::nullopt},
      {"unverified twice, then changed",
       [](test::SweepBench& b) { b.line->unanswered_personality_sets = 2; }, true,
       {O::Changed, O::Unchanged}, 3, "Back in personality 2 at address 1.", std::nullopt},
      {"refused, not tried again",
       [](test::SweepBench& b) { b.unit(kAura).lock = engaged_lock(); }, false,
       {O::Refused, O::Unchanged}, 1,
       "NOT put back: it may still be in personality 3 \u2014 it was 2 at address 1.", 3},
      {"the address not taken",
       [](test::SweepBench& b) {
         b.unit(kAura).dmx_start_address = 100;
         b.unit(kAura).unanswered_set_pids = {rdm::pid::kDmxStartAddress};
       },
       false, {O::Changed, O::Unverified}, 1,
       "Back in personality 2, but NOT put back on address 1.", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory per case, so a task entry kept by one case cannot show up in the next.
    testing::TempDir dir;
    state::running::Marking marking{"sim", std::nullopt, state::running::Marker::create(dir.path(), "bench", 7, "app"),
                             true};
    test::SweepBench bench(test::line_of({"aura"}));
    // Personality 2, the original, is left out on purpose: the sweep then ends in 3 and the finish
    // has a real change to make.
    auto started = ModeSweep::start(bench.controller, request_for(kAura, {1, 3}), kNoModels, kEn);
    ASSERT_TRUE(started) << started.error().message();
    // The entry is written from the state start read, before any mode is entered. The guard then
    // moves into the sweep, which keeps the entry current and decides at the finish whether it
    // goes.
    auto guard = marking.begin_sweep(kAura, started->state());
    ASSERT_TRUE(guard);
    ModeSweep sweep = std::move(*started).with_task(std::move(*guard));
    enter_all(sweep, bench);
    EXPECT_EQ(marking.marker->file().tasks.at(0).sweep->personality_now, 3);
    // Done after the modes are entered, so a lock or a lost SET meets the finish and not the sweep
    // itself.
    c.arrange(bench);
    // The SETs that entered modes 1 and 3 lie before this mark and must not count as tries of the
    // finish.
    const std::size_t sets_before = bench.line->sets().size();
    const SweepRecord record = std::move(sweep).finish(bench.controller, kEn);

    EXPECT_EQ(record.restored, c.restored);
    std::vector<edit::EditOutcome> outcomes;
    for (const auto& r : record.restore) outcomes.push_back(r.outcome);
    EXPECT_EQ(outcomes, c.restore);
    std::size_t personality_sets = 0;
    const auto sets = bench.line->sets();
    for (std::size_t i = sets_before; i < sets.size(); ++i)
      if (sets[i].first == rdm::pid::kDmxPersonality) ++personality_sets;
    EXPECT_EQ(personality_sets, c.personality_sets);
    EXPECT_THAT(record.summary.text(), ::testing::EndsWith(c.summary_end));
    const auto tasks = marking.marker->file().tasks;
    if (c.kept_now) {
      ASSERT_EQ(tasks.size(), 1u);
      // The kept entry holds the original personality and address, then the personality the unit
      // is now in: enough to put it back later.
      EXPECT_EQ(tasks[0].sweep, (state::running::SweepState{2, 1, *c.kept_now}));
    } else {
      EXPECT_TRUE(tasks.empty());
    }
  }
}

TEST(ModeSweep, ResultsForTheNewestColumnAndAnEarlyFinish) {
  test::SweepBench bench(test::line_of({"aura"}));
  // At 485, personality 2's 30 channels run past 512.
  set_footprints(bench.unit(kAura), {14, 30, 25});
  // Personality 3 at 485 ends on 509 and personality 1 on 498, so the middle mode is the one that
  // gets skipped.
  bench.unit(kAura).personality = 3;
  bench.unit(kAura).dmx_start_address = 485;
  auto sweep = ModeSweep::start(bench.controller, request_for(kAura), kNoModels, kEn);
  ASSERT_TRUE(sweep) << sweep.error().message();
  // Nothing entered yet: dropped.
  sweep->record_check_failed(text::Sentence("x", {}, "x"));
  auto first = sweep->enter(bench.controller, kNoPids, kNoModels, kEn);
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->outcome, ColumnOutcome::Checked);
  walk::WalkRecord walk_1, walk_2;
  // The two walks differ in their number alone, so the record can show which of them was kept.
  walk_1.personality = 1;
  walk_2.personality = 2;
  sweep->record_walk(walk_1);
  sweep->record_walk(walk_2);  // replaces the first
  auto second = sweep->enter(bench.controller, kNoPids, kNoModels, kEn);
  ASSERT_TRUE(second && *second);
  EXPECT_EQ((*second)->outcome, ColumnOutcome::Skipped);
  sweep->record_load(load::LoadReport{});  // a skipped column keeps no load
  sweep->stop();
  auto none = sweep->enter(bench.controller, kNoPids, kNoModels, kEn);
  ASSERT_TRUE(none);
  // Personality 3 is still waiting, but after stop() enter answers null as if the list were done.
  EXPECT_EQ(*none, nullptr);

  const SweepRecord record = std::move(*sweep).finish(bench.controller, kEn);
  // The finish adds a column for the picked mode that was not entered, so the record covers the
  // three picks even after an early stop.
  ASSERT_EQ(record.columns.size(), 3u);
  EXPECT_EQ(record.columns[0].walk, walk_2);
  EXPECT_FALSE(record.columns[0].check_failed);
  EXPECT_FALSE(record.columns[1].load);
  EXPECT_EQ(record.columns[2].outcome, ColumnOutcome::NotReached);
  EXPECT_EQ(record.columns[2].sentence.text(), "The sweep stopped before personality 3.");
  // Footprint and description come from the unit's list, which start has read, so a mode that was
  // not entered can still be described.
  EXPECT_EQ(record.columns[2].footprint, 25);
  EXPECT_EQ(record.columns[2].description, "Extended");
  EXPECT_TRUE(record.incomplete);
  // An early stop does not spare the way back: the unit was left in personality 1 and the finish
  // returns it to 3.
  EXPECT_TRUE(record.restored);
  EXPECT_EQ(bench.unit(kAura).personality, 3);
}

}  // namespace mode_sweep_test
}  // namespace veltrix::tasks::sweep
