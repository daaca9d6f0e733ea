// A watch over the line on the simulated bench: the units it chooses (those
// given, or the chosen ones discovery finds), its refusals, which leave the
// running monitor alone, the start document read back by Python's json
// with sorted keys, and the two summaries.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace line_watch_test {

using checks::failure;
namespace text = veltrix::text;

// The parse result is dereferenced without a check while the program's globals are set up, so both
// texts must be valid UIDs.
const rdm::Uid kAura = *rdm::Uid::parse("4D50:0A1B2C3D");
const rdm::Uid kDimmer = *rdm::Uid::parse("7FF1:00000042");

// The session runs on a fake clock, so its timing does not depend on the machine's real clock.
std::shared_ptr<Session> simulated() { return Session::simulated(std::make_shared<testing::FakeClock>()); }

// The locale is returned by value. The tests use it to build the expected sentences in the line's
// own language, so no wording is fixed in them.
text::Locale locale_of(Session& line) { return *line.core().settings->locale.get(); }

// What Python's json writes back from `document` with its keys sorted.
std::optional<std::string> python_sorted(const std::string& document) {
  testing::TempDir dir;
  const auto path = dir.path() / "start.json";
  std::ofstream(path, std::ios::binary) << document;
  // Sorted keys, separators without spaces and unescaped non-ASCII text give the one form the
  // session's document must equal byte for byte. `sys.stdout.write` adds no newline, which would
  // break that comparison.
  return testing::command_output(
      "python3 -c 'import json,sys; sys.stdout.write(json.dumps(json.load(open(sys.argv[1], encoding=\"utf-8\")), "
      "sort_keys=True, separators=(\",\", \":\"), ensure_ascii=False))' '" +
      path.string() + "'");
}

TEST(LineWatch, NoUnitsGivenWatchesTheChosenOnesDiscoveryFindsWithoutSensors) {
  auto line = simulated();
  const auto found = line->discover();
  // One unit is left out below, so three found units leave at least two to watch, which makes it a
  // watch over more than one.
  ASSERT_GE(found.size(), 3u);
  line->set_chosen({found[1]}, false);
  const std::string text = json::monitor_start_line_json(*line, {}, false);
  // The expected list is the discovery result without its second unit, with the order kept: units
  // 0, 1, 2 become 0, 2.
  std::vector<rdm::Uid> chosen = found;
  chosen.erase(chosen.begin() + 1);
  EXPECT_EQ(line->monitor_uids(), chosen);

  const auto start = nlohmann::json::parse(text);
  ASSERT_EQ(start["baseline"].size(), chosen.size());
  EXPECT_EQ(start["baseline"][0]["uid"], chosen[0].to_string());
  EXPECT_EQ(start["fail"], nlohmann::json::array());
  // The key order is checked on the raw text, because parsing into `nlohmann::json` sorts the keys
  // and would hide a wrong order.
  EXPECT_EQ(text.find(R"({"baseline":[{)"), 0u);
  const auto python = python_sorted(text);
  ASSERT_TRUE(python) << "python3 did not run";
  EXPECT_EQ(*python, text);

  // Polls leave the sensors unread.
  const auto poll = nlohmann::json::parse(json::monitor_poll_json(*line));
  for (const auto& sample : poll["samples"]) EXPECT_EQ(sample["sensors"], nlohmann::json::array()) << sample;

  // A watch started for the line refuses the summary meant for one unit, and the refusal leaves
  // the watch running, as the line summary after it shows.
  EXPECT_EQ(failure([&] { (void)json::monitor_summary_json(*line); }),
            "the session watches the whole line; ask for its line summary");
  const auto summary = nlohmann::json::parse(json::monitor_line_summary_json(*line));
  EXPECT_EQ(summary["polls"], 1);
  EXPECT_EQ(summary["fixtures"].size(), chosen.size());
  EXPECT_TRUE(summary["worst"] == "ok" || summary["worst"] == "warning" || summary["worst"] == "error");
  // This document does not follow name order: `fixtures` would sort before `started_ms`, yet
  // `started_ms` comes first.
  EXPECT_EQ(json::monitor_line_summary_json(*line).find(R"({"started_ms":)"), 0u);
  line->release_line();
}

TEST(LineWatch, RefusalsAndBadTextLeaveTheRunningMonitorAlone) {
  auto line = simulated();
  (void)line->monitor_start(kAura);
  const auto found = line->discover();
  line->set_chosen({kDimmer}, false);
  const text::Locale locale = locale_of(*line);
  // The expected refusal is built from the same two units and the line's current choice, so it
  // names whatever the session has to name. Only the dimmer is switched off at this point.
  const std::vector<rdm::Uid> asked{kAura, kDimmer};
  EXPECT_EQ(failure([&] { (void)json::monitor_start_line_json(*line, {"4D50:0A1B2C3D", "7FF1:00000042"}, true); }),
            tasks::watch::refuse_left_alone(asked, line->core().chosen, locale)->text());
  // One text that is no UID fails the whole start, although the aura beside it is valid.
  EXPECT_NE(failure([&] { (void)json::monitor_start_line_json(*line, {"4D50:0A1B2C3D", "dimmer"}, true); }),
            "(no failure)");
  // Every unit discovery found is now switched off, so an empty request has nothing left to
  // choose.
  line->set_chosen(found, false);
  EXPECT_EQ(failure([&] { (void)json::monitor_start_line_json(*line, {}, true); }),
            tasks::watch::all_left_alone(locale).text());
  // Three starts have been refused by now, and the monitor begun before them still watches the
  // aura.
  EXPECT_EQ(line->monitor_uid(), kAura);
  // The one unit's summary; its line summary has one fixture.
  const auto summary = nlohmann::json::parse(json::monitor_summary_json(*line));
  EXPECT_EQ(summary["uid"], kAura.to_string());
  EXPECT_EQ(nlohmann::json::parse(json::monitor_line_summary_json(*line))["fixtures"].size(), 1u);
  line->release_line();

  // A line where nothing answers.
  auto empty = Session::with_transport_for(std::make_unique<testing::FakeTransport>(), 1, kSimulatedManufacturer,
                                           true, std::nullopt, std::make_shared<testing::FakeClock>());
  // No unit found at all has its own sentence, apart from the one for units that were found but
  // are all switched off.
  EXPECT_EQ(failure([&] { (void)json::monitor_start_line_json(*empty, {}, true); }),
            text::Sentence(text::Message("watch-no-fixtures"), locale).text());
  // The refused start left no monitor behind, so both summaries fail with the same words.
  for (const auto& call : {json::monitor_summary_json, json::monitor_line_summary_json})
    EXPECT_EQ(failure([&] { (void)call(*empty); }), "no monitoring session");
}

TEST(LineWatch, AUnitWhoseBaselineFailsIsListedOnlyUnderFail) {
  auto line = simulated();
  // Nothing on the bench answers for the second UID. The start still succeeds for the dimmer, and
  // the missing unit is reported in `fail` with its UID among the arguments.
  const auto start = nlohmann::json::parse(
      json::monitor_start_line_json(*line, {kDimmer.to_string(), "7FF1:00000099"}, true));
  ASSERT_EQ(start["baseline"].size(), 1u);
  EXPECT_EQ(start["baseline"][0]["uid"], kDimmer.to_string());
  ASSERT_EQ(start["fail"].size(), 1u);
  EXPECT_EQ(start["fail"][0]["id"], "watch-baseline-failed");
  EXPECT_EQ(start["fail"][0]["args"]["uid"], "7FF1:00000099");
  line->release_line();
}

}  // namespace line_watch_test
}  // namespace veltrix::session
