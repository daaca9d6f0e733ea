// Identify on the session: the walk kept between calls, lighting the
// unlabelled units, one unit's identify the right way round for its model,
// the walk ended when the line is released, and what every place says of a
// unit's identify.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/knowledge/quirks/as_known.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace identify_test {

using checks::failure;
using rdm::sim::SimDevice;

constexpr char kA[] = "7FF1:0000000A";
constexpr char kB[] = "7FF1:0000000B";
constexpr char kDimmer[] = "7FF1:00000042";  // its sample model file inverts identify

// Two plain units and the dimmer.
struct Units : checks::SimUnits {
  Units() : SimUnits({SimDevice(0x0A, 0x7FF1), SimDevice(0x0B, 0x7FF1), SimDevice::sim_dimmer(0x42)}) {}
};

TEST(IdentifyOnSession, AWalkKeptBetweenCalls) {
  Units u;
  EXPECT_EQ(failure([&] { json::identify_walk_step(*u.line); }), "no identify walk in progress");
  EXPECT_EQ(json::identify_walk_stop(*u.line), "[]");

  json::identify_walk_start(*u.line, {kA, kB, kDimmer});
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);
  // A list with a text that is no UID changes nothing.
  EXPECT_NE(failure([&] { json::identify_walk_start(*u.line, {kA, "nonsense"}); }), "(no failure)");

  EXPECT_EQ(json::identify_walk_step(*u.line), R"({"lit":"7FF1:0000000A","position":1,"count":3,"failed":[]})");
  EXPECT_TRUE(u.unit(kA).identify);
  EXPECT_EQ(json::identify_walk_current(*u.line), kA);

  u.unit(kB).unanswered_set_pids = {rdm::pid::kIdentifyDevice};
  const auto second = nlohmann::json::parse(json::identify_walk_step(*u.line));
  EXPECT_EQ(second["lit"], kDimmer);
  EXPECT_EQ(second["position"], 3);
  ASSERT_EQ(second["failed"].size(), 1u);
  EXPECT_EQ(second["failed"][0]["problem"]["id"], "identify-refused");
  EXPECT_FALSE(u.unit(kA).identify);
  EXPECT_FALSE(u.unit(kDimmer).identify) << "the dimmer shows itself with identify off";

  EXPECT_EQ(json::identify_walk_step(*u.line), R"({"lit":null,"position":0,"count":3,"failed":[]})");
  EXPECT_TRUE(u.unit(kDimmer).identify) << "put out the inverted way";
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);
  EXPECT_EQ(failure([&] { json::identify_walk_step(*u.line); }), "no identify walk in progress");

  // A new walk puts the lit unit of the old one out without a word; stop ends it.
  json::identify_walk_start(*u.line, {kA});
  json::identify_walk_step(*u.line);
  json::identify_walk_start(*u.line, {});
  EXPECT_FALSE(u.unit(kA).identify);
  EXPECT_EQ(json::identify_walk_step(*u.line), R"({"lit":null,"position":0,"count":0,"failed":[]})");
  json::identify_walk_start(*u.line, {kA});
  json::identify_walk_step(*u.line);
  u.unit(kA).unanswered_set_pids = {rdm::pid::kIdentifyDevice};
  const auto stopped = nlohmann::json::parse(json::identify_walk_stop(*u.line));
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0]["problem"]["id"], "identify-still-on");
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);
}

TEST(IdentifyOnSession, UnlabelledUnitsAndOneUnitsIdentify) {
  Units u;
  u.unit(kA).device_label = "Stage left";
  u.unit(kB).device_label = "   ";
  const auto report = nlohmann::json::parse(json::identify_unlabelled_json(*u.line, {kA, kB}));
  EXPECT_EQ(report["lit"], nlohmann::json({kB}));
  EXPECT_EQ(report["labelled"], nlohmann::json::parse(R"([{"uid":"7FF1:0000000A","label":"Stage left"}])"));
  EXPECT_TRUE(u.unit(kB).identify);
  EXPECT_NE(failure([&] { json::identify_unlabelled_json(*u.line, {"7FF1"}); }), "(no failure)");

  json::set_identify_lit(*u.line, kDimmer, true);
  EXPECT_FALSE(u.unit(kDimmer).identify) << "lit the inverted way";
  EXPECT_TRUE(json::identify_lit(*u.line, kDimmer));
  json::set_identify_lit(*u.line, kDimmer, false);
  EXPECT_TRUE(u.unit(kDimmer).identify);
  // Without DEVICE_INFO nothing is sent.
  u.unit(kDimmer).silent_pids = {rdm::pid::kDeviceInfo};
  EXPECT_NE(failure([&] { json::set_identify_lit(*u.line, kDimmer, true); }).find("DEVICE_INFO"), std::string::npos);
  EXPECT_TRUE(u.unit(kDimmer).identify);
}

