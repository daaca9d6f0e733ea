// Channel walks on the session: start, show, mark, finish and file, the
// journal kept as the walk goes, a replaced walk filed, a walk picked back up
// from the journal of a process that died, a sweep's walks and the release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "gone_process.hpp"
#include "sim_units.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/tasks/walk/walk_journal.hpp"
#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/tasks/sweep/mode_sweep.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace walks_test {

namespace fs = std::filesystem;
namespace running = state::running;
namespace text = veltrix::text;
namespace walk = tasks::walk;
using checks::failure;
using checks::gone_pid;
using checks::task_entry;
using checks::SimUnits;
using rdm::sim::SimDevice;

// Has to agree with the device Bench builds: sim_dimmer(0x42) carries the device half 00000042.
// Bench::uid() parses this text and the tests compare it as it stands with what channel_walk_uid
// returns.
constexpr const char* kDimmer = "7FF1:00000042";

// Files of the unit's folder whose names end in `suffix`.
std::vector<fs::path> files_ending(const fs::path& folder, std::string_view suffix) {
  // The error_code form turns a folder that does not exist into an empty list, so a test can ask
  // before anything was filed. The suffixes "-walk.json" and "-walk.jsonl" never match the same
  // file, since the whole ending is compared.
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().ends_with(suffix)) found.push_back(entry.path());
  // Directory order is unspecified, so callers check that exactly one file was found before they
  // take the first.
  return found;
}

// The sim dimmer (four channels at 137) on a line with a captures store and
// a running-task marker of its own.
struct Bench {
  // Declared before `line`, which is a reference into it: members are initialised in declaration
  // order.
  SimUnits units{{SimDevice::sim_dimmer(0x42)}};
  Session& line = *units.line;
  testing::TempDir store;
  testing::TempDir marks;
  // The unit's report as JSON text, the form channel_walk_start takes it in.
  std::string snapshot;

  explicit Bench(bool with_store = true) {
    // A fixed time keeps runs repeatable. The walk left by the dead process is stamped one second
    // after it.
    units.clock->set_unix_ms(1'760'000'000'000);
    // The store stays off until the snapshot has been read, so whatever a test finds in the unit's
    // folder comes from its walk and not from this setup.
    line.set_captures_dir(std::nullopt);
    snapshot = ::veltrix::json::write(*line.snapshot(uid()));
    if (with_store) line.set_captures_dir(store.path().string());
    // Created under this process's own pid, so the marker counts as that of a running process. The
    // resume test depends on that for its last refusal.
    auto marker = running::Marker::create(marks.path(), "bench", static_cast<std::uint32_t>(::getpid()), "app");
    line.core().marking = running::Marking{"the simulator", std::nullopt, marker, true};
  }
  static rdm::Uid uid() { return rdm::Uid::parse(kDimmer).value(); }
  // Works the path out from the store directly, not through the session, so it can also be asked
  // when the session was given no store.
  fs::path folder() const { return stores::captures::Captures(store.path()).unit_folder(uid()); }
  // Returns a copy. After a start, finish or resume it has to be called again to see the change.
  std::vector<running::Task> tasks() const { return line.core().marking->marker->file().tasks; }
};

