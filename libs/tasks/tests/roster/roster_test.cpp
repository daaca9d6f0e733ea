// The roster of a line and the findings across a rig's universes, over a
// captures store in a temporary folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::roster {
namespace roster_test {

using rdm::Uid;
const text::Locale kEn;
constexpr std::uint64_t kThen = 1'700'000'000'000;  // 2023-11-14T22:13:20Z
constexpr Uid kNameless{0x0ABC, 1};                   // no registered maker

Uid unit(std::uint32_t n) { return {0x4D50, n}; }

// A captures store in its own temporary folder, with short ways to fill it. dir is declared before
// store because members are built in order and destroyed in reverse: the folder exists before the
// store opens and outlives it.
struct Store {
  testing::TempDir dir;
  stores::captures::Captures store{dir.path()};

  // Records one discovery of a line. Without a universe the record belongs to a line whose
  // universe is unknown. A failed ASSERT_TRUE leaves only this helper, so the calling test carries
  // on and fails again later.
  void line(std::optional<std::uint16_t> universe, std::vector<Uid> uids,
            std::vector<Uid> unresolved = {}, std::uint64_t at = kThen) {
    stores::captures::LineRecord r{at, std::nullopt, std::move(uids), std::move(unresolved)};
    if (universe) r.universe = rdm::PortAddress::from_value(*universe);
    ASSERT_TRUE(store.record_line(r));
  }
  // Saves a capture that gives a unit its label, model and last captured time in the roster. Units
  // without one can only be named from their UID.
  void snapshot(const Uid& uid, std::optional<std::string> label, std::optional<std::string> model,
                std::uint64_t at) {
    findings::snapshot::DiagnosticSnapshot s;
    s.uid = uid;
    s.identity.uid = uid;
    s.taken_at_unix_ms = at;
    if (label) s.identity.device_label = rdm::pid::text::Text{*label, std::nullopt};
    if (model) s.identity.model_description = rdm::pid::text::Text{*model, std::nullopt};
    ASSERT_TRUE(store.save_snapshot(s));
  }
};

TEST(Roster, FirstLookThenSecond) {
  Store s;
  const std::vector<Uid> found = {unit(1), unit(2)};
  // With no earlier record there is nothing to compare with, so no roster comes back. The record
  // made next is what the second call compares against.
  EXPECT_FALSE(roster(s.store, std::nullopt, found, {}, kEn));
  s.line(std::nullopt, found);
  auto r = roster(s.store, std::nullopt, found, {}, kEn);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->expected, 2u);
  EXPECT_EQ(r->found, 2u);
  EXPECT_TRUE(r->missing.empty());
  EXPECT_TRUE(r->arrived.empty());
  EXPECT_TRUE(r->findings.empty());
  EXPECT_EQ(r->previous_at_unix_ms, kThen);
  // An unset universe is left out of the JSON altogether, not written as null.
  EXPECT_EQ(json::write(*r), R"({"previous_at_unix_ms":1700000000000,"expected":2,"found":2,)"
                             R"("missing":[],"arrived":[],"findings":[]})");
}