TEST(IdentifyOnSession, ReleasingTheLineEndsTheWalk) {
  Units u;
  json::identify_walk_start(*u.line, {kA, kB});
  json::identify_walk_step(*u.line);
  EXPECT_EQ(u.line->release_line(), std::vector<std::string>{});
  EXPECT_FALSE(u.unit(kA).identify);
  EXPECT_EQ(json::identify_walk_current(*u.line), std::nullopt);

  Units stuck;
  json::identify_walk_start(*stuck.line, {kA});
  json::identify_walk_step(*stuck.line);
  stuck.unit(kA).unanswered_set_pids = {rdm::pid::kIdentifyDevice};
  const auto left = stuck.line->release_line();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind("7FF1:0000000A: may still be identifying", 0), 0u) << left[0];
}

// Once released, nothing more is lit: a switch on, a walk's start or step
// and lighting the unlabelled are refused (a switch asked before the
// release and run after it, behind a job that held the line, among them),
// and a switch off still puts a unit out.
TEST(IdentifyOnSession, AReleasedLineLightsNothingMore) {
  Units u;
  json::set_identify_lit(*u.line, kB, true);
  ASSERT_TRUE(u.unit(kB).identify);
  EXPECT_EQ(u.line->release_line(), std::vector<std::string>{});
  const std::string closing = kClosing;
  EXPECT_EQ(failure([&] { json::set_identify_lit(*u.line, kA, true); }), closing);
  EXPECT_EQ(failure([&] { json::identify_walk_start(*u.line, {kA}); }), closing);
  EXPECT_EQ(failure([&] { json::identify_walk_step(*u.line); }), closing);
  EXPECT_EQ(failure([&] { json::identify_unlabelled_json(*u.line, {kA}); }), closing);
  EXPECT_FALSE(u.unit(kA).identify) << "lit on a released line";
  json::set_identify_lit(*u.line, kB, false);
  EXPECT_FALSE(u.unit(kB).identify) << "a released line's unit cannot be put out";
}

// Whether the evidence of the "flickers" reading in `readings` names the unit identifying.
bool flickers_for_identify(const std::vector<findings::symptom::SymptomReading>& readings) {
  for (const auto& reading : readings)
    if (reading.symptom == findings::symptom::Symptom::Flickers)
      for (const auto& evidence : reading.evidence)
        if (evidence.sentence.id() == "identifying-now") return true;
  return false;
}

// The report pane, a complaint of flickering and the repair sheet all say
// the unit is identifying exactly when it is, for a model that inverts the
// flag as for one that does not; the stored report keeps the flag reported.
TEST(IdentifyOnSession, EveryPlaceReadsWhatTheUnitIsDoing) {
  const struct {
    const char* uid;
    bool reported;  // the flag the unit gives back
    bool lit;       // what it is doing
  } cases[] = {
      {kDimmer, false, true},
      {kDimmer, true, false},
      {kA, true, true},
      {kA, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.uid) + (c.reported ? " reporting identify on" : " reporting identify off"));
    testing::TempDir store;
    Units u;
    u.line->set_captures_dir(store.path().string());
    const rdm::Uid uid = rdm::Uid::parse(c.uid).value();
    u.unit(c.uid).identify = c.reported;
    const auto snapshot = u.line->snapshot(uid);
    ASSERT_EQ(snapshot->extras.identifying, c.reported) << "stored as reported";

    const auto quirks = u.line->quirks(*snapshot);
    EXPECT_EQ(knowledge::quirks::identifying(*snapshot, quirks), c.lit);
    // The pane: the corrected reading where there is one, else the unit's own finding.
    const bool pane_lit = quirks.identify
                              ? quirks.identify->actual
                              : std::ranges::any_of(snapshot->extras.findings,
                                                    [](const auto& f) { return f.id == "identifying-now"; });
    EXPECT_EQ(pane_lit, c.lit) << "the report pane";

    const std::vector<findings::symptom::Symptom> flickers{findings::symptom::Symptom::Flickers};
    EXPECT_EQ(flickers_for_identify(u.line->read_complaint(*snapshot, {}, flickers)), c.lit)
        << "the complaint";
    u.line->set_complaint(uid, std::nullopt, flickers);
    EXPECT_EQ(flickers_for_identify(u.line->repair_sheet(uid, std::nullopt).complaint), c.lit)
        << "the repair sheet";
  }
}

}  // namespace identify_test
}  // namespace veltrix::session