TEST(ChannelWalks, StartShowMarkAndFinishKeepTheJournalThenFileTheRecord) {
  Bench bench;
  // The last argument chooses the frame length: false ends the frame at the unit's last channel,
  // true sends all 512 slots, as the test without a store shows.
  const std::string plan_text = json::channel_walk_start(bench.line, bench.snapshot, false);
  // The plan keeps its own key order.
  EXPECT_TRUE(plan_text.starts_with(R"({"uid":"7FF1:00000042","start_address":137,"personality":)")) << plan_text;
  // Parsing into nlohmann::json sorts the keys, which is why the order was checked on the raw text
  // first.
  const auto plan = nlohmann::json::parse(plan_text);
  EXPECT_EQ(plan["source"], "fixture");
  ASSERT_EQ(plan["channels"].size(), 4u);
  EXPECT_EQ(json::channel_walk_uid(bench.line), kDimmer);

  // The journal is there as soon as the walk starts, before a level is shown or a mark is made.
  auto journals = files_ending(bench.folder(), "-walk.jsonl");
  ASSERT_EQ(journals.size(), 1u);
  auto tasks = bench.tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].kind, running::TaskKind::Walk);
  EXPECT_EQ(tasks[0].file, journals[0].string());
  // Already set at the start, although no DMX has gone out yet.
  EXPECT_TRUE(tasks[0].holds_output);

  // Channels count from 1 and steps from 0, so this is the third level of the second channel.
  // `shown` lists the steps shown so far on that channel, here just step 2.
  const auto view = nlohmann::json::parse(json::channel_walk_show(bench.line, 2, 2));
  EXPECT_EQ(view["position"], 2);
  EXPECT_EQ(view["count"], 4);
  EXPECT_EQ(view["shown"], nlohmann::json::array({2}));
  EXPECT_EQ(view["level"]["value"], 255);
  EXPECT_EQ(view["unseen"]["id"], "walk-unseen");
  auto frame = bench.units.fake->held_dmx();
  ASSERT_TRUE(frame);
  // Four channels from address 137 end at 137 + 4 - 1 = 140. Channel 2 sits at address 138, which
  // is index 137 in the zero-based levels.
  EXPECT_EQ(frame->length(), 140u);  // ends at the dimmer's last channel
  EXPECT_EQ(frame->levels()[137], 255);

  // Notes are trimmed at both ends before they are kept. The blank one on channel 1 trims to
  // nothing and is dropped, so the record has no "note" key there.
  json::channel_walk_mark(bench.line, 2, "fail", std::string("  flickers at full \n"));
  json::channel_walk_mark(bench.line, 1, "skip", std::string("   "));
  // Read while the walk is still running: each step has to be on disk by the time its call
  // returns, or a process that dies would lose it.
  const auto lines = tasks::walk::read_walk_journal(journals[0]);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 4u);  // started, shown, two marks

  // Record channels are indexed from 0, so entry 1 is channel 2.
  const auto record = nlohmann::json::parse(*json::channel_walk_finish(bench.line));
  EXPECT_EQ(record["channels"][1]["verdict"], "fail");
  EXPECT_EQ(record["channels"][1]["note"], "flickers at full");
  EXPECT_FALSE(record["channels"][0].contains("note"));
  // Finishing also ends the output. The journal then gives way to one filed record, and the task
  // entry leaves the marker.
  EXPECT_FALSE(bench.units.fake->held_dmx());
  EXPECT_TRUE(files_ending(bench.folder(), "-walk.jsonl").empty());
  const auto filed = files_ending(bench.folder(), "-walk.json");
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(bench.line.last_saved_path(), filed[0].string());
  EXPECT_TRUE(bench.tasks().empty());
  // With no walk left, finish answers nullopt and does not throw, unlike show and mark, which
  // refuse.
  EXPECT_EQ(json::channel_walk_finish(bench.line), std::nullopt);
  EXPECT_EQ(json::channel_walk_uid(bench.line), std::nullopt);
  EXPECT_EQ(nlohmann::json::parse(json::walks_json(bench.line, kDimmer)).size(), 1u);
}

TEST(ChannelWalks, WithoutAStoreTheRecordIsReturnedAndNothingIsFiled) {
  // The unit and the marker are the same as in the other tests; just the captures folder is left
  // unset.
  Bench bench(false);
  (void)json::channel_walk_start(bench.line, bench.snapshot, true);
  (void)json::channel_walk_show(bench.line, 1, 0);
  EXPECT_EQ(bench.units.fake->held_dmx()->length(), 512u);  // full frame
  // Marks work without a journal: the walk itself holds the verdict that finish returns.
  json::channel_walk_mark(bench.line, 1, "pass", std::nullopt);
  EXPECT_EQ(nlohmann::json::parse(*json::channel_walk_finish(bench.line))["channels"][0]["verdict"], "pass");
  EXPECT_EQ(bench.line.last_saved_path(), std::nullopt);
  // Not even the unit's folder is made, and listing the walks gives an empty array, not an error.
  EXPECT_FALSE(fs::exists(bench.folder()));
  EXPECT_EQ(json::walks_json(bench.line, kDimmer), "[]");
}

