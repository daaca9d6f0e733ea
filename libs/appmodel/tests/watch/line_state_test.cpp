// The line's state through the model: line order, marks and rollups read off
// its snapshots, identities, findings and the line monitor; the refresh of
// the line's findings and complaint readings.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "fake_rig.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/patch.hpp"
#include "veltrix/appmodel/watch/units_in_line_order.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace line_state_test {

// The UID of the seeded tests' unit `n`.
std::string uid_of(unsigned n) {
  char text[16];
  std::snprintf(text, sizeof text, "7FF0:%08X", n);
  return text;
}

using findings::assess::Finding;
using findings::assess::Severity;
using findings::line::LineFinding;
using findings::symptom::Symptom;
using testing::FakeLineClient;
using testing::wait_until;

Fixture unit(const std::string& uid, std::optional<std::uint16_t> universe = std::nullopt,
             std::optional<std::uint16_t> start = std::nullopt) {
  Fixture row;
  row.uid = uid;
  row.universe = universe;
  if (start) {
    row.identity.emplace();
    row.identity->info.dmx_start_address = *start;
    row.identity->info.dmx_footprint = 4;
  }
  return row;
}

Snapshot read(std::uint16_t start, Severity rollup = Severity::Ok) {
  auto snapshot = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  snapshot->config.start_address = start;
  snapshot->config.footprint = 8;
  snapshot->rollup = rollup;
  return snapshot;
}

// The seeded tests' severities, picked by index.
const Severity kSeverities[] = {Severity::Ok, Severity::Warning, Severity::Error};

// A seeded finding naming one to three units, each `some_uid()`, at a
// severity picked by `pick`.
template <class Pick, class SomeUid>
LineFinding some_finding(Pick& pick, SomeUid& some_uid) {
  LineFinding finding;
  for (int n = pick(3); n >= 0; --n) finding.uids.push_back(*rdm::Uid::parse(some_uid()));
  finding.finding = Finding(kSeverities[static_cast<std::size_t>(pick(3))], "x", {}, "x");
  return finding;
}

std::vector<std::string> uids(const std::vector<Fixture>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.uid);
  return out;
}

TEST(LineState, UnitsInLineOrder) {
  ModelServicesForTest test;
  AppModel model(test.services());
  // The snapshot's patch wins over the identity's; unpatched units follow in UID order.
  TestAccess::set_fixtures(model, {unit("7FF0:00000009"), unit("7FF0:00000005", std::nullopt, 300),
                                   unit("7FF0:00000001"), unit("7FF0:00000004", std::nullopt, 1),
                                   unit("7FF0:00000003", std::nullopt, 100), unit("7FF0:00000002", 1, 1)});
  TestAccess::set_snapshots(model.readings(), {{"7FF0:00000004", read(200)}, {"7FF0:00000003", read(100)}});
  EXPECT_EQ(uids(model.fixtures_on_universe(std::nullopt)),
            (std::vector<std::string>{"7FF0:00000003", "7FF0:00000004", "7FF0:00000005",
                                      "7FF0:00000001", "7FF0:00000009"}));
  EXPECT_EQ(uids(model.fixtures_on_universe(1)), std::vector<std::string>{"7FF0:00000002"});
  EXPECT_EQ(model.watch_model().patch_label(unit("7FF0:00000004", std::nullopt, 1)), "200–207");
  EXPECT_EQ(model.watch_model().patch_label(unit("7FF0:00000005", std::nullopt, 300)), "300–303");
  EXPECT_EQ(model.watch_model().patch_label(unit("7FF0:00000001")), std::nullopt);
}

// The units the model keeps in line order, through what the model's own
// writers change (a read taken in, the readings set whole, an identity, the
// list set anew), stand as the units ordered anew from the list and its
// readings as they are.
TEST(LineState, UnitsKeptInLineOrderStandAsOrderedAnew) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    ModelServicesForTest test;
    AppModel model(test.services());
    const std::vector<std::optional<std::uint16_t>> universes = {std::nullopt, 1, 2};
    std::vector<Fixture> fixtures;
    for (int n = 1; n <= 24; ++n) fixtures.push_back(unit(uid_of(n), universes[static_cast<std::size_t>(n % 3)]));
    TestAccess::set_fixtures(model, fixtures);
    const UnitsInLineOrder::KeyOf key_of = [&model](const Fixture& one) {
      return line_order_key(model.watch_model().patch(one));
    };
    for (int turn = 0; turn < 200; ++turn) {
      const std::string uid = uid_of(1 + pick(26));  // now and then one not listed
      switch (pick(5)) {
        case 0:
        case 1:  // a read taken in
          TestAccess::set_snapshot(model.readings(), uid, read(static_cast<std::uint16_t>(1 + pick(6) * 50)));
          break;
        case 2: {  // the readings set whole: some come, some change, some go
          SnapshotsByUid all = model.readings().snapshots();
          for (int n = 0; n < 3; ++n) {
            const std::string some = uid_of(1 + pick(26));
            if (pick(3) == 0)
              all.erase(some);
            else
              all[some] = read(static_cast<std::uint16_t>(1 + pick(6) * 50));
          }
          TestAccess::set_snapshots(model.readings(), all);
          break;
        }
        case 3: {  // an identity read first: its patch places an unread unit
          rdm::DeviceIdentity identity;
          identity.info.dmx_start_address = static_cast<std::uint16_t>(1 + pick(6) * 50);
          identity.info.dmx_footprint = 4;
          TestAccess::set_fixture_identity(model, uid, identity);
          break;
        }
        default: {  // the list set anew
          std::vector<Fixture> now = model.fixtures();
          if (pick(2) == 0 && !now.empty())
            now[static_cast<std::size_t>(pick(static_cast<int>(now.size())))].universe =
                universes[static_cast<std::size_t>(pick(3))];
          else
            std::shuffle(now.begin(), now.end(), random);
          TestAccess::set_fixtures(model, now);
          break;
        }
      }
      for (const auto& universe : universes) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ASSERT_EQ(model.units_on(universe), UnitsInLineOrder::ordered(model.fixtures(), universe, key_of));
      }
    }
  }
}

