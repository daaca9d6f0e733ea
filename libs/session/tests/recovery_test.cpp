// Recovery of interrupted runs: listing the markers of gone processes and
// acting on their tasks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "gone_process.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/tasks/walk/walk_journal.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/recovery.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace recovery_test {

namespace fs = std::filesystem;
namespace running = state::running;
namespace walk = tasks::walk;
using checks::failure;
using checks::gone_pid;
using checks::task_entry;

// The journal's plan and the tasks that name a unit share this UID, so a journal recovered through
// a task is that same unit's.
constexpr rdm::Uid kUnit{0x7FF1, 0x42};

// A walk journal in the store: channel 1 shown and passed.
fs::path walk_journal(const fs::path& store) {
  walk::WalkPlan plan;
  plan.uid = kUnit;
  plan.start_address = 1;
  plan.footprint = 1;
  walk::WalkChannel channel;
  channel.channel = 1;
  // Two steps, level 0 and level 255. The walk is then left with a pass mark on its one channel,
  // which is the verdict the filed record is later checked for.
  channel.steps = {{0, {}}, {255, {}}};
  plan.channels = {channel};
  testing::FakeClock clock;
  clock.set_unix_ms(1'760'000'000'000);
  auto left = walk::ChannelWalk::create(plan, std::nullopt, clock).value();
  left.shown.insert({1, 1});
  left.marks.push_back({.channel = 1, .verdict = walk::Verdict::Pass, .note = std::nullopt});
  // Two seconds after the clock's start: 1'760'000'002'000 less 1'760'000'000'000 is 2000 ms.
  left.last_at_unix_ms = 1'760'000'002'000;
  auto writer = stores::captures::Captures(store).start_walk(left).value();
  // EXPECT rather than ASSERT, because a fatal assertion returns void and this function returns a
  // path. The writer goes at the return, and the file stays on disk for the recovery to read.
  EXPECT_TRUE(writer.update(left));
  return writer.path();
}

// The marker a process that died left in `folder`, named as this host's.
struct DeadRun {
  testing::TempDir folder;
  // Kept apart from the marker folder, so that the folder handed to the listing holds markers and
  // no captures.
  testing::TempDir store;
  fs::path marker;
  fs::path journal;

  // The journal is written first because task 1 carries its path. The four tasks differ on
  // purpose: 1 has a journal, 2 has neither file nor node, 3 and 4 name a node but with details
  // that must be refused. Tests find a task by its id, while its index in `tasks` is one lower.
  DeadRun() {
    journal = walk_journal(store.path());
    const std::string host = running::hostname().value_or("localhost");
    const std::uint32_t pid = gone_pid();
    marker = folder.path() / (running::slug(host) + "-" + std::to_string(pid) + ".json");
    running::RunningFile run{host, pid, "app", 1'760'000'000'000, {}};
    run.tasks.push_back(
        task_entry(1, running::TaskKind::Walk, kUnit, "the simulator", journal.string(), true));
    run.tasks.push_back(
        task_entry(2, running::TaskKind::Monitor, kUnit, "the simulator", std::nullopt, false));
    run.tasks.push_back(task_entry(3, running::TaskKind::Output, std::nullopt, "universe 0:0:1",
                                   std::nullopt, true, running::TaskNode{"10.0.0.9", 1}));
    run.tasks.push_back(task_entry(4, running::TaskKind::Load, kUnit, "universe 0:0:1",
                                   std::nullopt, true, running::TaskNode{"10.0.0.9:6454", 32768}));
    EXPECT_TRUE(running::Marker::write(marker, run));
  }
  std::string path() const { return marker.string(); }
};