TEST(ChannelWalks, AJournalThatCannotBeOpenedIsSaidAndTheWalkRunsOn) {
  Bench bench;
  // A plain file where the store's folder should be makes creating anything below it fail,
  // whatever rights the test runs with.
  const fs::path not_a_folder = bench.store.path() / "file";
  { std::ofstream(not_a_folder) << "x"; }
  bench.line.set_captures_dir(not_a_folder.string());
  ::testing::internal::CaptureStderr();
  (void)json::channel_walk_start(bench.line, bench.snapshot, false);
  // The start reports the failure on stderr and does not throw, so the walk goes on in memory.
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.starts_with("veltrix: could not keep the walk as it goes: ")) << said;
  (void)json::channel_walk_show(bench.line, 1, 0);
  // The walk is still entered as a running task, but without a journal path there is nothing to
  // pick it up from later.
  EXPECT_EQ(bench.tasks().size(), 1u);
  EXPECT_FALSE(bench.tasks()[0].file);
}

TEST(ChannelWalks, AReplacedWalkIsEndedAndFiledIncomplete) {
  Bench bench;
  (void)json::channel_walk_start(bench.line, bench.snapshot, false);
  // Kept now because the second start removes this file, and the path is needed to check that.
  const auto first_journal = files_ending(bench.folder(), "-walk.jsonl").at(0);
  (void)json::channel_walk_show(bench.line, 3, 1);
  json::channel_walk_mark(bench.line, 3, "pass", std::string("fine"));
  // Counted just before the replacement, so the one extra stop can be put down to it.
  const auto stops = bench.units.fake->dmx_stops();

  // Gives the second walk a start time of its own, five seconds after the first.
  bench.units.clock->advance(std::chrono::seconds(5));
  (void)json::channel_walk_start(bench.line, bench.snapshot, false);
  EXPECT_EQ(bench.units.fake->dmx_stops(), stops + 1);  // the first walk's level ended
  EXPECT_FALSE(fs::exists(first_journal));
  const auto filed = files_ending(bench.folder(), "-walk.json");
  ASSERT_EQ(filed.size(), 1u);
  // Channel 3 was the one channel marked, so three of the four are still open when the walk is
  // filed. The record says so with "incomplete" and keeps the note already made, at index 2.
  const auto record = nlohmann::json::parse(state::atomic::read_file(filed[0]).value());
  EXPECT_EQ(record["incomplete"], true);
  EXPECT_EQ(record["channels"][2]["note"], "fine");
  // The new walk has its own journal and the one task entry.
  const auto journals = files_ending(bench.folder(), "-walk.jsonl");
  ASSERT_EQ(journals.size(), 1u);
  ASSERT_EQ(bench.tasks().size(), 1u);
  EXPECT_EQ(bench.tasks()[0].file, journals[0].string());
}