TEST(LineState, MarksAndRollupsOfTheSingleLine) {
  ModelServicesForTest test;
  AppModel model(test.services());
  const Fixture a = unit("7FF0:00000001"), b = unit("7FF0:00000002");
  TestAccess::set_fixtures(model, {a, b});
  EXPECT_EQ(model.watch_model().line_rollup(), std::nullopt);  // nothing read, nothing found
  TestAccess::set_snapshots(model.readings(), {{a.uid, read(1)}});
  EXPECT_EQ(model.watch_model().line_rollup(), Severity::Ok);
  EXPECT_FALSE(model.watch_model().has_problem(b));

  // A finding across lines names the unread unit: it is marked, the line warns.
  LineFinding across;
  across.uids = {*rdm::Uid::parse(b.uid)};
  across.finding = Finding(Severity::Warning, "x", {}, "x");
  TestAccess::set_across(model, {across});
  EXPECT_TRUE(model.watch_model().has_problem(b));
  EXPECT_EQ(model.watch_model().line_rollup(), Severity::Warning);

  // The whole-line monitor hearing silence makes the line an error.
  auto watch = std::make_shared<LineMonitorState>(session::LineStart{}, std::chrono::seconds(2),
                                                  false, std::chrono::system_clock::time_point{});
  watch->uids = {a.uid};
  TestAccess::set_latest(*watch, {{a.uid, tasks::poll::LeanSample{}}});  // unanswered
  TestAccess::set_line_monitor(model.monitor_model(), watch);
  EXPECT_FALSE(model.watch_model().has_problem(a));  // not running
  TestAccess::set_running(*watch, true);
  EXPECT_TRUE(model.watch_model().has_problem(a));
  EXPECT_EQ(model.watch_model().line_rollup(), Severity::Error);
}

TEST(LineState, AUniverseLinesProblemsAndRollup) {
  ModelServicesForTest test;
  AppModel model(test.services());
  TestAccess::set_fixtures(model,
      {unit("7FF0:00000001", 2), unit("7FF0:00000002", 2), unit("7FF0:00000003", 3)});
  TestAccess::set_snapshots(model.readings(), {{"7FF0:00000001", read(1, Severity::Warning)},
                                       {"7FF0:00000002", read(10)},
                                       {"7FF0:00000003", read(1, Severity::Error)}});
  UniverseLine line;
  line.universe = 2;
  line.uids = {"7FF0:00000001", "7FF0:00000002"};
  TestAccess::set_universes(model, {line});
  EXPECT_EQ(model.watch_model().problems_in(line), 1u);
  EXPECT_EQ(model.watch_model().rollup(line), Severity::Warning);
  line.twins = {"7FF0:00000003", "7FF0:00000004"};
  line.error = "the node did not answer";
  EXPECT_EQ(model.watch_model().problems_in(line), 4u);
  EXPECT_EQ(model.watch_model().rollup(line), Severity::Error);
}

// A universe's problem count and rollup mark its units with the UIDs its
// findings name gathered once; each stands as the units marked one by one
// (has_problem), whatever the findings, the across list, the reads and the
// line monitor say.
TEST(LineState, ProblemsAndRollupsStandAsEachUnitMarkedAlone) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    ModelServicesForTest test;
    AppModel model(test.services());
    std::vector<Fixture> fixtures;
    for (int n = 1; n <= 18; ++n) fixtures.push_back(unit(uid_of(n), static_cast<std::uint16_t>(1 + n % 2)));
    fixtures.push_back(unit("7ff0:00000013", 1));  // written otherwise than findings write a UID
    TestAccess::set_fixtures(model, fixtures);
    const auto some_uid = [&] { return uid_of(1 + pick(22)); };
    const auto finding = [&] { return some_finding(pick, some_uid); };
    auto watch = std::make_shared<LineMonitorState>(session::LineStart{}, std::chrono::seconds(2), false,
                                                    std::chrono::system_clock::time_point{});
    TestAccess::set_line_monitor(model.monitor_model(), watch);
    for (int turn = 0; turn < 120; ++turn) {
      std::vector<UniverseLine> lines;
      for (std::uint16_t universe : {1, 2}) {
        UniverseLine line;
        line.universe = universe;
        std::vector<LineFinding> found;
        for (int n = pick(4); n > 0; --n) found.push_back(finding());
        line.line_findings = findings::line::LineFindingRows(found);
        lines.push_back(line);
      }
      TestAccess::set_universes(model, lines);
      std::vector<LineFinding> across;
      for (int n = pick(3); n > 0; --n) across.push_back(finding());
      TestAccess::set_across(model, across);
      SnapshotsByUid reads;
      for (const Fixture& one : fixtures)
        if (pick(3) > 0) reads[one.uid] = read(1, kSeverities[static_cast<std::size_t>(pick(3))]);
      TestAccess::set_snapshots(model.readings(), reads);
      watch->uids = {uid_of(1 + pick(18)), uid_of(1 + pick(18))};
      watch->universe = static_cast<std::uint16_t>(1 + pick(2));
      TestAccess::set_latest(*watch, {{watch->uids.front(), tasks::poll::LeanSample{}}});
      TestAccess::set_running(*watch, pick(3) == 0);
      for (const UniverseLine& line : model.universes()) {
        SCOPED_TRACE("turn " + std::to_string(turn) + ", universe " + std::to_string(line.universe));
        const std::vector<Fixture>& units = model.watch_model().fixtures_in(line);
        std::vector<UnitMark> marks;
        std::size_t marked = 0;
        for (const Fixture& one : units) {
          UnitMark mark;
          if (const auto found = reads.find(one.uid); found != reads.end()) mark.read = found->second->rollup;
          mark.problem = model.watch_model().has_problem(one);
          marked += mark.problem ? 1 : 0;
          marks.push_back(mark);
        }
        ASSERT_EQ(model.watch_model().problems_in(line),
                  problem_count(marked, line.unresolved, line.roster, line.twins.size(), line.error.has_value()));
        const bool silent = watch->running() && watch->universe == line.universe && !watch->silent_now().empty();
        ASSERT_EQ(model.watch_model().rollup(line),
                  rollup({marks, line.line_findings, line.unresolved, line.roster, false, silent}));
      }
    }
  }
}

