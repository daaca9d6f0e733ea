// Discovery, presence and the chosen units on a scripted line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "scripted_line.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace discovery_test {

using checks::failure;
using Line = checks::ScriptedLine;
using testing::Answer;
using testing::FakeTransport;

// Ascending order within one manufacturer, so the sorted texts in the tests run A, B, C.
const rdm::Uid kA{0x7FF0, 0x10}, kB{0x7FF0, 0x20}, kC{0x7FF0, 0x30};

// A session on a scripted line with three responders and a captures store of its own. Given a
// universe it behaves as a line of a rig, without one as a widget's line.
struct OnLine {
  explicit OnLine(std::optional<rdm::PortAddress> universe = std::nullopt) {
    auto owned = std::make_unique<Line>();
    // Taken before `owned` is moved into the session, because tests go on scripting the line
    // through this pointer; it must not be used once the session is gone.
    line = owned.get();
    line->port_address = universe;
    for (const auto& uid : {kA, kB, kC}) line->fake.add_responder(uid);
    session = Session::with_transport_for(std::move(owned), 1, kSimulatedManufacturer, true, std::nullopt,
                                          std::make_shared<testing::FakeClock>());
    session->set_captures_dir(store.path().string());
  }
  // Declared ahead of `session` so that it is destroyed after it: the folder outlives the session
  // that files into it.
  testing::TempDir store;
  Line* line = nullptr;  // owned by the session's controller
  std::shared_ptr<Session> session;
};

// The tests compare who was found, not the order in which the search came upon them.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(Discovery, TheRosterComparesWithThePreviousRecord) {
  OnLine on;
  // No value at all means no discovery is running; the roster below instead answers with the JSON
  // text "null".
  EXPECT_EQ(json::discovery_progress_json(*on.session), std::nullopt);
  EXPECT_EQ(sorted(json::discover(*on.session)),
            (std::vector<std::string>{"7FF0:00000010", "7FF0:00000020", "7FF0:00000030"}));
  EXPECT_EQ(json::discovery_progress_json(*on.session), std::nullopt);
  EXPECT_EQ(json::discovery_roster_json(*on.session), "null");  // nothing recorded before
  EXPECT_EQ(json::discovery_unresolved_json(*on.session), "[]");

  on.line->fake.responders().erase(on.line->fake.responders().begin());  // A has gone dark
  (void)json::discover(*on.session);
  const auto roster = nlohmann::json::parse(json::discovery_roster_json(*on.session));
  EXPECT_FALSE(roster.contains("universe"));
  // Expected comes from the record the first discovery filed, found from the second: 3 against 2,
  // with A as the difference.
  EXPECT_EQ(roster["expected"], 3);
  EXPECT_EQ(roster["found"], 2);
  ASSERT_EQ(roster["missing"].size(), 1u);
  EXPECT_EQ(roster["missing"][0]["uid"], "7FF0:00000010");
  EXPECT_EQ(roster["arrived"], nlohmann::json::array());

  // Without a captures store there is no roster.
  on.session->set_captures_dir(std::nullopt);
  (void)json::discover(*on.session);
  EXPECT_EQ(json::discovery_roster_json(*on.session), "null");
}

TEST(Discovery, ARecordThatCannotBeFiledIsAFindingOfTheLineUntilOneIs) {
  OnLine on;
  // A file where the store keeps its line records: none can be filed.
  std::ofstream(on.store.path() / "line") << "x";
  // Failing to file the record does not fail the call: all three units are still returned, and the
  // trouble shows up as a finding of the line.
  EXPECT_EQ(on.session->discover_with(true).size(), 3u) << "the discovery itself stands";
  const auto findings = on.session->line_findings({});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].finding.id, "line-not-recorded");
  EXPECT_EQ(findings[0].finding.severity, findings::assess::Severity::Warning);
  EXPECT_NE(findings[0].finding.text.find("could not record who answered discovery: Not a directory"),
            std::string::npos)
      << findings[0].finding.text;

  // With the file out of the way the store can make its folder, so the next discovery is recorded
  // and the finding goes.
  std::filesystem::remove(on.store.path() / "line");
  (void)on.session->discover_with(true);
  EXPECT_TRUE(on.session->line_findings({}).empty()) << "filed this time";
}

TEST(Discovery, StoppedMidwayIsASuccessWithAStoppedRange) {
  OnLine on;
  std::optional<std::string> progress;
  int branches = 0;
  // Runs inside `discover`, while the discovery has the line in use, so reading progress and
  // asking for a stop must both work without waiting for it to end.
  on.line->on_branch = [&] {
    if (++branches == 2) {
      progress = json::discovery_progress_json(*on.session);  // never waits for the controller
      json::stop_discovery(*on.session);
    }
  };
  const auto found = json::discover(*on.session);
  EXPECT_LT(found.size(), 3u);
  ASSERT_TRUE(progress);
  const auto shown = nlohmann::json::parse(*progress);
  std::vector<std::string> keys;
  for (const auto& [key, value] : shown.items()) keys.push_back(key);
  // Parsed objects list their keys in alphabetical order, and comparing the whole list also
  // catches an extra key.
  EXPECT_EQ(keys, (std::vector<std::string>{"branches", "elapsed_s", "found"}));
  EXPECT_EQ(json::discovery_roster_json(*on.session), "null");
  const auto unresolved = nlohmann::json::parse(json::discovery_unresolved_json(*on.session));
  ASSERT_FALSE(unresolved.empty());
  // The part of the range left unsearched is the last entry, marked as stopped so that it is not
  // taken for a range searched and found empty.
  EXPECT_EQ(unresolved.back()["reason"], "stopped");
  EXPECT_TRUE(unresolved.back().contains("through"));
  // Nothing was recorded for an unfinished discovery.
  EXPECT_FALSE(std::filesystem::exists(on.store.path() / "line"));

  // The stop is forgotten by the next discovery.
  on.line->on_branch = nullptr;
  EXPECT_EQ(json::discover(*on.session).size(), 3u);
}