TEST(Roster, TwelveExpectedThreeMissingOneNew) {
  Store s;
  std::vector<Uid> before;
  for (std::uint32_t n = 1; n <= 11; ++n) before.push_back(unit(n));
  before.push_back(kNameless);
  // Unresolved units count as expected too: 12 settled and unit 40 make 13. Because 40 was already
  // heard, finding it now does not make it an arrival.
  s.line(1, before, {unit(40)});  // 40 was heard but not settled
  s.snapshot(unit(3), "   ", "MAC Aura", kThen - 86'400'000);  // a blank label
  s.snapshot(unit(7), "SR 7", "MAC Aura", kThen);
  // Now: 3, 7 and the nameless unit are gone, 50 is new, 40 is found.
  std::vector<Uid> now;
  for (std::uint32_t n : {1, 2, 4, 5, 6, 8, 9, 10, 11, 40}) now.push_back(unit(n));
  now.push_back(unit(50));
  const std::vector<Uid> unresolved;
  // The time limit is the largest 64-bit value, so the newest record of universe 1 is taken
  // whatever its time. Dereferencing the result relies on the s.line call above.
  auto r = roster_against(s.store, *s.store.last_line_before(rdm::PortAddress::from_value(1), ~0ull),
                          now, unresolved, kEn);
  EXPECT_EQ(r.universe, rdm::PortAddress::from_value(1));
  EXPECT_EQ(r.expected, 13u);
  // Ten of the expected units answer and unit 50 is new, which makes 11 found; 13 expected less
  // those ten leaves 3 missing.
  EXPECT_EQ(r.found, 11u);
  ASSERT_EQ(r.missing.size(), 3u);
  EXPECT_EQ(r.missing[0], (MissingFixture{unit(3), std::nullopt, "MAC Aura", kThen - 86'400'000}));
  EXPECT_EQ(r.missing[1], (MissingFixture{unit(7), "SR 7", "MAC Aura", kThen}));
  EXPECT_EQ(r.missing[2], (MissingFixture{kNameless, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(r.arrived, std::vector<Uid>{unit(50)});
  ASSERT_EQ(r.findings.size(), 2u);
  EXPECT_EQ(r.findings[0].id, "line-missing");
  EXPECT_EQ(r.findings[0].severity, findings::assess::Severity::Ok);
  // Each unit goes by its label, then its model, then its maker, and last the word fixture. Unit 3
  // was captured 86,400,000 ms, one day, before the line record, hence the 13th. The nameless unit
  // has no capture, so no date is given.
  EXPECT_EQ(r.findings[0].args.at("units"),
            text::Arg("MAC Aura (4D50:00000003, last captured 2023-11-13); SR 7 (4D50:00000007, "
                      "last captured 2023-11-14); fixture (0ABC:00000001)"));
  EXPECT_EQ(r.findings[0].args.at("when"), text::Arg("2023-11-14T22:13:20Z"));
  EXPECT_EQ(r.findings[1].id, "line-arrived");
  // The UID is printed in hexadecimal, so unit 50 ends in 32.
  EXPECT_EQ(r.findings[1].text,
            "New on the line since the last discovery (2023-11-14T22:13:20Z): Martin Professional "
            "A/S (4D50:00000032). A unit that was not here then \u2014 the swap-in, or one that was "
            "dark last time and is answering now.");
  const std::string text = json::write(r);
  EXPECT_NE(text.find(R"({"uid":"4D50:00000003","model":"MAC Aura","last_captured_unix_ms":)"),
            std::string::npos);
  EXPECT_NE(text.find(R"({"uid":"0ABC:00000001"})"), std::string::npos);
  EXPECT_EQ(json::read<Roster>(text).value(), r);

  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const auto schema = json::schema_text(json::schema_document<Roster>(json::SchemaForm::Read));
  // A document without previous_at_unix_ms must be refused, since a roster only exists in
  // comparison with an earlier record.
  EXPECT_EQ(veltrix::testing::check_schemas({{"roster", schema, text},
                                             {"no previous time", schema, R"({"expected":1})", false}}),
            "");
}

// When no unit answers at all, the missing finding ends with advice about the cable and the
// controller end. The unit has no capture, so its maker's name stands in for label and model.
TEST(Roster, NothingAnswering) {
  Store s;
  s.line(std::nullopt, {unit(1)});
  auto r = roster(s.store, std::nullopt, {}, {}, kEn);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->found, 0u);
  ASSERT_EQ(r->findings.size(), 1u);
  const std::string& t = r->findings[0].text;
  EXPECT_TRUE(t.ends_with("has RDM switched off; with nothing answering at all, suspect the first "
                          "cable and the controller end before any fixture."))
      << t;
  EXPECT_EQ(r->missing[0].uid, unit(1));
  EXPECT_NE(t.find("Martin Professional A/S (4D50:00000001)"), std::string::npos) << t;
}

TEST(Roster, AcrossUniverses) {
  const auto u = [](std::uint16_t v) { return *rdm::PortAddress::from_value(v); };
  const Uid twice = unit(9), moved = unit(5), stayed = unit(6);
  // The universes are listed as 3, 2, 1 on purpose, while the findings must name them in rising
  // order.
  const std::vector<UniverseRoll> rig = {{{twice}, u(3)}, {{twice, moved}, u(2)}, {{}, u(1)}};

  // Without a store: only the UID on two universes.
  auto bare = across_universes(nullptr, rig, kThen + 10'000, kEn);
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].universes, (std::vector<std::uint16_t>{2, 3}));
  EXPECT_EQ(bare[0].finding.id, "line-uid-two-universes");
  EXPECT_EQ(bare[0].finding.severity, findings::assess::Severity::Warning);
  EXPECT_EQ(bare[0].finding.args.at("universes"), text::Arg("0:0:2, 0:0:3"));
  EXPECT_EQ(bare[0].finding.args.at("unit"), text::Arg("Martin Professional A/S (4D50:00000009)"));

  Store s;
  // The earlier records put moved and twice on universe 1. Only moved counts as moved, because
  // twice is now on two universes and already has that finding. The stayed unit answers nowhere
  // now, and that brings no finding here.
  s.line(1, {moved, twice}, {}, kThen);
  s.line(2, {}, {stayed}, kThen);
  s.snapshot(moved, "Spot 5", std::nullopt, kThen);
  auto found = across_universes(&s.store, rig, kThen + 10'000, kEn);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].finding.id, "line-uid-two-universes");
  EXPECT_EQ(found[1].finding.id, "line-moved-universe");
  EXPECT_EQ(found[1].universes, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(found[1].uids, std::vector<Uid>{moved});
  EXPECT_EQ(found[1].finding.args.at("unit"), text::Arg("Spot 5 (4D50:00000005)"));
  EXPECT_EQ(found[1].finding.args.at("from"), text::Arg("0:0:1"));
  EXPECT_EQ(found[1].finding.args.at("to"), text::Arg("0:0:2"));
  EXPECT_EQ(found[1].finding.args.at("when"), text::Arg("2023-11-14T22:13:20Z"));

  // Listed on its own universe before too: it did not move.
  s.line(2, {moved}, {}, kThen + 5000);
  // The newer record of universe 2, still before the discovery began, already lists the unit
  // there, so only the finding about two universes remains.
  auto again = across_universes(&s.store, rig, kThen + 10'000, kEn);
  ASSERT_EQ(again.size(), 1u);
  // A record from after the rig's discovery began is not looked at.
  Store later;
  later.line(1, {moved}, {}, kThen + 20'000);
  // The record lies 10 seconds after the start of the discovery, so it cannot show where the unit
  // was before. The one finding left is for the UID on two universes.
  EXPECT_EQ(across_universes(&later.store, rig, kThen + 10'000, kEn).size(), 1u);
}

TEST(Roster, UnitName) {
  // A label with visible text is returned with its outer spaces kept; one of only spaces is passed
  // over for the model.
  EXPECT_EQ(unit_name(unit(1), " Spot ", "Aura"), " Spot ");
  EXPECT_EQ(unit_name(unit(1), " ", "Aura"), "Aura");
  EXPECT_EQ(unit_name(unit(1), std::nullopt, ""), "Martin Professional A/S");
  EXPECT_EQ(unit_name(kNameless, std::nullopt, std::nullopt), "fixture");
}

}  // namespace roster_test
}  // namespace veltrix::tasks::roster