// What a universe's (and the single line's) units add up to, kept per
// universe as units are read: through the model's own writers (a read taken
// in, the readings set whole with some gone, an identity, the list set anew
// with units moving, coming, going and one listed twice, those left alone,
// the findings, a line monitor started and stopped), asked only now and then
// so changes pile up, the problem counts, rollups and units chosen stand as
// each unit marked and counted anew.
TEST(LineState, UnitTalliesKeptAsUnitsAreReadStandAsCountedAnew) {
  const std::vector<std::optional<std::uint16_t>> universes = {std::nullopt, 1, 2};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    ModelServicesForTest test;
    AppModel model(test.services());
    std::vector<Fixture> fixtures;
    for (int n = 1; n <= 24; ++n) fixtures.push_back(unit(uid_of(n), universes[static_cast<std::size_t>(n % 3)]));
    fixtures.push_back(unit("7ff0:00000013", 1));  // written otherwise than findings write a UID
    TestAccess::set_fixtures(model, fixtures);
    const auto some_uid = [&] { return uid_of(1 + pick(27)); };  // now and then one not listed
    const auto finding = [&] { return some_finding(pick, some_uid); };
    const auto some_findings = [&] {
      std::vector<LineFinding> found;
      for (int n = pick(4); n > 0; --n) found.push_back(finding());
      return found;
    };
    const auto some_read = [&] {
      return read(static_cast<std::uint16_t>(1 + pick(6) * 50), kSeverities[static_cast<std::size_t>(pick(3))]);
    };
    auto watch = std::make_shared<LineMonitorState>(session::LineStart{}, std::chrono::seconds(2), false,
                                                    std::chrono::system_clock::time_point{});
    TestAccess::set_line_monitor(model.monitor_model(), watch);
    const auto set_lines = [&] {
      std::vector<UniverseLine> lines;
      for (std::uint16_t universe : {1, 2}) {
        UniverseLine line;
        line.universe = universe;
        line.line_findings = findings::line::LineFindingRows(some_findings());
        lines.push_back(line);
      }
      TestAccess::set_universes(model, lines);
    };
    set_lines();
    // The whole: each unit marked alone, its reading looked up, its choice asked.
    struct Counted {
      std::size_t marked = 0;
      std::size_t chosen = 0;
      std::vector<UnitMark> marks;
    };
    const auto counted = [&](const std::vector<Fixture>& units) {
      Counted out;
      for (const Fixture& one : units) {
        UnitMark mark;
        if (const auto found = model.readings().snapshots().find(one.uid); found != model.readings().snapshots().end())
          mark.read = found->second->rollup;
        mark.problem = model.watch_model().has_problem(one);
        out.marked += mark.problem ? 1 : 0;
        out.chosen += model.readings().left_alone().contains(one.uid) ? 0 : 1;
        out.marks.push_back(mark);
      }
      return out;
    };
    for (int turn = 0; turn < 300; ++turn) {
      for (int change = pick(3); change >= 0; --change) {
        switch (pick(9)) {
          case 0:
          case 1:
          case 2:  // a read taken in
            TestAccess::set_snapshot(model.readings(), some_uid(), some_read());
            break;
          case 3: {  // the readings set whole: some come, some change, some go
            SnapshotsByUid all = model.readings().snapshots();
            for (int n = 0; n < 3; ++n) {
              if (pick(3) == 0)
                all.erase(some_uid());
              else
                all[some_uid()] = some_read();
            }
            TestAccess::set_snapshots(model.readings(), all);
            break;
          }
          case 4: {  // an identity read first
            rdm::DeviceIdentity identity;
            identity.info.dmx_start_address = static_cast<std::uint16_t>(1 + pick(6) * 50);
            identity.info.dmx_footprint = 4;
            TestAccess::set_fixture_identity(model, some_uid(), identity);
            break;
          }
          case 5: {  // the list set anew: a unit moves universe, goes, comes, or is listed twice
            std::vector<Fixture> now = model.fixtures();
            const auto any = [&] { return static_cast<std::size_t>(pick(static_cast<int>(now.size()))); };
            switch (pick(4)) {
              case 0:
                if (!now.empty()) now[any()].universe = universes[static_cast<std::size_t>(pick(3))];
                break;
              case 1:
                if (!now.empty()) now.erase(now.begin() + static_cast<std::ptrdiff_t>(any()));
                break;
              case 2:
                now.push_back(unit(some_uid(), universes[static_cast<std::size_t>(pick(3))]));
                break;
              default:
                if (!now.empty()) {
                  Fixture again = now[any()];
                  again.universe = std::nullopt;  // a single line's unit heard twice
                  now.push_back(again);
                }
            }
            std::shuffle(now.begin(), now.end(), random);
            TestAccess::set_fixtures(model, now);
            break;
          }
          case 6: {  // units left alone
            std::set<std::string> alone;
            for (int n = pick(5); n > 0; --n) alone.insert(some_uid());
            TestAccess::set_left_alone(model.readings(), alone);
            break;
          }
          case 7:  // the findings
            if (pick(2) == 0)
              set_lines();
            else if (pick(2) == 0)
              TestAccess::set_across(model, some_findings());
            else
              TestAccess::set_line_findings(model.watch_model(), some_findings());
            break;
          default:  // the line monitor started or stopped
            watch->uids = {some_uid(), some_uid()};
            watch->universe = universes[static_cast<std::size_t>(pick(3))];
            TestAccess::set_latest(*watch, {{watch->uids.front(), tasks::poll::LeanSample{}}});
            TestAccess::set_running(*watch, pick(3) == 0);
        }
      }
      if (pick(3) != 0) continue;  // asked now and then
      const auto silent_on = [&](std::optional<std::uint16_t> universe) {
        return watch->running() && watch->universe == universe && !watch->silent_now().empty();
      };
      for (const UniverseLine& line : model.universes()) {
        SCOPED_TRACE("turn " + std::to_string(turn) + ", universe " + std::to_string(line.universe));
        const Counted whole = counted(model.watch_model().fixtures_in(line));
        ASSERT_EQ(model.watch_model().problems_in(line),
                  problem_count(whole.marked, line.unresolved, line.roster, line.twins.size(), line.error.has_value()));
        ASSERT_EQ(model.watch_model().rollup(line),
                  rollup({whole.marks, line.line_findings, line.unresolved, line.roster, false, silent_on(line.universe)}));
        ASSERT_EQ(model.watch_model().units_chosen_in(line), whole.chosen);
      }
      SCOPED_TRACE("turn " + std::to_string(turn) + ", the single line");
      const Counted whole = counted(model.units_on(std::nullopt));
      ASSERT_EQ(model.watch_model().line_rollup(),
                rollup({whole.marks, model.watch_model().line_findings(), model.reading_model().unresolved(),
                        model.reading_model().roster(), false, silent_on(std::nullopt)}));
    }
  }
}

