// Watches: the clamps, the choice of the unit or units to watch on the
// simulated bench (new-to-bench tie-break, left alone, nothing found), the
// filing of a line's round in its journals, and the report records' JSON.

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "captures/stored_files.hpp"
#include "fake_line.hpp"
#include "snapshot/sim_bench.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/tasks/watch/watch_report.hpp"
#include "veltrix/tasks/watch/watch_request.hpp"
#include "veltrix/tasks/watch/write_round.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::watch {
namespace watch_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::kAura;
using test::kDimmer;
using test::kRack;

TEST(WatchRequest, Clamps) {
  struct Case {
    std::uint32_t seconds;
    std::uint32_t interval_ms;
    std::chrono::milliseconds duration;
    std::chrono::milliseconds interval;
  };
  // Durations are held to 1 to 600 s, and intervals to at least 100 ms and at most the clamped
  // duration: 2 s with 5000 ms gives an interval of 2 s. The largest 32-bit number of seconds
  // still comes out as 600 s.
  const std::vector<Case> cases = {
      {0, 0, 1s, 100ms},       {600, 100, 600s, 100ms}, {601, 101, 600s, 101ms},
      {4'294'967'295u, 1000, 600s, 1000ms}, {2, 5000, 2s, 2s}, {2, 2000, 2s, 2s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.interval_ms) + " ms");
    WatchRequest one;
    one.seconds = c.seconds;
    one.interval_ms = c.interval_ms;
    // The same numbers go through both request types, so their clamps cannot drift apart
    // unnoticed.
    LineWatchRequest line;
    line.seconds = c.seconds;
    line.interval_ms = c.interval_ms;
    EXPECT_EQ(one.duration(), c.duration);
    EXPECT_EQ(one.interval(), c.interval);
    EXPECT_EQ(line.duration(), c.duration);
    EXPECT_EQ(line.interval(), c.interval);
  }
  // An empty object has to be accepted, with the absent fields taking their defaults. An empty
  // list of units is meaningful: it has choose_line discover the line.
  const auto defaults = json::read<LineWatchRequest>("{}");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->duration(), 60s);
  EXPECT_EQ(defaults->interval(), 1000ms);
  EXPECT_TRUE(defaults->uids.empty());
  EXPECT_FALSE(defaults->sensors);
}

// The flag says how the set is read: with false it lists the units left alone, and a unit not in
// it is chosen.
chosen::Chosen leaving(std::set<rdm::Uid> alone) { return chosen::Chosen{std::move(alone), false}; }
// With true the set lists the chosen units, so an empty one leaves every unit alone, the opposite
// of a default Chosen. The parameter does not hide the namespace of the same name, because a name
// before :: is looked up among namespaces and types only.
chosen::Chosen only(std::set<rdm::Uid> chosen) { return chosen::Chosen{std::move(chosen), true}; }

// Makes a unit count as captured before. A file with a snapshot's name in the unit's folder is
// enough; its content is just an empty object.
void seen(const stores::captures::Captures& store, const rdm::Uid& uid) {
  stores::captures::test::write_text(store.unit_folder(uid) / "20240301T101500Z-snapshot.json", "{}");
}