TEST(Discovery, RefusedUnderLoadWithNothingChanged) {
  OnLine on;
  (void)json::discover(*on.session);
  on.line->fake.responders().clear();
  (void)json::discover(*on.session);
  // The second discovery found nobody where the first had recorded three, so this is a real
  // roster, and a refused discovery that cleared or replaced it would show.
  const std::string roster = json::discovery_roster_json(*on.session);
  {
    // The inner scope gives the controller back before `discover` is called, while the deadline
    // set on it stays. It lies 30 seconds ahead on the controller's own clock, so the line still
    // counts as under load.
    auto held = on.session->core().hold_controller();
    held->set_hold_until(held->clock().now() + std::chrono::seconds(30));
  }
  EXPECT_EQ(failure([&] { (void)json::discover(*on.session); }), kUnderLoad);
  EXPECT_EQ(json::discovery_progress_json(*on.session), std::nullopt);
  EXPECT_EQ(json::discovery_roster_json(*on.session), roster);
}

TEST(Discovery, AReleasedLineCancelsDiscovery) {
  OnLine on;
  EXPECT_TRUE(on.session->release_line().empty());
  try {
    (void)json::discover(*on.session);
    // `FAIL` returns from the test, so a discovery that wrongly succeeds cannot end as a pass.
    FAIL() << "discovered";
  } catch (const Error& e) {
    EXPECT_NE(e.message().find("cancelled"), std::string::npos) << e.message();
  }
}

TEST(Presence, EachControllerOutcomeHasItsClass) {
  struct Case {
    std::vector<Answer> script;
    std::optional<bool> answering;  // none: the call fails
  };
  // Whatever comes back proves a unit is there: a refusal, unreadable bytes or data of the wrong
  // length count as much as a good reply. One silence is followed by another try, and two in a row
  // mean not answering. A transport error says nothing about the unit, so the call fails instead.
  const std::vector<Case> cases = {
      {{Answer::ack({0x00, 0x01})}, true},
      {{Answer::silence(), Answer::silence()}, false},
      {{Answer::silence(), Answer::ack({0x00, 0x01})}, true},
      {{Answer::nack(0x0000)}, true},
      {{Answer::bytes({0xCC, 0x01, 0x02})}, true},
      {{Answer::ack({0x00, 0x01, 0x02})}, true},
      {{Answer::error("cable cut")}, std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // A new line for each case, so that replies left over from one script cannot answer the next.
    OnLine on;
    for (const auto& a : cases[i].script) on.line->fake.script(a);
    if (!cases[i].answering) {
      EXPECT_EQ(failure([&] { (void)json::presence_json(*on.session, {"7FF0:00000010"}, {}); }),
                "transport: cable cut");
      continue;
    }
    EXPECT_EQ(json::presence_json(*on.session, {"7ff0:00000010"}, {}),
              std::string(R"([{"uid":"7FF0:00000010","answering":)") + (*cases[i].answering ? "true" : "false") +
                  "}]");
  }
}

TEST(Chosen, ARigLineStartsWithNoneChosenAWidgetLineWithAll) {
  OnLine widget;
  EXPECT_TRUE(json::starts_chosen(*widget.session));
  // The texts come back as they were given, the lower-case one included, although both were
  // matched as UIDs.
  EXPECT_EQ(json::chosen_of(*widget.session, {"7ff0:00000010", "7FF0:00000020"}),
            (std::vector<std::string>{"7ff0:00000010", "7FF0:00000020"}));
  json::set_chosen(*widget.session, {"7FF0:00000020"}, false);
  EXPECT_FALSE(json::is_chosen(*widget.session, "7FF0:00000020"));
  // A unit that is not chosen is left out of the answer entirely, not listed as silent.
  EXPECT_EQ(json::presence_json(*widget.session, {"7FF0:00000020"}, {}), "[]");

  OnLine rig(rdm::PortAddress::from_value(3));
  EXPECT_FALSE(json::starts_chosen(*rig.session));
  EXPECT_TRUE(json::chosen_of(*rig.session, {"7FF0:00000010"}).empty());
  // A bad text first: nothing changes, the valid ones after it included.
  EXPECT_NE(failure([&] { json::set_chosen(*rig.session, {"bogus", "7FF0:00000010"}, true); }), "(no failure)");
  EXPECT_FALSE(json::is_chosen(*rig.session, "7FF0:00000010"));
  json::set_chosen(*rig.session, {"7FF0:00000010"}, true);
  EXPECT_TRUE(json::is_chosen(*rig.session, "7FF0:00000010"));
  // The first unit is chosen and the second is not, and one such unit is enough to refuse the
  // whole list. The message names it in upper case although it was given in lower.
  EXPECT_EQ(failure([&] { (void)rig.session->chosen_uids({"7FF0:00000010", "7ff0:00000020"}); }),
            "7FF0:00000020 is left alone, so a plan does not change it");
}

}  // namespace discovery_test
}  // namespace veltrix::session