TEST(LineState, RefreshAsksForTheChosenUnitsThenRereadsComplaints) {
  ModelServicesForTest test;
  AppModel model(test.services());
  auto line = std::make_shared<FakeLineClient>();
  TestAccess::set_fixtures(model, {unit("7FF0:00000001"), unit("7FF0:00000002"), unit("7FF0:00000003")});
  TestAccess::set_left_alone(model.readings(), {"7FF0:00000002"});
  TestAccess::set_snapshots(model.readings(), {{"7FF0:00000003", read(1)}});
  TestAccess::set_complaints(model.knowledge_model(), 
      {{"7FF0:00000003", {Symptom::Dim}}, {"7FF0:00000001", {}}});

  model.watch_model().refresh_line();  // no line: nothing asked, nothing changed
  EXPECT_TRUE(line->calls.empty());

  TestAccess::set_client(model, line);
  LineFinding found;
  found.finding = Finding(Severity::Error, "line-overlap", {}, "overlap");
  line->answer("line_findings", std::vector<LineFinding>{found});
  line->answer("read_complaint", std::vector<findings::symptom::SymptomReading>(2));
  model.watch_model().refresh_line();
  ASSERT_TRUE(wait_until(
      [&] { return model.knowledge_model().complaint_readings().contains("7FF0:00000003"); }));
  EXPECT_EQ(std::get<0>(line->last("line_findings")->arguments<std::vector<std::string>>()),
            (std::vector<std::string>{"7FF0:00000001", "7FF0:00000003"}));
  EXPECT_EQ(model.watch_model().line_findings(), std::vector<LineFinding>{found});
  EXPECT_EQ(model.watch_model().line_rollup(), Severity::Error);

  // A failed refresh keeps the findings and reports nothing.
  line->refuse("line_findings", client::ClientError("gone"));
  model.watch_model().refresh_line();
  ASSERT_TRUE(wait_until(
      [&] { return static_cast<std::ptrdiff_t>(line->calls.count("read_complaint")) == 2; }));
  EXPECT_EQ(model.watch_model().line_findings(), std::vector<LineFinding>{found});
  EXPECT_FALSE(model.error_message());

  // The units asked about follow the units and those left alone.
  line->answer("line_findings", std::vector<LineFinding>{found});
  const auto asked_about = [&](const std::vector<std::string>& uids) {
    return wait_until([&] {
      const auto last = line->last("line_findings");
      return last && std::get<0>(last->arguments<std::vector<std::string>>()) == uids;
    });
  };
  TestAccess::set_left_alone(model.readings(), {"7FF0:00000003"});
  model.watch_model().refresh_line();
  EXPECT_TRUE(asked_about({"7FF0:00000001", "7FF0:00000002"}));
  TestAccess::set_fixtures(model, {unit("7FF0:00000001"), unit("7FF0:00000002"), unit("7FF0:00000004")});
  model.watch_model().refresh_line();
  EXPECT_TRUE(asked_about({"7FF0:00000001", "7FF0:00000002", "7FF0:00000004"}));
}