TEST(ChannelWalks, ShowsAndMarksRefuseWithoutChangingTheWalk) {
  Bench bench;
  // Before a start, both calls give the same refusal.
  EXPECT_EQ(failure([&] { (void)json::channel_walk_show(bench.line, 1, 0); }), "no channel walk in progress");
  EXPECT_EQ(failure([&] { json::channel_walk_mark(bench.line, 1, "pass", std::nullopt); }),
            "no channel walk in progress");
  // Valid JSON but not a report: the message says where reading stopped, and the failed start
  // leaves no walk behind.
  const std::string unread = failure([&] { (void)json::channel_walk_start(bench.line, "{\"uid\": 7}", false); });
  EXPECT_NE(unread.find(" at line 1 column "), std::string::npos) << unread;
  EXPECT_EQ(json::channel_walk_uid(bench.line), std::nullopt);
  (void)json::channel_walk_start(bench.line, bench.snapshot, false);

  struct Case {
    const char* name;
    // Held as a callable so that each refusal happens in the loop below, not while the table is
    // being built.
    std::function<void()> call;
    std::string refusal;
  };
  // One byte over the limit of 8192. The case below puts two spaces in front, 8195 bytes in all,
  // and the refusal still says 8193: the length is measured after trimming.
  const std::string long_note(walk::kNoteMax + 1, 'n');
  // All of these run against one walk, so each refusal must leave it usable for the next. Step 3
  // is refused because the levels are steps 0 to 2, and `Pass` because verdicts are matched by
  // case.
  const Case cases[] = {
      {"a channel the plan lacks", [&] { (void)json::channel_walk_show(bench.line, 9, 0); },
       "channel 9 is not one this walk shows"},
      {"a step past the levels", [&] { (void)json::channel_walk_show(bench.line, 1, 3); }, "channel 1 has no step 3"},
      {"an unknown verdict", [&] { json::channel_walk_mark(bench.line, 1, "Pass", std::nullopt); },
       "unknown variant `Pass`, expected one of `pass`, `fail`, `skip`"},
      {"a mark of a channel the plan lacks", [&] { json::channel_walk_mark(bench.line, 5, "pass", std::nullopt); },
       "channel 5 is not one this walk shows"},
      {"too long a note", [&] { json::channel_walk_mark(bench.line, 1, "pass", "  " + long_note); },
       "a note can be at most 8192 bytes; this one is 8193"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.call), c.refusal) << c.name;
  // A note of exactly the limit is accepted, and a channel can be marked before a level of it was
  // shown. This is the "pass" the filed record is checked for at the end.
  json::channel_walk_mark(bench.line, 1, "pass", std::string(walk::kNoteMax, 'n'));

  // The unit moved since its report: nothing is sent, and the next show asks again.
  bench.units.unit(kDimmer).dmx_start_address = 200;
  // The show asks the unit for its start address before sending. At 200 the old plan would light
  // the wrong slots.
  const std::string moved = failure([&] { (void)json::channel_walk_show(bench.line, 1, 0); });
  EXPECT_TRUE(moved.starts_with("The start address of 7FF1:00000042 is 200 now, where the report")) << moved;
  // Counts from the start of the test, so it also proves that neither the start nor the refused
  // shows above sent anything.
  EXPECT_EQ(bench.units.fake->count(testing::FakeTransport::Op::SendDmx), 0u);
  bench.units.unit(kDimmer).dmx_start_address = 137;
  (void)json::channel_walk_show(bench.line, 1, 0);

  // Another source took the universe: the mark is refused.
  bench.units.fake->set_held(std::nullopt);
  // Both calls are needed to play a lost output: the first takes the frame away, the second gives
  // the reason that the refusal repeats.
  bench.units.fake->set_dmx_ended(std::string("the node was taken by another console"));
  const std::string taken = failure([&] { json::channel_walk_mark(bench.line, 1, "fail", std::nullopt); });
  EXPECT_TRUE(taken.starts_with("The level shown is no longer on the wire — the node was taken by another console."))
      << taken;

  // Releasing the line ends the walk as a finish would: the record is filed and the task entry
  // removed, so the finish after it finds nothing.
  EXPECT_TRUE(bench.line.release_line().empty());
  EXPECT_EQ(json::channel_walk_finish(bench.line), std::nullopt);  // the release filed it
  const auto filed = files_ending(bench.folder(), "-walk.json");
  ASSERT_EQ(filed.size(), 1u);
  const auto record = nlohmann::json::parse(state::atomic::read_file(filed[0]).value());
  EXPECT_EQ(record["channels"][0]["verdict"], "pass");  // the refused mark changed nothing
  EXPECT_TRUE(bench.tasks().empty());
}