TEST(Recovery, TheRunsOfGoneProcessesAreListedWithTheirMarkerPath) {
  DeadRun dead;
  // A marker of this process is never listed.
  auto own = running::Marker::create(dead.folder.path(), running::hostname().value_or("localhost"),
                                     static_cast<std::uint32_t>(::getpid()), "app");
  // The guard has to outlive the checks below: it keeps a task open in this process's own marker,
  // and its id is what the dismissal at the end is refused for.
  auto guard = running::Marking{"the simulator", std::nullopt, own, true}.begin(running::TaskKind::Output,
                                                                              std::nullopt, std::nullopt);
  ASSERT_TRUE(guard);

  const auto runs = interrupted_in(dead.folder.path().string());
  ASSERT_EQ(runs.size(), 1u);
  const std::string text = ::veltrix::json::write(runs);
  // Compared as raw text to pin the path as the first key, which a parsed object would not show.
  // The marker's path is pasted in unescaped, so this relies on a temporary path that JSON writes
  // unchanged.
  EXPECT_TRUE(text.starts_with(R"([{"path":")" + dead.path() + R"(","host":)")) << text.substr(0, 120);
  const auto listed = nlohmann::json::parse(text)[0];
  EXPECT_EQ(listed["tasks"].size(), 4u);
  EXPECT_EQ(listed["tasks"][0]["kind"], "walk");
  // A folder that does not exist gives an empty list, not a failure.
  EXPECT_EQ(interrupted_in((dead.folder.path() / "none").string()).size(), 0u);

  EXPECT_NE(failure([&] { json::recover_dismiss(own->path().string(), guard->id()); })
                .find("belongs to a running process"),
            std::string::npos);
}

TEST(Recovery, EachActionTakesOnlyItsKindOfTask) {
  DeadRun dead;
  // One sentence serves both mismatches below: filing a walk from the monitor task, and closing a
  // session from the walk task.
  const std::string no_file = "that task has no file of that kind to recover";
  EXPECT_EQ(failure([&] { (void)json::recover_file_walk(dead.path(), 2); }), no_file);
  EXPECT_EQ(failure([&] { (void)json::recover_close_session_json(dead.path(), 1); }), no_file);
  EXPECT_EQ(failure([&] { (void)json::recover_end_node_output(dead.path(), 1); }),
            "that task held no DMX through a node");
  EXPECT_EQ(failure([&] { (void)json::recover_end_node_output(dead.path(), 3); }),
            "\"10.0.0.9\" is not a node's address");
  EXPECT_EQ(failure([&] { (void)json::recover_end_node_output(dead.path(), 4); }), "32768 is not a universe");
  // An id the marker does not list fails with the marker's path in front, so the message tells
  // which run was asked.
  EXPECT_EQ(failure([&] { json::recover_discard(dead.path(), 9); }), dead.path() + " lists no task 9");
  EXPECT_EQ(running::interrupted(dead.folder.path()).at(0).run.tasks.size(), 4u);  // nothing dismissed

  // Filing the walk: an incomplete record beside the journal, the task gone.
  const std::string filed = json::recover_file_walk(dead.path(), 1);
  EXPECT_TRUE(filed.ends_with("-walk.json"));
  EXPECT_FALSE(fs::exists(dead.journal));
  std::ifstream in(filed);
  const auto record = nlohmann::json::parse(in);
  // Incomplete even though the plan's only channel has its pass: a walk filed by recovery is
  // marked as interrupted whatever its verdicts.
  EXPECT_EQ(record["incomplete"], true);
  EXPECT_EQ(record["channels"][0]["verdict"], "pass");

  // A task without a journal is only dismissed; the last one takes the marker with it.
  json::recover_discard(dead.path(), 2);
  json::recover_dismiss(dead.path(), 3);
  // Tasks 1, 2 and 3 are gone by now, and task 4 alone keeps the marker on disk.
  EXPECT_TRUE(fs::exists(dead.marker));
  json::recover_dismiss(dead.path(), 4);
  EXPECT_FALSE(fs::exists(dead.marker));
  // This call takes no folder, so what it lists depends on the machine running the test. Only the
  // opening of a JSON array can be relied on.
  EXPECT_EQ(json::interrupted_json().front(), '[');
}