TEST(ChooseFixture, OnTheBench) {
  struct Case {
    const char* name;
    bool with_store;
    std::vector<rdm::Uid> seen;
    chosen::Chosen chosen;
    // Empty when a refusal is expected; the refusal and count below are then compared instead.
    std::optional<rdm::Uid> picked;
    bool new_to_bench;
    std::string refusal;  // message id
    // Zero means that the count is not checked, since not every refusal row has one to compare.
    std::int64_t count;
  };
  // A unit is picked when it is the only one chosen or the only chosen one without a capture. With
  // only the aura captured, the dimmer and the rack are both new, so nothing is picked, and the
  // refusal counts all 3 candidates, not the 2 new ones. Without a store, captures cannot break a
  // tie: leaving the rack alone still leaves 2 to choose from.
  const std::vector<Case> cases = {
      {"one never captured beside captured ones", true, {kAura, kDimmer}, {}, kRack, true, "", 0},
      {"two never captured", true, {kAura}, {}, {}, false, "watch-several-fixtures", 3},
      {"all captured before", true, {kAura, kDimmer, kRack}, {}, {}, false, "watch-several-fixtures", 3},
      {"one chosen unit captured before", true, {kAura}, only({kAura}), kAura, false, "", 0},
      {"no store, one chosen", false, {}, only({kDimmer}), kDimmer, true, "", 0},
      {"no store, two chosen", false, {}, leaving({kRack}), {}, false, "watch-several-fixtures", 2},
      {"every unit left alone", true, {}, only({}), {}, false, "watch-all-left-alone", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    std::optional<stores::captures::Captures> store;
    if (c.with_store) store.emplace(dir.path());
    // The store is dereferenced here, so a row without one must keep its list of seen units empty.
    for (const auto& u : c.seen) seen(*store, u);
    test::Bench bench;
    const auto picked = choose_fixture(bench.controller, store, std::nullopt, c.chosen, text::Locale());
    if (c.picked) {
      ASSERT_TRUE(picked) << picked.error().message();
      EXPECT_EQ(picked->first, *c.picked);
      EXPECT_EQ(picked->second, c.new_to_bench);
      continue;
    }
    ASSERT_FALSE(picked);
    ASSERT_NE(picked.error().refusal(), nullptr);
    EXPECT_EQ(picked.error().refusal()->id(), c.refusal);
    if (c.count) {
      EXPECT_EQ(picked.error().refusal()->args().at("count").as_int(), c.count);
    }
  }
  test::Bench bench;
  // The sentence lists the units by ascending UID, whatever order the bench holds them in.
  const auto several =
      choose_fixture(bench.controller, std::nullopt, std::nullopt, {}, text::Locale());
  ASSERT_FALSE(several);
  EXPECT_EQ(several.error().message(),
            "3 fixtures are on the line (4D50:0A1B2C3D, 7FF1:00000042, 7FF1:00000100) — say which one");

  // A bench without units must be told apart from one whose units are all left alone, hence a
  // different message id from the last row above.
  test::Bench empty{rdm::sim::SimResponder()};
  const auto nothing = choose_fixture(empty.controller, std::nullopt, std::nullopt, {}, text::Locale());
  ASSERT_FALSE(nothing);
  EXPECT_EQ(nothing.error().refusal()->id(), "watch-no-fixtures");
}

TEST(ChooseFixture, AGivenUnitIsTakenWithoutAskingTheLine) {
  testing::TempDir dir;
  std::optional<stores::captures::Captures> store(std::in_place, dir.path());
  seen(*store, kDimmer);
  test::FakeLine line;
  auto picked = choose_fixture(line.controller, store, kDimmer, {}, text::Locale());
  ASSERT_TRUE(picked);
  // The second half of the pair says whether the unit is new to the bench. The dimmer has a
  // capture, so it is false here, yet it turns true below when the same unit is asked about
  // without a store.
  EXPECT_EQ(*picked, std::pair(kDimmer, false));
  picked = choose_fixture(line.controller, store, kAura, {}, text::Locale());
  EXPECT_EQ(*picked, std::pair(kAura, true));
  picked = choose_fixture(line.controller, std::nullopt, kDimmer, {}, text::Locale());
  EXPECT_EQ(*picked, std::pair(kDimmer, true));

  // Naming a unit does not override its being left alone.
  picked = choose_fixture(line.controller, store, kAura, leaving({kAura}), text::Locale());
  ASSERT_FALSE(picked);
  EXPECT_EQ(picked.error().message(),
            "4D50:0A1B2C3D is left alone on this bench, so it was not watched — choose it in "
            "Veltrix first");
  // Checked last so that it covers the refusal as well as the three picks: none of them may have
  // sent anything.
  EXPECT_TRUE(line.fake->calls().empty());
}

TEST(ChooseLine, GivenOrDiscovered) {
  test::FakeLine fake;
  const std::vector<rdm::Uid> named = {kRack, kAura, kRack};
  auto line = choose_line(fake.controller, named, {}, text::Locale());
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, named);  // order and repeats kept
  // The dimmer is left alone too but was not named, so the refusal counts 1 and lists the aura
  // alone.
  line = choose_line(fake.controller, {kRack, kAura}, leaving({kAura, kDimmer}), text::Locale());
  ASSERT_FALSE(line);
  // Refers into the error held by line, so it must not be used once line is assigned again for the
  // bench below.
  const text::Sentence& refusal = *line.error().refusal();
  EXPECT_EQ(refusal.id(), "watch-left-alone");
  EXPECT_EQ(refusal.args().at("count").as_int(), 1);
  EXPECT_EQ(refusal.args().at("uids").as_text(), kAura.to_string());
  EXPECT_TRUE(fake.fake->calls().empty());

  test::Bench bench;
  // With no units named the line is discovered, and a unit left alone is then passed over quietly
  // where a named one would be refused.
  line = choose_line(bench.controller, {}, leaving({kDimmer}), text::Locale());
  ASSERT_TRUE(line) << line.error().message();
  EXPECT_EQ(*line, (std::vector<rdm::Uid>{kAura, kRack}));
  line = choose_line(bench.controller, {}, only({}), text::Locale());
  ASSERT_FALSE(line);
  EXPECT_EQ(line.error().refusal()->id(), "watch-all-left-alone");
}