// The kept list of units asked about against the list laid out anew from
// the units and those left alone, over seeded runs of changes to either
// (or to neither) between refreshes.
TEST(LineState, TheUnitsAskedAboutEqualTheListLaidOutAnewAfterEveryChange) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 draw(seed);
    ModelServicesForTest test;
    AppModel model(test.services());
    auto line = std::make_shared<FakeLineClient>();
    line->answer("line_findings", std::vector<LineFinding>{});
    TestAccess::set_client(model, line);
    for (int step = 0; step < 40; ++step) {
      switch (draw() % 3) {
        case 0: {  // another list of units, some of them as before
          std::vector<Fixture> units;
          for (unsigned i = 1; i <= 12; ++i)
            if (draw() % 3 != 0) units.push_back(unit(uid_of(i)));
          std::shuffle(units.begin(), units.end(), draw);
          TestAccess::set_fixtures(model, units);
          break;
        }
        case 1: {  // others left alone, listed or not
          std::set<std::string> alone;
          for (unsigned i = 1; i <= 14; ++i)
            if (draw() % 4 == 0) alone.insert(uid_of(i));
          TestAccess::set_left_alone(model.readings(), alone);
          break;
        }
        default:  // nothing changes
          break;
      }
      std::vector<std::string> expected;
      for (const Fixture& unit : model.fixtures())
        if (!model.readings().left_alone().contains(unit.uid)) expected.push_back(unit.uid);
      const std::size_t before = line->calls.count("line_findings");
      model.watch_model().refresh_line();
      ASSERT_TRUE(wait_until([&] { return line->calls.count("line_findings") > before; })) << step;
      EXPECT_EQ(std::get<0>(line->last("line_findings")->arguments<std::vector<std::string>>()), expected)
          << "step " << step;
      for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();  // the refresh ends
    }
  }
}

// A line of two units whose findings are answered by the test, and a
// finding row of that id.
struct EditedLine {
  ModelServicesForTest test;
  AppModel model{test.services()};
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();
  // The single line; on a rig, its universe 1 (the same client asked).
  explicit EditedLine(bool rig = false) {
    if (rig) {
      TestAccess::set_rig_connection(model, std::make_shared<FakeRig>(std::vector<std::uint16_t>{1}));
      UniverseLine one;
      one.universe = 1;
      one.uids = {"7FF0:00000001", "7FF0:00000002"};
      TestAccess::set_universes(model, {one});
    }
    const std::optional<std::uint16_t> universe = rig ? std::optional<std::uint16_t>(1) : std::nullopt;
    TestAccess::set_fixtures(model, {unit("7FF0:00000001", universe), unit("7FF0:00000002", universe)});
    TestAccess::set_client(model, line);
  }
  // The findings the refreshes keep: the watch's, or universe 1's.
  std::vector<LineFinding> findings() const {
    if (!model.rig_connection()) return model.watch_model().line_findings().to_vector();
    return model.universes().front().line_findings.to_vector();
  }
  static LineFinding row(const char* id) {
    LineFinding f;
    f.finding = Finding(Severity::Warning, id, {}, id);
    return f;
  }

  // Each ask answered at once with the next of `answers`, the version it
  // held noted.
  std::vector<findings::line::LineFindingsEdit> answers;
  std::size_t next = 0;
  std::vector<std::uint64_t> held;
  void answer_in_turn() {
    line->hooks["line_findings_edit"] = [this](FakeLineClient::Asked& call) {
      held.push_back(std::get<1>(call.arguments<std::vector<std::string>, std::uint64_t>()));
      call.pending<findings::line::LineFindingsEdit>().complete(answers.at(next++));
    };
  }
  // One refresh run to its end, `asked` answers taken in all by then.
  bool refreshed(std::size_t asked) {
    ended = false;
    refresh_to_end();
    return wait_until([this] { return ended; }) && next == asked;
  }

 private:
  bool ended = false;
  QCoro::Task<> refresh_to_end() {
    co_await model.watch_model().refresh_line();
    ended = true;
  }
};

