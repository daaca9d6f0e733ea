// Whole-line reads over a fake engine that counts its calls: the cached
// snapshots taken in the order of the UIDs given, the uncached skipped, no
// engine call below two units (findings) or with none (the rig sheet), and a
// complaint read with no line findings unless two units are cached, and then
// only those about its unit.
#include "veltrix/client/line/whole_line_reads.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace whole_line_reads_test {

using findings::snapshot::DiagnosticSnapshot;
using Units = std::span<const DiagnosticSnapshot>;

// Keeps the order of the units, which lets the tests check the order as well as the choice of
// units.
std::vector<rdm::Uid> uids_of(Units units) {
  std::vector<rdm::Uid> uids;
  for (const auto& u : units) uids.push_back(u.uid);
  return uids;
}

// Answers every call with something that shows what it was given.
struct CountingEngine {
  // Both lists are mutable because the engine's methods are const. Every method appends one entry
  // to each, so an empty list after a read means that the engine was not asked.
  mutable std::vector<std::string> calls;
  mutable std::vector<std::vector<rdm::Uid>> given;

  // One finding comes back whatever the number of units, so a result that is not empty shows that
  // the engine answered.
  std::vector<findings::line::LineFinding> line_findings(Units units) const {
    note("line_findings", units);
    return {findings::line::LineFinding{{}, uids_of(units), {}}};
  }
  std::vector<tasks::rig::RigRow> rig_rows(Units units) const {
    note("rig_rows", units);
    return std::vector<tasks::rig::RigRow>(units.size());
  }
  // The text must not be empty: the tests tell an answer of the engine from the empty string of a
  // read that skipped it by size alone.
  std::string rig_csv(Units units) const {
    note("rig_csv", units);
    return "csv";
  }
  std::string rig_sensors_csv(Units units) const {
    note("rig_sensors_csv", units);
    return "sensors";
  }
  // A Unit may hold no snapshot, so each is tested before its UID is read, and the empty ones
  // leave no trace in `given`. The one finding returned names the unit asked about.
  std::vector<findings::line::LineFinding> line_findings_about(
      findings::line::KeptLineFindings&, std::span<const findings::line::KeptLineFindings::Unit> units,
      const rdm::Uid& unit) const {
    calls.push_back("line_findings_about");
    std::vector<rdm::Uid> uids;
    for (const auto& u : units)
      if (u) uids.push_back(u->uid);
    given.push_back(uids);
    return {findings::line::LineFinding{{}, {unit}, {}}};
  }
  // Gives one reading per finding passed in, so the size of the result tells how many line
  // findings reached this call: none gives 0, the single one from line_findings_about gives 1.
  std::vector<findings::symptom::SymptomReading> read_complaint(
      const DiagnosticSnapshot& unit, const std::vector<findings::line::LineFinding>& findings,
      const std::vector<findings::symptom::Symptom>&) const {
    calls.push_back("read_complaint");
    given.push_back({unit.uid});
    return std::vector<findings::symptom::SymptomReading>(findings.size());
  }

  void note(const char* name, Units units) const {
    calls.push_back(name);
    given.push_back(uids_of(units));
  }
};

const std::string kA = "7FF0:00000001";
const std::string kB = "7FF0:00000002";
const std::string kC = "7FF0:00000003";

// GoogleTest builds a new fixture for each test, so every test starts with an empty cache and no
// recorded calls.
struct Cached : ::testing::Test {
  SnapshotCache cache;
  findings::line::KeptLineFindings kept{text::Locale{}};
  CountingEngine engine;
  // Caches a snapshot with nothing but its UID set, which is all the fake engine looks at. The
  // text has to be a valid UID.
  void take(const std::string& text) {
    auto snapshot = std::make_shared<DiagnosticSnapshot>();
    snapshot->uid = rdm::Uid::parse(text).value();
    cache.store(snapshot->uid, snapshot);
  }
  static rdm::Uid uid(const std::string& text) { return rdm::Uid::parse(text).value(); }
};