// A line session of units without a line, each with one sample.
monitor::LineSession line_of(std::vector<rdm::Uid> uids) {
  monitor::LineSession line;
  for (const auto& uid : uids) {
    monitor::MonitorSession s;
    s.uid = uid;
    // The UID is needed in the baseline as well, because journals_for opens each journal from the
    // baseline.
    s.baseline.uid = uid;
    poll::LeanSample sample;
    sample.at_ms = 1000;
    sample.responded = true;
    s.samples.push_back(sample);
    line.sessions.push_back(std::move(s));
  }
  return line;
}

// Slot i is the journal of session i. A count below the number of sessions leaves the later ones
// without a slot, and the slots are optional so that one can be emptied when its journal is
// closed.
std::vector<std::optional<monitor::SessionWriter>> journals_for(const stores::captures::Captures& store,
                                                                 const monitor::LineSession& line,
                                                                 std::size_t count) {
  std::vector<std::optional<monitor::SessionWriter>> out;
  for (std::size_t i = 0; i < count; ++i) {
    auto w = store.start_session(line.sessions[i].baseline);
    EXPECT_TRUE(w);
    out.emplace_back(std::move(*w));
  }
  return out;
}

poll::LineEvent event_of(const rdm::Uid& uid, std::string id) {
  poll::LineEvent e;
  e.uid = uid;
  e.event.id = std::move(id);
  return e;
}

// Counts newline characters, so a last line cut off before its newline is not counted.
std::size_t lines_in(const fs::path& path) {
  const auto text = *state::atomic::read_file(path);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(WriteRound, EachUnitsLineInItsJournal) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  auto line = line_of({kAura, kDimmer, kRack});
  // The dimmer still gets its poll line with its events; only the sample in it is empty.
  line.sessions[1].samples.clear();  // no sample yet
  auto journals = journals_for(store, line, 2);
  std::vector<text::Sentence> problems;
  // The events of the two units are interleaved to show that they are sorted by UID and keep their
  // order: the dimmer gets \"a\" then \"c\", the aura \"b\".
  const std::vector<poll::LineEvent> round = {event_of(kDimmer, "a"), event_of(kAura, "b"),
                                                 event_of(kDimmer, "c")};
  write_round(line, round, journals, problems, 1.5, text::Locale());
  EXPECT_TRUE(problems.empty());
  const auto dimmer = monitor::read_session(journals[1]->path());
  ASSERT_TRUE(dimmer) << dimmer.error().message();
  ASSERT_EQ(dimmer->polls.size(), 1u);
  ASSERT_EQ(dimmer->polls[0].first.size(), 2u);
  EXPECT_EQ(dimmer->polls[0].first[1].id, "c");
  EXPECT_FALSE(dimmer->polls[0].second);
  const auto aura = monitor::read_session(journals[0]->path());
  ASSERT_TRUE(aura);
  EXPECT_TRUE(aura->polls[0].second);
  // The rack's session lies past the last slot, so it is passed over and not even a folder is made
  // for it.
  EXPECT_FALSE(fs::exists(store.unit_folder(kRack)));  // three sessions, two slots

  journals[0].reset();  // an absent slot is skipped
  // The path is copied while the slot is known to be filled, so the checks below do not depend on
  // the writer.
  const fs::path dimmer_path = journals[1]->path();
  write_round(line, {}, journals, problems, 2.5, text::Locale());
  // Baseline and two rounds: the second had no events and still added its line.
  EXPECT_EQ(lines_in(dimmer_path), 3u);
  const auto again = monitor::read_session(dimmer_path);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->polls[1].first.empty());
}