// The same line, each ask held for the test to answer (in `out`, in the
// order asked), the version it held noted; refresh() starts a refresh and
// leaves it to run, `ended` counts those that ran to their end. Unless
// `shared`, each refresh on the single line asks at once whatever is out, as
// a rig's universes are asked (the oracle of the asks shared).
struct HeldAsks : EditedLine {
  std::vector<testing::Pending<findings::line::LineFindingsEdit>> out;
  int ended = 0;
  explicit HeldAsks(bool rig = false, bool shared = false) : EditedLine(rig) {
    TestAccess::set_line_asks_shared(model.watch_model(), shared);
    line->hooks["line_findings_edit"] = [this](FakeLineClient::Asked& call) {
      held.push_back(std::get<1>(call.arguments<std::vector<std::string>, std::uint64_t>()));
      out.push_back(call.pending<findings::line::LineFindingsEdit>());
    };
  }
  void refresh() { refresh_counted(); }
  // Once `n` asks have been made, or `n` refreshes have ended, in all.
  bool asked(std::size_t n) {
    return wait_until([&] { return out.size() == n; });
  }
  bool refreshes_ended(int n) {
    return wait_until([&] { return ended == n; });
  }
  // The first refresh, its ask answered with `whole` as version 5.
  bool holding(const std::vector<LineFinding>& whole) {
    refresh();
    if (!asked(1)) return false;
    out[0].complete(findings::line::LineFindingsEdit{5, 0, whole, {}});
    return refreshes_ended(1);
  }

 private:
  QCoro::Task<> refresh_counted() {
    co_await model.watch_model().refresh_line();
    ++ended;
  }
};

// The line client's answers taken in as edits of the list held: the first
// whole, the next only its changed rows, each asked from the version of the
// list held; an edit of another list than the one held is asked again
// whole, and a list set whole (the line let go) is asked whole again.
TEST(LineState, FindingsTakenInAsEditsOfTheListHeld) {
  using findings::line::LineFindingsEdit;
  EditedLine bench;
  const auto row = &EditedLine::row;
  bench.answers = {
      {5, 0, std::vector<LineFinding>{row("a"), row("b")}, {}},
      {6, 5, std::nullopt, {{1, 1, {row("c")}}, {2, 0, {row("d")}}}},
      {7, 6, std::nullopt, {}},                      // nothing changed
      {9, 8, std::nullopt, {{0, 2, {}}}},            // of a list not held
      {10, 0, std::vector<LineFinding>{row("x")}, {}},  // asked again whole
  };
  bench.answer_in_turn();
  int told = 0;
  QObject::connect(&bench.model.watch_model(), &WatchModel::line_findings_changed, [&] { ++told; });
  const auto refreshed = [&bench](std::size_t asked) { return bench.refreshed(asked); };
  std::vector<std::uint64_t>& held = bench.held;

  ASSERT_TRUE(refreshed(1));
  EXPECT_EQ(bench.model.watch_model().line_findings(), (std::vector<LineFinding>{row("a"), row("b")}));
  ASSERT_TRUE(refreshed(2));
  EXPECT_EQ(bench.model.watch_model().line_findings(), (std::vector<LineFinding>{row("a"), row("c"), row("d")}));
  ASSERT_TRUE(refreshed(3));
  EXPECT_EQ(told, 2) << "an edit that changes nothing is not told";
  ASSERT_TRUE(refreshed(5));
  EXPECT_EQ(bench.model.watch_model().line_findings(), std::vector<LineFinding>{row("x")});
  EXPECT_EQ(told, 3);
  EXPECT_EQ(held, (std::vector<std::uint64_t>{0, 5, 6, 7, 0}));

  TestAccess::set_line_findings(bench.model.watch_model(), {});
  bench.answers.push_back(LineFindingsEdit{11, 0, std::vector<LineFinding>{}, {}});
  ASSERT_TRUE(refreshed(6));
  EXPECT_EQ(held.back(), 0u) << "a list set whole has no version to edit";
}

// A refresh while another's answer is still to come asks for an edit of
// whatever that answer gives (the version held then is not the one it
// leaves); the answers, taken in the order asked, each edit the list the one
// before left. Once none is out, the version held is asked from again.
TEST(LineState, ARefreshWhileAnotherIsOutAsksAnEditOfItsAnswer) {
  using findings::line::LineFindingsEdit;
  HeldAsks bench;
  const auto row = &EditedLine::row;
  bench.refresh();
  ASSERT_TRUE(bench.asked(1));
  bench.refresh();
  ASSERT_TRUE(bench.asked(2));
  EXPECT_EQ(bench.held, (std::vector<std::uint64_t>{0, LineFindingsEdit::kAfterLastAnswer}));

  bench.out[0].complete(LineFindingsEdit{5, 0, std::vector<LineFinding>{row("a"), row("b")}, {}});
  bench.out[1].complete(LineFindingsEdit{6, 5, std::nullopt, {{1, 1, {row("c")}}}});
  ASSERT_TRUE(bench.refreshes_ended(2));
  EXPECT_EQ(bench.out.size(), 2u) << "neither asked again whole";
  EXPECT_EQ(bench.model.watch_model().line_findings(), (std::vector<LineFinding>{row("a"), row("c")}));

  bench.refresh();
  ASSERT_TRUE(bench.asked(3));
  EXPECT_EQ(bench.held.back(), 6u);
  bench.out[2].complete(LineFindingsEdit{7, 6, std::nullopt, {}});
  ASSERT_TRUE(bench.refreshes_ended(3));
}