TEST(Recovery, DiscardDeletesTheJournalThenForgetsTheTask) {
  DeadRun dead;
  // The unit's folder is judged on the path with "." and ".." worked out:
  // a journal named through a climb out of the unit's folder is refused and stays.
  const fs::path unit = dead.journal.parent_path();
  // A real copy waits where the climbing path leads, so the refusal comes from the place and not
  // from a missing file, and its survival shows that nothing was deleted.
  const fs::path beside = dead.store.path() / dead.journal.filename();
  fs::copy_file(dead.journal, beside);
  running::RunningFile run = running::interrupted(dead.folder.path()).at(0).run;
  // Index 1 is task 2 and index 2 is task 3. The first path steps up out of the unit's folder; the
  // second goes into "sub" and back, which works out to the journal itself, so the one is refused
  // and the other accepted.
  run.tasks[1].file = (unit / ".." / dead.journal.filename()).string();
  run.tasks[2].file = (unit / "." / "sub" / ".." / dead.journal.filename()).string();
  ASSERT_TRUE(running::Marker::write(dead.marker, run));
  // The message quotes the path as the marker holds it, with its ".." still in place, not the
  // worked-out form.
  EXPECT_EQ(failure([&] { json::recover_discard(dead.path(), 2); }),
            *run.tasks[1].file + " is not a -walk.jsonl file in a unit's folder");
  EXPECT_TRUE(fs::exists(beside));
  json::recover_discard(dead.path(), 3);
  EXPECT_FALSE(fs::exists(dead.journal));
  EXPECT_TRUE(running::dead_task(dead.marker, 2));

  // A journal already gone: the discard fails and the task stays to be dismissed.
  EXPECT_NE(failure([&] { json::recover_discard(dead.path(), 1); }), "(no failure)");
  // Task 1 names the same journal that task 3's discard just deleted. Its failed discard must
  // leave the entry, or the user would lose the task without having been told why.
  EXPECT_TRUE(running::dead_task(dead.marker, 1));
  json::recover_dismiss(dead.path(), 1);
  EXPECT_FALSE(running::dead_task(dead.marker, 1));
}

TEST(Recovery, OutputLeftOnANodeIsEndedAtZero) {
  auto network = bind_shared_network();
  if (!network) GTEST_SKIP() << "the Art-Net port is taken here: " << network.error().message();
  std::vector<artnet::sim::SimPort> ports;
  ports.push_back({rdm::sim::SimResponder{}, *rdm::PortAddress::from_value(1), false});
  // Port 0 lets the system choose a free one, so the tasks below must take the address from the
  // started node.
  auto node = artnet::sim::SimNode::start(rdm::NodeAddress::v4({127, 0, 0, 1}, 0), std::move(ports));
  ASSERT_TRUE(node) << node.error().message();

  DeadRun dead;
  // This run replaces the marker's four tasks at the same path. It needs a gone process's pid
  // again, since recovery refuses a marker whose process is running.
  running::RunningFile run;
  run.host = running::hostname().value_or("localhost");
  run.pid = gone_pid();
  run.program = "app";
  run.tasks.push_back(task_entry(5, running::TaskKind::Output, std::nullopt, "universe 0:0:1",
                                 std::nullopt, true,
                                 running::TaskNode{node->addr().to_string(), 1}));
  run.tasks.push_back(task_entry(6, running::TaskKind::Monitor, kUnit, "universe 0:0:1",
                                 std::nullopt, true,
                                 running::TaskNode{node->addr().to_string(), 1}));
  ASSERT_TRUE(running::Marker::write(dead.marker, run));

  EXPECT_EQ(json::recover_end_node_output(dead.path(), 5),
            "The node was sent universe 0:0:1 at zero, which ends what the last session left up.");
  // The marker itself is still there, because task 6 remains in it.
  EXPECT_FALSE(running::dead_task(dead.marker, 5));  // an output task goes
  (void)json::recover_end_node_output(dead.path(), 6);
  const auto kept = running::dead_task(dead.marker, 6);  // another kind stays, output cleared
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->holds_output);
}

}  // namespace recovery_test
}  // namespace veltrix::session