TEST(WriteRound, AJournalThatCannotBeWrittenIsClosedForGood) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  auto line = line_of({kAura, kDimmer});
  // The journals are opened before the limit is set, because opening them has to succeed.
  auto journals = journals_for(store, line, 2);
  std::vector<text::Sentence> problems;
  // Files may not grow: every write fails with EFBIG.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Going past the file size limit raises SIGXFSZ, which ends the process by default; when it is
  // ignored, the write returns EFBIG instead.
  auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit none = old;
  // Only the soft limit is lowered. The hard limit stays, since an unprivileged process could not
  // raise it again afterwards. One byte is less than the journals already hold, so appending has
  // to fail.
  none.rlim_cur = 1;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  write_round(line, {}, journals, problems, 1, text::Locale());
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].id(), "watch-not-saved");
  EXPECT_EQ(problems[0].args().at("uid").as_text(), kAura.to_string());
  EXPECT_FALSE(journals[0]);
  EXPECT_FALSE(journals[1]);
  // The limit is lifted by now and writing would work again, yet the closed journals stay closed
  // and no second problem is added for them.
  write_round(line, {}, journals, problems, 2, text::Locale());
  EXPECT_EQ(problems.size(), 2u);
}

// A unit's folder removed under a running monitor (or its record replaced):
// the writes would still succeed into a file no one can open, so the round
// names the folder and the record, and that journal is closed; the others go on.
TEST(WriteRound, ARecordGoneWithItsFolderIsSaidOnceAndClosed) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  auto line = line_of({kAura, kDimmer, kRack});
  auto journals = journals_for(store, line, 3);
  std::vector<text::Sentence> problems;
  // A first round without problems shows that the journals work, so what follows is due to the
  // removals alone.
  write_round(line, {}, journals, problems, 1, text::Locale());
  ASSERT_TRUE(problems.empty());

  // Both paths are copied now, because these slots will be empty when the paths are needed.
  const fs::path aura = journals[0]->path();
  const fs::path rack = journals[2]->path();
  fs::remove_all(aura.parent_path());
  fs::remove(rack);
  // The rack's path exists again but leads to another file, so checking that the path exists would
  // not notice the change.
  stores::captures::test::write_text(rack, "someone else's file\n");
  write_round(line, {}, journals, problems, 2, text::Locale());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].id(), "watch-record-gone");
  EXPECT_EQ(problems[0].args().at("uid").as_text(), kAura.to_string());
  EXPECT_EQ(problems[0].args().at("folder").as_text(), aura.parent_path().string());
  EXPECT_EQ(problems[0].args().at("file").as_text(), aura.filename().string());
  EXPECT_NE(problems[0].text().find(aura.parent_path().string()), std::string::npos)
      << problems[0].text();
  EXPECT_NE(problems[0].text().find(aura.filename().string()), std::string::npos);
  EXPECT_EQ(problems[1].args().at("uid").as_text(), kRack.to_string());
  EXPECT_FALSE(journals[0]);
  EXPECT_TRUE(journals[1]);
  EXPECT_FALSE(journals[2]);
  EXPECT_FALSE(fs::exists(aura.parent_path())) << "nothing is made again";
  EXPECT_EQ(lines_in(rack), 1u) << "the file now there is not written to";

  write_round(line, {}, journals, problems, 3, text::Locale());
  EXPECT_EQ(problems.size(), 2u);
  // Baseline and three rounds: the dimmer's journal missed nothing while its neighbours were
  // closed.
  EXPECT_EQ(lines_in(journals[1]->path()), 4u);
}