// Two refreshes' answers crossed: an edit from an older list that leaves
// the version held (a whole answer took the list there first) is the list
// held, taken as it is rather than asked again whole; the next edit follows
// on from it.
TEST(LineState, AnAnswerThatLeavesTheListHeldIsNotAskedAgainWhole) {
  using findings::line::LineFindingsEdit;
  EditedLine bench;
  const auto row = &EditedLine::row;
  bench.answers = {
      {5, 0, std::vector<LineFinding>{row("a"), row("b")}, {}},
      {5, 4, std::nullopt, {{0, 1, {row("a")}}}},  // from 4 to the 5 held
      {6, 5, std::nullopt, {{1, 1, {row("c")}}}},
  };
  bench.answer_in_turn();
  int told = 0;
  QObject::connect(&bench.model.watch_model(), &WatchModel::line_findings_changed, [&] { ++told; });
  ASSERT_TRUE(bench.refreshed(1));
  ASSERT_TRUE(bench.refreshed(2)) << "taken as the list held, not asked again whole";
  EXPECT_EQ(told, 1);
  ASSERT_TRUE(bench.refreshed(3));
  EXPECT_EQ(bench.model.watch_model().line_findings(), (std::vector<LineFinding>{row("a"), row("c")}));
  EXPECT_EQ(bench.held, (std::vector<std::uint64_t>{0, 5, 5}));
}

// Answers taken in out of the order asked (one that waited on the event
// loop comes after one answered at once): an edit of a list newer than the
// one held waits, while another ask is out, for the answer it follows, and
// is taken in after it; none is asked again whole, and the list ends as the
// edits applied in the order asked leave it (seeded, every order of four
// answers drawn). Should the answer it follows not read, the list is asked
// whole once no ask is out.
TEST(LineState, AnswersTakenInOutOfTurnFollowOnInTheOrderAsked) {
  using findings::line::LineFindingsEdit;
  const auto row = &EditedLine::row;
  const std::vector<LineFinding> first{row("a"), row("b"), row("c")};
  // The single line's, then a rig universe's.
  for (std::uint32_t round = 0; round < 24; ++round) {
    const bool rig = round >= 12;
    const std::uint32_t seed = 1 + round % 12;
    SCOPED_TRACE(rig ? "a rig's universe" : "the single line");
    SCOPED_TRACE(seed);
    std::mt19937 draw(seed);
    HeldAsks bench(rig);
    ASSERT_TRUE(bench.holding(first));
    // Four edits in turn, each of the list the one before left, as the
    // oracle applies them.
    std::vector<LineFinding> expected = first;
    std::vector<LineFindingsEdit> edits;
    for (std::uint64_t n = 0; n < 4; ++n) {
      LineFindingsEdit edit{6 + n, 5 + n, std::nullopt, {}};
      const std::size_t at = draw() % (expected.size() + 1);
      const std::size_t removed = std::min<std::size_t>(draw() % 2, expected.size() - at);
      std::string id = "n" + std::to_string(n);
      edit.splices.push_back({at, removed, {row(id.c_str())}});
      ASSERT_TRUE(findings::line::apply(expected, edit));
      edits.push_back(edit);
    }
    for (int n = 0; n < 4; ++n) bench.refresh();
    ASSERT_TRUE(bench.asked(5));
    std::vector<std::size_t> order{1, 2, 3, 4};
    std::shuffle(order.begin(), order.end(), draw);
    std::uint64_t revisions = bench.model.watch_model().line_findings_revision();
    std::uint64_t told = 0;
    const auto heard = QObject::connect(&bench.model.watch_model(), &WatchModel::line_findings_spliced,
                                        [&](std::uint64_t from, const auto&) {
                                          EXPECT_EQ(from, revisions + told) << "told in turn";
                                          ++told;
                                        });
    // A rig's lines say each edit taken in.
    const auto lines = QObject::connect(&bench.model, &AppModel::universes_changed, [&] { ++told; });
    for (std::size_t k = 0; k < order.size(); ++k) {
      bench.out[order[k]].complete(edits[order[k] - 1]);
      ASSERT_TRUE(bench.refreshes_ended(2 + static_cast<int>(k)));
    }
    QObject::disconnect(heard);
    QObject::disconnect(lines);
    EXPECT_EQ(bench.out.size(), 5u) << "none asked again whole";
    EXPECT_LE(told, 4u);
    if (!rig) {
      EXPECT_EQ(told, 4u);
    }
    EXPECT_EQ(bench.findings(), expected);
  }

  // The answer the second follows does not read: once none is out, the list is asked whole.
  for (const bool rig : {false, true}) {
    SCOPED_TRACE(rig ? "a rig's universe" : "the single line");
    HeldAsks bench(rig);
    ASSERT_TRUE(bench.holding(first));
    bench.refresh();
    bench.refresh();
    ASSERT_TRUE(bench.asked(3));
    bench.out[2].complete(LineFindingsEdit{7, 6, std::nullopt, {{0, 1, {}}}});
    bench.out[1].fail(client::ClientError("the findings did not read"));
    ASSERT_TRUE(bench.asked(4)) << "asked again whole";
    EXPECT_EQ(bench.held.back(), 0u);
    bench.out[3].complete(LineFindingsEdit{8, 0, std::vector<LineFinding>{row("x")}, {}});
    ASSERT_TRUE(bench.refreshes_ended(3));
    EXPECT_EQ(bench.findings(), std::vector<LineFinding>{row("x")});
  }
}