TEST(ChannelWalks, AWalkIsPickedBackUpFromTheJournalOfAProcessThatDied) {
  Bench bench;
  // The walk the dead process left: one level shown, channel 2 failed.
  const auto snapshot = snapshot_from_text(bench.snapshot);
  const text::Locale en;
  // Built by hand from the same snapshot, so the session under test knows nothing of this walk
  // until it reads the journal.
  const auto slots = knowledge::quirks::profile_slots(snapshot, knowledge::quirks::ProfileLibrary{}, en);
  auto left = walk::ChannelWalk::create(walk::walk_plan(snapshot, slots, en), snapshot.taken_at_unix_ms,
                                        *bench.units.clock)
                  .value();
  // A pair of channel and step: the first level of channel 2.
  left.shown.insert({2, 0});
  left.marks.push_back({.channel = 2, .verdict = walk::Verdict::Fail, .note = "dark"});
  left.last_at_unix_ms = 1'760'000'001'000;
  fs::path journal;
  {
    // The inner scope ends the writer before the resume, as the end of its process would. The path
    // is copied out first because it is needed afterwards.
    auto writer = stores::captures::Captures(bench.store.path()).start_walk(left).value();
    ASSERT_TRUE(writer.update(left));
    journal = writer.path();
  }
  // Resume accepts a marker just for a process that is no longer running, so the pid must belong
  // to none.
  const std::uint32_t pid = gone_pid();
  const fs::path marker = bench.marks.path() / ("bench-" + std::to_string(pid) + ".json");
  running::RunningFile run{"bench", pid, "app", 1'760'000'000'000, {}};
  // Two entries: the walk with its journal, and a monitor without one. The second gives a task
  // that exists but cannot be resumed, and later shows that other entries are left in place.
  run.tasks.push_back(task_entry(3, running::TaskKind::Walk, Bench::uid(), "the simulator",
                                 journal.string(), true));
  run.tasks.push_back(task_entry(4, running::TaskKind::Monitor, Bench::uid(), "the simulator",
                                 std::nullopt, false));
  ASSERT_TRUE(running::Marker::write(marker, run));

  // Two different refusals: task 4 is listed but is not a walk, task 9 is not listed at all.
  // Neither may touch the marker, as task 3 is resumed from it next.
  EXPECT_EQ(failure([&] { (void)json::channel_walk_resume(bench.line, marker.string(), 4); }),
            "that task is not a walk with a journal");
  EXPECT_NE(failure([&] { (void)json::channel_walk_resume(bench.line, marker.string(), 9); }).find("lists no task 9"),
            std::string::npos);

  const std::string answer = json::channel_walk_resume(bench.line, marker.string(), 3);
  // Built as a value: keys sorted at every depth.
  EXPECT_TRUE(answer.starts_with(R"({"plan":{"channels":)")) << answer.substr(0, 80);
  EXPECT_LT(answer.find(R"("personality")"), answer.find(R"("source")"));
  const auto parsed = nlohmann::json::parse(answer);
  // The marks come back out of the journal, so the verdict and note set on `left` are in the
  // record at once.
  EXPECT_EQ(parsed["record"]["channels"][1]["verdict"], "fail");
  EXPECT_EQ(parsed["record"]["channels"][1]["note"], "dark");
  // The dead run's walk entry is dismissed, and this process holds the walk now.
  ASSERT_TRUE(running::dead_task(marker, 4));
  EXPECT_FALSE(running::dead_task(marker, 3));
  ASSERT_EQ(bench.tasks().size(), 1u);
  // The walk goes on in the same journal; no second one is begun.
  EXPECT_EQ(bench.tasks()[0].file, journal.string());

  // This process's own marker is refused.
  const std::string own = bench.line.core().marking->marker->path().string();
  // This entry is a walk with a journal, so it meets the other conditions, and the running process
  // is what the refusal is about.
  const std::uint64_t own_task = bench.tasks()[0].id;
  EXPECT_NE(failure([&] { (void)json::channel_walk_resume(bench.line, own, own_task); })
                .find("belongs to a running process"),
            std::string::npos);

  (void)json::channel_walk_show(bench.line, 2, 1);
  // Marking a channel again replaces its verdict: the dead run's "fail" becomes "pass" in the
  // record.
  json::channel_walk_mark(bench.line, 2, "pass", std::nullopt);
  const auto record = nlohmann::json::parse(*json::channel_walk_finish(bench.line));
  EXPECT_EQ(record["channels"][1]["verdict"], "pass");
  // The journal taken over is removed at the finish, just like one this process had begun itself.
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(files_ending(bench.folder(), "-walk.json").size(), 1u);

}