TEST_F(Cached, TheUncachedAndTheUnreadableAreSkippedInTheOrderGiven) {
  take(kA);
  take(kC);
  // kA was cached first but kC is asked for first, so the result follows the request and not the
  // cache. The text that is no UID is passed over without an exception.
  const auto found = cached_snapshots(cache, {kC, "not a uid", kB, kA});
  EXPECT_EQ(uids_of(found), (std::vector<rdm::Uid>{uid(kC), uid(kA)}));
}

TEST_F(Cached, EngineCalledOnlyWithEnoughUnits) {
  take(kA);
  take(kC);
  struct Case {
    const char* name;
    std::function<std::size_t()> read;  // how many results came back
    // One inner list for each engine call expected, holding the UIDs it was given; an empty outer
    // list means no call at all.
    std::vector<std::vector<rdm::Uid>> sent;
  };
  const std::vector<Case> cases = {
      {"findings of two of three",
       [&] {
         return line_findings_of(engine, cached_snapshots(cache, {kA, kB, kC})).size();
       },
       {{uid(kA), uid(kC)}}},
      {"findings of one cached of two",
       [&] {
         return line_findings_of(engine, cached_snapshots(cache, {kA, kB})).size();
       },
       {}},
      {"rig rows of none cached",
       [&] { return rig_rows_of(engine, cached_snapshots(cache, {kB})).size(); },
       {}},
      {"rig rows of one",
       [&] { return rig_rows_of(engine, cached_snapshots(cache, {kC})).size(); },
       {{uid(kC)}}},
      {"rig csv of none",
       [&] { return rig_csv_of(engine, cached_snapshots(cache, {kB})).size(); },
       {}},
      {"sensors csv of none",
       [&] { return rig_sensors_csv_of(engine, cached_snapshots(cache, {})).size(); },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's engine, so what the case before sent has to go first.
    engine.given.clear();
    const std::size_t results = c.read();
    EXPECT_EQ(engine.given, c.sent);
    // Ties the two sides together: results exist exactly when a call was expected. This holds
    // because the fake's answers to one or more units have a size above zero.
    EXPECT_EQ(results > 0, !c.sent.empty());
  }
}

TEST_F(Cached, ComplaintNeedsTheUnitsOwnSnapshotBeforeAnyEngineCall) {
  try {
    // Nothing is cached yet, so the missing snapshot of kA must be reported before the engine is
    // reached, which the empty call list confirms below.
    read_complaint_of(engine, cache, kept, kA, cached_units(cache, {kA, kB}), {});
    FAIL() << "read without a snapshot";
  } catch (const ClientError& e) {
    EXPECT_EQ(e.message(), "no snapshot taken for " + kA);
  }
  EXPECT_TRUE(engine.calls.empty());

  take(kA);
  // Only kA is cached, one unit of the two asked for, so the line findings are skipped and the
  // complaint is read with an empty list.
  EXPECT_EQ(read_complaint_of(engine, cache, kept, kA, cached_units(cache, {kA, kB}), {}).size(), 0u);  // no findings passed
  EXPECT_EQ(engine.calls, std::vector<std::string>{"read_complaint"});

  take(kB);
  // Cleared so that the lists below hold the calls of the next read alone.
  engine.calls.clear();
  engine.given.clear();
  // With both cached, line_findings_about runs first and its one finding is handed to
  // read_complaint, hence one reading.
  EXPECT_EQ(read_complaint_of(engine, cache, kept, kA, cached_units(cache, {kB, kA}), {}).size(), 1u);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"line_findings_about", "read_complaint"}));
  // The first entry is what line_findings_about was given: kB before kA, as in the request,
  // although kA was cached earlier.
  EXPECT_EQ(engine.given.front(), (std::vector<rdm::Uid>{uid(kB), uid(kA)}));
}

}  // namespace whole_line_reads_test
}  // namespace veltrix::client