// On the single line a refresh that comes while an ask is out asks nothing
// then: it waits for the next ask, made once the one out is answered and
// shared by every refresh that came meanwhile (its answer holds all their
// reads). Each refresh ends once the ask it waits on is answered; a line
// let go meanwhile ends them all, and the next line's refreshes ask afresh.
TEST(LineState, RefreshesWhileAnAskIsOutShareTheNextAsk) {
  using findings::line::LineFindingsEdit;
  const auto row = &EditedLine::row;
  HeldAsks bench(false, true);
  ASSERT_TRUE(bench.holding({row("a")}));
  bench.refresh();
  ASSERT_TRUE(bench.asked(2));
  for (int n = 0; n < 3; ++n) bench.refresh();
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(bench.out.size(), 2u) << "nothing more is asked while one is out";
  bench.out[1].complete(LineFindingsEdit{6, 5, std::nullopt, {{1, 0, {row("b")}}}});
  ASSERT_TRUE(bench.refreshes_ended(2));
  ASSERT_TRUE(bench.asked(3)) << "one ask for the three that waited";
  EXPECT_EQ(bench.held.back(), 6u) << "an edit of the list the answer before left";
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(bench.ended, 2) << "they wait for their ask's answer";
  bench.out[2].complete(LineFindingsEdit{7, 6, std::nullopt, {{2, 0, {row("c")}}}});
  ASSERT_TRUE(bench.refreshes_ended(5));
  EXPECT_EQ(bench.out.size(), 3u);
  EXPECT_EQ(bench.findings(), (std::vector<LineFinding>{row("a"), row("b"), row("c")}));

  // Let go with one out and one waiting: both end, nothing is asked for them.
  bench.refresh();
  ASSERT_TRUE(bench.asked(4));
  bench.refresh();
  bench.model.connect_model().disconnect();
  ASSERT_TRUE(bench.refreshes_ended(7));
  EXPECT_EQ(bench.out.size(), 4u);
  bench.out[3].complete(LineFindingsEdit{8, 7, std::nullopt, {}});
  // The next line's first refresh asks at once, whatever the last one held.
  auto next = std::make_shared<FakeLineClient>();
  next->hooks["line_findings_edit"] = bench.line->hooks["line_findings_edit"];
  TestAccess::set_client(bench.model, next);
  bench.refresh();
  ASSERT_TRUE(bench.asked(5)) << "a new line's refresh waits on none of the old line's asks";
  bench.out[4].complete(LineFindingsEdit{1, 0, std::vector<LineFinding>{row("x")}, {}});
  ASSERT_TRUE(bench.refreshes_ended(8));
  EXPECT_EQ(bench.findings(), std::vector<LineFinding>{row("x")});
  // What either line was still asked ends with the test.
  next->hooks.clear();
  next->fail_open();
  bench.line->fail_open();
  ASSERT_TRUE(testing::settled());
}

// Shared asks leave the list every refresh asking at once leaves: units are
// read at random moments (the line's findings change, then a refresh), and
// the line answers each ask in turn, as the engine does, with the findings
// as they stand when it answers: an edit of the version held, else whole
// (seeded). Once every refresh has ended, the list held is the line's last
// either way, and sharing never asks more.
TEST(LineState, SharedAsksLeaveTheListAsksMadeAtOnceLeave) {
  using findings::line::LineFindingsEdit;
  const auto row = &EditedLine::row;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::vector<std::vector<LineFinding>> ends;
    std::vector<std::size_t> asks;
    for (bool shared : {false, true}) {
      std::mt19937 draw(seed);
      HeldAsks bench(false, shared);
      // The line as the engine keeps it: the findings as they stand, and
      // those it last answered with their version.
      std::vector<LineFinding> current{row("a")};
      std::vector<LineFinding> kept;
      std::uint64_t kept_version = 0;
      std::size_t answered = 0;
      const auto answer_next = [&] {
        const std::uint64_t base = kept_version;
        std::uint64_t held = bench.held[answered];
        if (held == LineFindingsEdit::kAfterLastAnswer) held = base;
        LineFindingsEdit edit{base, base, std::nullopt, {}};
        if (current != kept) {
          edit.splices.push_back({0, kept.size(), current});
          kept = current;
          edit.version = ++kept_version;
        }
        if (held == 0 || held != base) {
          edit.splices.clear();
          edit.whole = kept;
        }
        bench.out[answered++].complete(edit);
      };
      int refreshes = 0;
      for (int step = 0; step < 30; ++step) {
        if (draw() % 3 == 0) {
          // A unit read: the line's findings change, then the refresh after it.
          if (draw() % 2 == 0) {
            current.push_back(row(("f" + std::to_string(step)).c_str()));
            if (draw() % 3 == 0) current.erase(current.begin());
          }
          bench.refresh();
          ++refreshes;
        } else if (answered < bench.out.size()) {
          answer_next();
        }
        QCoreApplication::processEvents();
      }
      while (bench.ended < refreshes) {
        if (answered < bench.out.size()) {
          answer_next();
          QCoreApplication::processEvents();
        } else {
          ASSERT_TRUE(wait_until([&] { return answered < bench.out.size() || bench.ended == refreshes; }));
        }
      }
      ends.push_back(bench.findings());
      asks.push_back(bench.out.size());
      if (refreshes > 0) {
        EXPECT_EQ(bench.findings(), current) << (shared ? "shared" : "at once");
      }
    }
    EXPECT_EQ(ends[1], ends[0]);
    EXPECT_LE(asks[1], asks[0]);
  }
}

}  // namespace line_state_test
}  // namespace veltrix::appmodel