TEST(ChannelWalks, ASweepsWalkGoesIntoItsColumnAndTheTechniciansOwnIsLeftAlone) {
  SimUnits units({SimDevice::mac_aura(0x07)});
  Session& line = *units.line;
  line.set_captures_dir(std::nullopt);
  // Taken from the simulated units, so the test need not spell the UID out.
  const rdm::Uid aura = units.units->begin()->first;
  // Read before the sweep enters its slot. The technician's walks use this text, the sweep's walks
  // use the report the sweep took.
  const auto snapshot_text = ::veltrix::json::write(*line.snapshot(aura));
  const auto models = line.profile_library();
  const text::Locale en;
  tasks::sweep::SweepRequest request;
  request.uid = aura;
  request.personalities = {1};
  request.check = tasks::sweep::SweepCheck::Walk;
  // Run on the spot, so the hold on the controller ends with the lambda, before the session calls
  // below that send on the line.
  auto sweep = [&] {
    auto held = line.core().hold_controller();
    auto started = tasks::sweep::ModeSweep::start(*held, request, models, en);
    EXPECT_TRUE(started) << (started ? "" : started.error().message());
    auto entered = started->enter(*held, {}, models, en);
    // Two things are checked: that entering did not fail, and that the value it returned is true.
    EXPECT_TRUE(entered && *entered);
    return std::move(*started);
  }();
  ASSERT_TRUE(sweep.last_report());
  // Refers into `sweep`, so it may be used just until the sweep is moved into the session further
  // down.
  const auto& report = *sweep.last_report();

  // The technician's own walk is not the sweep's.
  (void)json::channel_walk_start(line, snapshot_text, false);
  // The session keeps apart who started the walk: one begun with channel_walk_start stays, and the
  // column gets none.
  line.end_sweep_walk(sweep);
  EXPECT_EQ(json::channel_walk_uid(line), aura.to_string());
  EXPECT_FALSE(sweep.columns().back().walk);

  const auto slots = knowledge::quirks::profile_slots(report, models, en);
  // Takes the place of the technician's walk. With no captures folder set, that one is not filed.
  line.start_sweep_walk(
      walk::ChannelWalk::create(walk::walk_plan(report, slots, en), report.taken_at_unix_ms, *units.clock).value());
  (void)json::channel_walk_show(line, 1, 0);
  json::channel_walk_mark(line, 1, "pass", std::nullopt);
  // Now the walk is the sweep's own: its record goes into the newest column, the level is taken
  // off and the session has no walk left.
  line.end_sweep_walk(sweep);
  EXPECT_EQ(json::channel_walk_uid(line), std::nullopt);
  ASSERT_TRUE(sweep.columns().back().walk);
  EXPECT_EQ(sweep.columns().back().walk->personality, 1);
  EXPECT_EQ(sweep.columns().back().walk->channels[0].verdict, walk::Verdict::Pass);
  EXPECT_FALSE(units.fake->held_dmx());

  // A walk started over the sweep's walk is a walk of its own.
  line.start_sweep_walk(
      walk::ChannelWalk::create(walk::walk_plan(report, slots, en), report.taken_at_unix_ms, *units.clock).value());
  (void)json::channel_walk_start(line, snapshot_text, false);
  // Starting over the sweep's walk makes the new one the technician's, so this call leaves it
  // running.
  line.end_sweep_walk(sweep);
  EXPECT_EQ(json::channel_walk_uid(line), aura.to_string());
  EXPECT_TRUE(json::channel_walk_finish(line));

  // Finished by the technician while the sweep is in its slot: the record of
  // the sweep's current mode, and the sweep stays.
  line.start_sweep_walk(
      walk::ChannelWalk::create(walk::walk_plan(report, slots, en), report.taken_at_unix_ms, *units.clock).value());
  json::channel_walk_mark(line, 1, "fail", std::string("dim"));
  {
    // mode_sweep is reached under this lock. The scope lets go of it before the finish, which has
    // to put its record into the same sweep.
    std::lock_guard sweeping(line.core().mode_sweep_lock);
    line.core().mode_sweep.emplace(std::move(sweep));
  }
  // One call does both: it returns the record to the technician and stores it in the sweep's
  // column.
  const auto finished = nlohmann::json::parse(*json::channel_walk_finish(line));
  EXPECT_EQ(finished["personality"], 1);
  EXPECT_EQ(finished["channels"][0]["note"], "dim");
  EXPECT_EQ(json::channel_walk_uid(line), std::nullopt);
  {
    std::lock_guard sweeping(line.core().mode_sweep_lock);
    ASSERT_TRUE(line.core().mode_sweep);
    // The column held the "pass" of the earlier walk, so "fail" here proves that the later record
    // replaced it.
    EXPECT_EQ(line.core().mode_sweep->columns().back().walk->channels[0].verdict, walk::Verdict::Fail);
  }
  (void)line.release_line();  // ends the sweep and puts the unit back
  // Taken after release_line(), which itself has to end the sweep.
  std::lock_guard sweeping(line.core().mode_sweep_lock);
  EXPECT_FALSE(line.core().mode_sweep);
}

}  // namespace walks_test
}  // namespace veltrix::session