TEST(WriteRound, ALoadThatCannotBeFiledIsTriedAgainAndLaterOnesWait) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  auto line = line_of({kAura});
  auto journals = journals_for(store, line, 1);
  std::vector<text::Sentence> problems;
  // The first load names a unit whose folder cannot be made.
  const rdm::Uid elsewhere{0x7FF1, 0x99};
  // A plain file at the folder's path prevents the directory from being made, and deleting it
  // later clears the way.
  stores::captures::test::write_text(store.unit_folder(elsewhere), "a file where the folder goes");
  load::LoadReport blocked, next;
  blocked.uid = elsewhere;
  blocked.ended_ms = 5000;
  next.uid = kAura;
  next.ended_ms = 6000;
  line.sessions[0].loads = {blocked, next};
  // Loads are filed in order, so the blocked first one holds back the second, although the aura's
  // own folder is fine. The failure is reported again in each round, giving 1 and then 2 problems,
  // unlike a closed journal, which is reported once.
  for (int round = 1; round <= 2; ++round) {
    write_round(line, {}, journals, problems, round, text::Locale());
    ASSERT_EQ(problems.size(), static_cast<std::size_t>(round));
    EXPECT_EQ(problems.back().id(), "load-not-saved");
    EXPECT_EQ(journals[0]->loads_filed(), 0u);
    EXPECT_TRUE(store.loads(kAura).empty());
  }
  fs::remove(store.unit_folder(elsewhere));
  write_round(line, {}, journals, problems, 3, text::Locale());
  EXPECT_EQ(problems.size(), 2u);
  // Both loads go through in the one round: the blocked one is retried first, and the waiting one
  // follows at once.
  EXPECT_EQ(journals[0]->loads_filed(), 2u);
  EXPECT_EQ(store.loads(kAura), std::vector{next});
  // Each load is filed under the unit it names, not under the unit whose session carried it.
  EXPECT_EQ(store.loads(elsewhere), std::vector{blocked});
}

TEST(WatchReports, Json) {
  WatchReport report;
  report.uid = kAura;
  const std::string text = json::write(report);
  const auto doc = *json::parse(text);
  EXPECT_TRUE(doc["model"].is_null());
  EXPECT_TRUE(doc["device_label"].is_null());
  EXPECT_TRUE(doc["saved"].is_null());
  EXPECT_EQ(doc["notes"], nlohmann::json::array());
  // The raw text is compared because a nlohmann::json object sorts its keys, so the parsed
  // document could not show the order they were written in.
  EXPECT_EQ(text.find(R"({"uid":"4D50:0A1B2C3D","model":null,"device_label":null,)"), 0u);
  EXPECT_EQ(json::read<WatchReport>(text), report);

  // Fields that are written as null, and the notes, may also be left out when reading: the shorter
  // text has to give an equal report.
  nlohmann::json lean = doc;
  lean.erase("model");
  lean.erase("device_label");
  lean.erase("saved");
  lean.erase("notes");
  EXPECT_EQ(json::read<WatchReport>(lean.dump()), report);
  // The list of problems is required even when empty, so a report without it is rejected and the
  // error names the field.
  lean.erase("problems");
  const auto missing = json::read<WatchReport>(lean.dump());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message().find("missing field `problems`"), std::string::npos);

  LineWatchReport line;
  line.fixtures = {WatchedUnit{kRack, "Rack", std::nullopt, findings::assess::Severity::Warning, false,
                               "/captures/7FF1-00000100/x-monitor.jsonl"}};
  line.summary.polls = 4;
  line.summary.silent_now = {kRack};
  EXPECT_EQ(json::read<LineWatchReport>(json::write(line)), line);
  auto summary = *json::parse(json::write(line.summary));
  // The summary's worst field is required as well, so dropping it must fail the read instead of
  // falling back to a default.
  summary.erase("worst");
  EXPECT_FALSE(json::read<monitor::LineSummary>(summary.dump()));
}

}  // namespace watch_test
}  // namespace veltrix::tasks::watch
