// The reading tools over a captures folder written by the records' own
// writers: monitor sessions listed and summed up (a killed journal's summary
// rebuilt as the live session wrote it), a unit's history across three
// visits, compare's reference forms and refusals, desk modes without a GDTF
// folder, and settings templates sorted and filtered by a unit's report.

#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/tasks/monitor/rebuilt_summary.hpp"
#include "veltrix/tasks/monitor/track_status.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/issues.hpp"
#include "veltrix/mcp/server/resources.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace server = veltrix::mcp::server;
namespace captures = veltrix::mcp::captures;
namespace protocol = veltrix::mcp::protocol;
namespace monitor = veltrix::tasks::monitor;
namespace vjson = veltrix::json;
namespace fs = std::filesystem;
using veltrix::findings::assess::Severity;
using veltrix::rdm::Uid;

namespace reading_tools_test {

using nlohmann::json;

// Binary mode keeps the bytes as given, which matters for journals cut inside a character and for
// the line ends of .jsonl files. The stream is a temporary, so it is flushed and closed when the
// statement ends and a tool called next reads the whole text. Filing the same name again replaces
// the file.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The UID goes in twice, on the snapshot and in its identity, so a reader of either field sees the
// same unit. Everything else keeps its default, and a test sets only the parts it checks.
veltrix::findings::snapshot::DiagnosticSnapshot snapshot(Uid uid, std::uint64_t at) {
  veltrix::findings::snapshot::DiagnosticSnapshot s;
  s.taken_at_unix_ms = at;
  s.uid = uid;
  s.identity.uid = uid;
  return s;
}

// The empty third member leaves the finding without any extra data, so a test tells findings apart
// by severity, id and text.
veltrix::findings::assess::Finding finding(Severity severity, const char* id, const char* text) {
  return {severity, id, {}, text};
}

// Each entry gets id 1 and its name as text. A test that needs two distinct statuses in one report
// has to change an id itself.
veltrix::findings::snapshot::StatusEntry status(const char* name, Severity severity,
                                          bool cleared = false) {
  veltrix::findings::snapshot::StatusEntry e;
  e.name = name;
  e.id = 0x0001;
  e.severity = severity;
  e.cleared = cleared;
  e.text = name;
  return e;
}

// Only the unit and the two times vary. Two runs built with the same arguments are therefore the
// same load, and the fixed summary sentence is what the history test expects back.
veltrix::tasks::load::LoadReport load_run(Uid uid, std::uint64_t started, std::uint64_t ended) {
  veltrix::tasks::load::LoadReport r;
  r.uid = uid;
  r.started_ms = started;
  r.ended_ms = ended;
  r.level = 200;
  r.held_s = 2.5;
  r.outcome = veltrix::tasks::load::LoadOutcome::Moved;
  r.summary = veltrix::text::Sentence("load-summary", {}, "1 of 1 sensors moved under output.");
  return r;
}

// One JSON document per line: the baseline first, then the polls in order, then the summary if
// there is one. Passing no summary gives the journal of a session that was killed. The text always
// ends in a newline, so a test can append a torn line and have it stand on a line of its own.
std::string journal(const veltrix::findings::snapshot::DiagnosticSnapshot& baseline,
                    const std::vector<monitor::Poll>& polls,
                    const std::optional<monitor::SessionSummary>& summary) {
  std::string text = vjson::write(monitor::StreamLine(monitor::Baseline{baseline})) + "\n";
  for (const auto& p : polls) text += vjson::write(monitor::StreamLine(p)) + "\n";
  if (summary) text += vjson::write(monitor::StreamLine(monitor::Summary{*summary})) + "\n";
  return text;
}

// The tail of a refusal. The reference comes in front exactly as the caller passed it, so
// "gone.jsonl" + kNotCapture is the full message.
const std::string kNotCapture =
    ": not a capture in the captures folder — name one as `list_snapshots` or `list_sessions` "
    "gives it, or pass a UID";

// GoogleTest builds a new fixture object for each test, so every test starts with its own empty
// captures folder and nothing filed by one can be seen by another.
class ReadingTools : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_shared<captures::Store>(std::vector<fs::path>{dir.path()});
  }
  // The name is relative to the captures root and uses forward slashes, the same form in which the
  // tools report a path.
  void file(const std::string& name, const std::string& text) { put(dir.path() / name, text); }
  // Each server shares the fixture's store, so a second one made by answer_of reads the same
  // folder as the test's own. Both library folders are left unset, which the desk mode test
  // depends on.
  server::BenchServer bench() {
    return server::BenchServer(
        {.store = store, .gdtf_dir = std::nullopt, .models_dir = std::nullopt});
  }
  // Takes the route of a protocol call instead of the typed method, so it also covers argument
  // parsing and the written form of the answer. A tool error comes back as its plain text and a
  // success as dumped JSON, so a caller may parse the result only where it expects success.
  std::string answer_of(const char* tool, const json& arguments) {
    protocol::CallContext context;
    auto server = bench();
    auto answer = server.call_tool(tool, arguments, context);
    EXPECT_TRUE(answer) << tool;
    const json result = json::parse(*answer);
    return result["isError"] == true ? result["content"][0]["text"].get<std::string>()
                                     : result["structuredContent"].dump();
  }

  // These print as 02A0:00000001 and 7FF1:0000000A, the folder names used throughout. Change a UID
  // here and the paths in the tests have to follow.
  const Uid kA{0x02A0, 1};
  const Uid kB{0x7FF1, 0x0A};
  // Declared before the store, so it is destroyed after it: the folder outlives this fixture's
  // handle on the store that reads it.
  veltrix::testing::TempDir dir;
  std::shared_ptr<captures::Store> store;
};

TEST_F(ReadingTools, SessionsListedAndAKilledOneRebuiltAsTheLiveSessionWroteIt) {
  auto baseline = snapshot(kA, 10'000);
  baseline.identity.model_description = veltrix::rdm::pid::text::Text{"Spot 300", std::nullopt};
  baseline.status = {status("STS_OLD", Severity::Warning),
                     status("STS_GONE", Severity::Warning, true)};
  // status() gave both entries id 1. A second id keeps the cleared STS_GONE from being taken for
  // the standing STS_OLD.
  baseline.status[1].id = 2;
  const veltrix::text::Locale locale;
  std::vector<monitor::Poll> polls;
  std::vector<veltrix::tasks::poll::LeanSample> samples;
  std::vector<veltrix::tasks::poll::Event> events;
  // The statuses still active, kept up to date as a live session would. It starts with STS_OLD
  // alone, because STS_GONE was already cleared in the baseline.
  std::vector<veltrix::findings::snapshot::StatusEntry> standing = {baseline.status[0]};
  // Three answered polls at 11,000, 12,000 and 13,000 ms, with readings of 41, 42 and 43. The
  // second clears STS_OLD and the third carries the only event.
  for (std::uint64_t i = 1; i <= 3; ++i) {
    veltrix::tasks::poll::LeanSample sample;
    sample.at_ms = 10'000 + i * 1'000;
    sample.responded = true;
    sample.sensors.push_back({0, 1, 40.0 + static_cast<double>(i), 40, Severity::Ok});
    if (i == 2) sample.status.push_back(status("STS_OLD", Severity::Warning, true));
    // Poll 2 delivers STS_OLD as cleared, which takes it off the list. Standing ends empty, and
    // that is why the rebuilt summary is later expected to have no active status.
    for (const auto& e : sample.status) (void)monitor::track_status(standing, e);
    std::vector<veltrix::tasks::poll::Event> seen;
    if (i == 3)
      seen.push_back(veltrix::tasks::poll::Event::record(sample.at_ms, veltrix::tasks::poll::DeviceSilent{}, locale));
    // The same data is kept twice: as polls for the journal, and as flat samples and events for
    // the summary it is compared with. Both must be filled in the same pass, or the two summaries
    // would describe different sessions.
    polls.push_back({seen, sample, static_cast<double>(i)});
    samples.push_back(sample);
    events.insert(events.end(), seen.begin(), seen.end());
  }
  // It comes last but its time of 2.5 is below the 3 before it, so a duration taken from the last
  // line would be wrong. It counts as a poll yet adds no sample.
  polls.push_back({{}, std::nullopt, 2.5});  // a poll that read nothing
  // Filed loads: one twice (same start and end), one before the session,
  // one after its last sample, one of another unit.
  const auto inside = load_run(kA, 11'500, 12'500);
  // The session spans 10,000 to 13,000 ms, so 11,500 to 12,500 lies inside it. The second file
  // holds the same run and must not be counted again.
  file("02A0:00000001/a-load.json", vjson::write_pretty(inside));
  file("02A0:00000001/b-load.json", vjson::write_pretty(inside));
  // This load overlaps the session but starts 1,000 ms before the baseline, so it is left out. An
  // overlap is not enough.
  file("02A0:00000001/c-load.json", vjson::write_pretty(load_run(kA, 9'000, 10'500)));
  // Starts 1 ms after the last sample at 13,000, the closest a load can come to the end and still
  // be outside.
  file("02A0:00000001/d-load.json", vjson::write_pretty(load_run(kA, 13'001, 14'000)));
  // The times fit the session, so only the unit keeps this one out.
  file("7FF1:0000000A/e-load.json", vjson::write_pretty(load_run(kB, 11'000, 12'000)));

  // What the live session writes when it stops: its own summary of the same
  // parts, with the loads that ran inside it.
  const monitor::SessionSummary written =
      monitor::summarise(baseline, true, samples, events, standing, std::vector{inside});
  // The two journals differ in nothing but the summary line. Any difference between the summaries
  // read back from them must therefore come from the rebuilding.
  file("02A0:00000001/stopped-monitor.jsonl", journal(baseline, polls, written));
  auto killed_baseline = baseline;
  file("02A0:00000001/killed-monitor.jsonl", journal(killed_baseline, polls, std::nullopt));
  // A baseline and no polls, the shortest journal used here. Its later start of 20,000 ms puts it
  // first in the listing.
  file("7FF1:0000000A/only-monitor.jsonl", journal(snapshot(kB, 20'000), {}, std::nullopt));

  auto s = bench();
  const auto all = s.list_sessions({});
  ASSERT_TRUE(all);
  ASSERT_EQ(all->sessions.size(), 3u);
  // Newest first; equal times by name.
  const auto& only = all->sessions[0];
  EXPECT_EQ(only.path, "7FF1:0000000A/only-monitor.jsonl");
  // Without polls the counts and the duration are zero, and the worst severity is absent instead
  // of being given as some lowest value.
  EXPECT_EQ(only.polls, 0u);
  EXPECT_EQ(only.duration_s, 0);
  EXPECT_EQ(only.events, 0u);
  EXPECT_FALSE(only.worst);
  const auto& killed = all->sessions[1];
  EXPECT_EQ(killed.path, "02A0:00000001/killed-monitor.jsonl");
  // The colon of the UID folder is percent-encoded in the URI, while the slash between folder and
  // file stays as it is.
  EXPECT_EQ(killed.uri, "veltrix://captures/02A0%3A00000001/killed-monitor.jsonl");
  EXPECT_EQ(killed.model, "Spot 300");
  EXPECT_EQ(killed.started_at, "1970-01-01T00:00:10Z");
  EXPECT_EQ(killed.duration_s, 3);  // the largest `t`, not the last
  // Three polls with a sample and the one that read nothing.
  EXPECT_EQ(killed.polls, 4u);
  EXPECT_EQ(killed.events, 1u);
  // A journal with no summary line is listed without a worst severity, even though session_summary
  // can rebuild its summary. The stopped session repeats the value from its written summary.
  EXPECT_FALSE(killed.worst);
  EXPECT_EQ(all->sessions[2].worst, written.worst);
  // A UID filter ignores case. A well-formed UID with no sessions gives an empty list, and only
  // text that is not a UID is an error.
  EXPECT_EQ(s.list_sessions({"7ff1:0000000a"})->sessions.size(), 1u);
  EXPECT_EQ(s.list_sessions({"0001:00000001"})->sessions.size(), 0u);
  EXPECT_EQ(s.list_sessions({"x"}).error(), "\"x\" is not an RDM UID (MMMM:DDDDDDDD)");

  const auto complete = s.session_summary({"02A0:00000001/stopped-monitor.jsonl"});
  ASSERT_TRUE(complete);
  EXPECT_TRUE(complete->complete);
  EXPECT_EQ(complete->summary, written);
  const auto rebuilt = s.session_summary({"02A0:00000001/killed-monitor.jsonl"});
  ASSERT_TRUE(rebuilt);
  // The flag tells a caller whether the summary was read from the journal or rebuilt. The content
  // alone can't show it, since both are equal here.
  EXPECT_FALSE(rebuilt->complete);
  EXPECT_EQ(rebuilt->summary, written);
  // Five load files are on disk, and one load remains once the duplicate, the two outside the
  // session and the other unit's are dropped.
  ASSERT_EQ(rebuilt->summary.loads.size(), 1u);
  EXPECT_EQ(rebuilt->summary.active_status.size(), 0u);

  // Every reference form, to the session read or the refusal.
  file("02A0:00000001/report.json", vjson::write_pretty(snapshot(kA, 1)));
  // The answer holds either the path of the session that was read or the full refusal, so one
  // table covers both outcomes.
  struct Case {
    std::string reference;
    std::string answer;
  };
  // A UID stands for that unit's newest session, with spaces trimmed and case ignored. Both
  // sessions of 02A0:00000001 start at 10,000 ms, so the name decides and killed comes before
  // stopped. A capture that exists but isn't a session gets a refusal of its own, apart from that
  // for an unknown name.
  for (const Case& c : std::vector<Case>{
           {" 7ff1:0000000a ", "7FF1:0000000A/only-monitor.jsonl"},
           {"02A0:00000001", "02A0:00000001/killed-monitor.jsonl"},
           {"veltrix://captures/02A0%3A00000001/stopped-monitor.jsonl",
            "02A0:00000001/stopped-monitor.jsonl"},
           {"0001:00000002", "0001:00000002: no monitor session on disk"},
           {"gone.jsonl", "gone.jsonl" + kNotCapture},
           {"02A0:00000001/report.json",
            "02A0:00000001/report.json: not a monitor session (`monitor --json` writes .jsonl)"},
       }) {
    const auto r = s.session_summary({c.reference});
    EXPECT_EQ(r ? r->path : r.error(), c.answer) << c.reference;
  }
}

// A journal whose last line a crash tore, in plain ASCII or inside a
// character, is read as the engine's recovery reads it: that line dropped,
// every earlier one kept, the summary rebuilt (`complete` false). A torn
// line with whole lines after it is no tear but a broken journal.
TEST_F(ReadingTools, ATornJournalIsReadUpToItsTornLastLine) {
  const auto baseline = snapshot(kA, 10'000);
  std::vector<monitor::Poll> polls;
  std::vector<veltrix::tasks::poll::LeanSample> samples;
  // Two whole polls, at 11,000 and 12,000 ms with times 1 and 2. These are all that may survive in
  // the torn journals.
  for (std::uint64_t i = 1; i <= 2; ++i) {
    veltrix::tasks::poll::LeanSample sample;
    sample.at_ms = 10'000 + i * 1'000;
    sample.responded = true;
    polls.push_back({{}, sample, static_cast<double>(i)});
    samples.push_back(sample);
  }
  const std::string whole = journal(baseline, polls, std::nullopt);
  // The line to be torn carries an event and a time of 3.0. If any of it were counted, the listing
  // would show three polls, 3 seconds or one event in place of 2, 2 and 0.
  const veltrix::tasks::poll::Event silent{12'500, veltrix::tasks::poll::DeviceSilent{}, "device-silent", {}, "Lüfter steht"};
  const std::string third = vjson::write(monitor::StreamLine(monitor::Poll{{silent}, std::nullopt, 3.0}));
  const std::size_t inside_u = third.find("ü") + 1;  // between the two bytes of ü
  ASSERT_NE(inside_u, std::string::npos);
  // The first cut leaves 17 bytes of unfinished JSON, the second ends in half a character and so
  // isn't valid UTF-8 either. Neither has a newline after it. The third journal has the same 17
  // bytes, but closed by a newline and followed by a whole line, so the damage is no longer at the
  // end.
  file("02A0:00000001/ascii-monitor.jsonl", whole + third.substr(0, 17));
  file("02A0:00000001/utf8-monitor.jsonl", whole + third.substr(0, inside_u));
  file("02A0:00000001/middle-monitor.jsonl", whole + third.substr(0, 17) + "\n" + third + "\n");

  auto s = bench();
  const auto all = s.list_sessions({});
  ASSERT_TRUE(all);
  std::vector<std::string> listed;
  for (const auto& row : all->sessions) {
    listed.push_back(row.path);
    EXPECT_EQ(row.polls, 2u) << row.path;
    EXPECT_EQ(row.duration_s, 2) << row.path;
    EXPECT_EQ(row.events, 0u) << row.path;
  }
  // The journal broken in the middle is left out of the listing without failing the call. The
  // other two start at the same time and so are ordered by name.
  EXPECT_EQ(listed, (std::vector<std::string>{"02A0:00000001/ascii-monitor.jsonl",
                                              "02A0:00000001/utf8-monitor.jsonl"}));
  // Built from the two whole samples with no events and no loads, so it matches only if the torn
  // line left no trace.
  const auto expected = monitor::rebuilt_summary(baseline, samples, {}, {});
  for (const char* name : {"02A0:00000001/ascii-monitor.jsonl", "02A0:00000001/utf8-monitor.jsonl"}) {
    const auto r = s.session_summary({name});
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_FALSE(r->complete) << name;
    EXPECT_EQ(r->summary, expected) << name;
    // The reading tool's answer says so too.
    EXPECT_EQ(json::parse(answer_of("session_summary", {{"session", name}}))["complete"], false);
  }
  // Finding a session by UID also works with the broken journal in the same folder. Whichever torn
  // journal is picked, the summary is a rebuilt one.
  const auto by_uid = s.session_summary({"02A0:00000001"});
  ASSERT_TRUE(by_uid) << by_uid.error();
  EXPECT_FALSE(by_uid->complete);
}

// A rebuilt summary has to work out from the samples whether sensors were read, a flag that
// summarise is handed by its caller. It is false only when at least one poll answered and no
// answer carried a sensor. Silence proves nothing, so no polls or only unanswered ones leave it
// true.
TEST(RebuiltSummary, SensorsReadUnlessAnsweringPollsCarriedNone) {
  const auto baseline = snapshot(Uid(1, 1), 0);
  struct Case {
    const char* name;
    std::vector<std::pair<bool, bool>> polls;  // responded, carried a sensor
    bool sensors_read;
  };
  for (const Case& c :
       std::vector<Case>{{"no poll", {}, true},
                         {"none answered", {{false, false}}, true},
                         {"answered without sensors", {{true, false}}, false},
                         {"one answered with sensors", {{true, false}, {true, true}}, true}}) {
    std::vector<veltrix::tasks::poll::LeanSample> samples;
    for (const auto& [responded, sensor] : c.polls) {
      // The reference is good only until the next emplace_back may move the vector's storage, so
      // the sample is filled within the same pass.
      auto& sample = samples.emplace_back();
      sample.responded = responded;
      if (sensor) sample.sensors.push_back({});
    }
    // Both sides get the same samples, so the flag is the only input that could make the summaries
    // differ.
    EXPECT_EQ(monitor::rebuilt_summary(baseline, samples, {}, {}),
              monitor::summarise(baseline, c.sensors_read, samples, {}, {}, {}))
        << c.name;
  }
}

TEST_F(ReadingTools, HistoryOfThreeVisits) {
  namespace walk = veltrix::tasks::walk;
  auto v1 = snapshot(kA, 1'000);
  v1.config.findings.push_back(finding(Severity::Warning, "config-x", "x on v1"));
  v1.counters.device_hours = 100;
  auto v2 = snapshot(kA, 2'000);
  v2.config.findings.push_back(finding(Severity::Warning, "lamp-hot", "hot"));
  v2.config.findings.push_back(finding(Severity::Warning, "dust", "dusty"));
  // The status shares its id with the finding above but is an error, where the finding is a
  // warning. The recurring row is expected as a warning with the text "hot", so the finding is the
  // one shown.
  v2.status = {status("lamp-hot", Severity::Error)};
  v2.identity.software_version_label = veltrix::rdm::pid::text::Text{"2.1", std::nullopt};
  // A manufacturer total beside a counter that was reset: the visit's hours
  // are the lifetime figure, and the counter stays as the unit said.
  v2.counters.device_hours = 40;
  v2.counters.lamp_hours = 7;
  // The total of 5,000 replaces the counter's 40 as the visit's device hours. No total is named
  // lamp_hours, so the counter's 7 stands.
  v2.counters.totals.push_back({"device_hours", 0x8001, 5'000});
  auto v3 = snapshot(kA, 3'000);
  v3.config.findings.push_back(finding(Severity::Error, "config-x", "x on v3"));
  v3.config.findings.push_back(finding(Severity::Error, "fan-slow", "fan"));
  v3.identity.model_description = veltrix::rdm::pid::text::Text{"Wash 7", std::nullopt};
  file("02A0:00000001/v1.json", vjson::write_pretty(v1));
  file("02A0:00000001/v2.json", vjson::write_pretty(v2));
  file("02A0:00000001/v3.json", vjson::write_pretty(v3));
  // Taken between v2 and v3 by another unit. If units were mixed, this would be a fourth visit and
  // v3 would be compared with the wrong report.
  file("7FF1:0000000A/other.json", vjson::write_pretty(snapshot(kB, 2'500)));

  using Note = veltrix::stores::captures::RepairNote;
  file("02A0:00000001/n1-note.json",
       vjson::write_pretty(Note{kA, 2'000, 2'100, "reseated ribbon", {}}));
  file("02A0:00000001/n2-note.json",
       vjson::write_pretty(Note{kA, std::nullopt, 500, "came in dark",
                                std::vector{veltrix::findings::symptom::Symptom::Dim}}));
  file("02A0:00000001/n3-note.json",
       vjson::write_pretty(Note{kA, 9'999, 2'200, "report gone", {}}));
  // Builds a walk with one passed channel. The first argument is the time of the report the walk
  // belongs to, if it has one, and the second is when it finished.
  auto walked = [&](std::optional<std::uint64_t> about, std::uint64_t finished) {
    walk::WalkRecord w;
    w.uid = kA;
    w.about_unix_ms = about;
    w.finished_at_unix_ms = finished;
    walk::WalkedChannel channel;
    channel.channel = 1;
    channel.verdict = walk::Verdict::Pass;
    w.channels = {channel};
    return vjson::write_pretty(w);
  };
  // One walk for each case: 1,000 matches v1, 7,777 matches no report, and the last names none.
  // Unlike a note, a walk whose report is gone is kept, in the list at the top.
  file("02A0:00000001/w1-walk.json", walked(1'000, 1'100));
  file("02A0:00000001/w2-walk.json", walked(7'777, 2'300));
  file("02A0:00000001/w3-walk.json", walked(std::nullopt, 400));
  // Filed later run first, so the order expected below can't come from the order of writing.
  file("02A0:00000001/l2-load.json", vjson::write_pretty(load_run(kA, 2'400, 2'600)));
  file("02A0:00000001/l1-load.json", vjson::write_pretty(load_run(kA, 1'400, 1'600)));
  file("02A0:00000001/s1-monitor.jsonl", journal(snapshot(kA, 1'500), {}, std::nullopt));
  file("02A0:00000001/s2-monitor.jsonl", journal(snapshot(kA, 2'700), {}, std::nullopt));

  auto s = bench();
  // The UID is given in lower case and comes back in its upper-case form.
  const auto h = s.history({"02a0:00000001"});
  ASSERT_TRUE(h);
  EXPECT_EQ(h->uid, "02A0:00000001");
  // Only the newest report, v3, has a model description.
  EXPECT_EQ(h->model, "Wash 7");
  ASSERT_EQ(h->visits.size(), 3u);
  EXPECT_EQ(h->visits[0].path, "02A0:00000001/v1.json");
  EXPECT_FALSE(h->visits[0].since_previous);
  EXPECT_EQ(h->visits[0].device_hours, 100u);
  EXPECT_FALSE(h->visits[0].lifetime);
  ASSERT_TRUE(h->visits[1].since_previous);
  // Each visit is compared with the one right before it: v2 with the report of 1,000 ms, v3 with
  // that of 2,000 ms and not with the first.
  EXPECT_EQ(h->visits[1].since_previous->before.taken_at_unix_ms, 1'000u);
  EXPECT_EQ(h->visits[1].software_version, "2.1");
  ASSERT_TRUE(h->visits[1].lifetime);
  EXPECT_EQ(h->visits[1].device_hours, 5'000u);
  EXPECT_EQ(h->visits[1].lamp_hours, 7u);  // no lifetime counter of that name
  EXPECT_FALSE(h->visits[2].device_hours);
  EXPECT_EQ(h->visits[2].since_previous->before.taken_at_unix_ms, 2'000u);
  ASSERT_EQ(h->visits[1].active_status.size(), 1u);

  // Notes and walks: under their visit by report time, else at the top
  // when they have none; a note whose report is gone is nowhere.
  ASSERT_EQ(h->visits[1].notes.size(), 1u);
  EXPECT_EQ(h->visits[1].notes[0].text, "reseated ribbon");
  ASSERT_EQ(h->notes.size(), 1u);
  EXPECT_EQ(h->notes[0].text, "came in dark");
  // 500 ms is cut down to the whole second, not rounded. In the same way the load that ended at
  // 2,600 ms reads 00:00:02 further down.
  EXPECT_EQ(h->notes[0].written_at, "1970-01-01T00:00:00Z");
  EXPECT_EQ(json::parse(vjson::write(h->notes[0]))["complaint"], json::parse(R"(["dim"])"));
  EXPECT_TRUE(h->visits[0].notes.empty());
  EXPECT_TRUE(h->visits[2].notes.empty());
  ASSERT_EQ(h->visits[0].walks.size(), 1u);
  EXPECT_EQ(h->visits[0].walks[0].finished_at_unix_ms, 1'100u);
  EXPECT_FALSE(h->visits[0].walks[0].summary.empty());
  ASSERT_EQ(h->walks.size(), 2u);  // oldest first: the one with no report, then the gone one
  EXPECT_EQ(h->walks[0].finished_at_unix_ms, 400u);
  EXPECT_EQ(h->walks[1].finished_at_unix_ms, 2'300u);

  ASSERT_EQ(h->sessions.size(), 2u);
  // Oldest first, 1,500 before 2,700, the reverse of the order list_sessions uses.
  EXPECT_EQ(h->sessions[0].started_at_unix_ms, 1'500u);
  ASSERT_EQ(h->loads.size(), 2u);
  EXPECT_EQ(h->loads[0].path, "02A0:00000001/l1-load.json");
  EXPECT_EQ(h->loads[0].summary, "1 of 1 sensors moved under output.");
  EXPECT_EQ(h->loads[1].ended_at, "1970-01-01T00:00:02Z");

  // config-x in two visits, raised to error with its latest text; lamp-hot
  // counted once in its visit although a finding and a status; fan-slow
  // (error) before the warnings seen once, lamp-hot before dust.
  struct Row {
    std::string id;
    Severity severity;
    std::size_t visits;
    std::string text;
  };
  std::vector<Row> rows;
  for (const auto& r : h->recurring) rows.push_back({r.id, r.severity, r.visits, r.text});
  // The warnings seen once are not sorted by id, or dust would come before lamp-hot. They keep the
  // order in which v2 lists them.
  const std::vector<Row> expected = {{"config-x", Severity::Error, 2, "x on v3"},
                                     {"fan-slow", Severity::Error, 1, "fan"},
                                     {"lamp-hot", Severity::Warning, 1, "hot"},
                                     {"dust", Severity::Warning, 1, "dusty"}};
  // Stops the test on a wrong count, since the loop below indexes both lists by the same position.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id, expected[i].id) << i;
    EXPECT_EQ(rows[i].severity, expected[i].severity) << i;
    EXPECT_EQ(rows[i].visits, expected[i].visits) << i;
    EXPECT_EQ(rows[i].text, expected[i].text) << i;
  }

  // A unit with nothing on disk has an empty history, not an error. Only a malformed UID is
  // refused.
  const auto nothing = s.history({"0001:00000001"});
  ASSERT_TRUE(nothing);
  EXPECT_TRUE(nothing->visits.empty() && nothing->notes.empty() && nothing->loads.empty());
  EXPECT_FALSE(nothing->model);
  EXPECT_EQ(s.history({"x"}).error(), "\"x\" is not an RDM UID (MMMM:DDDDDDDD)");
  // Through the tool: written whole, `lifetime` left out, `since_previous` null first.
  const json written = json::parse(answer_of("history", {{"uid", "02A0:00000001"}}));
  // Two kinds of absence: lifetime is left out of the JSON, while unknown device hours and a
  // missing previous visit are written as null.
  EXPECT_FALSE(written["visits"][0].contains("lifetime"));
  EXPECT_TRUE(written["visits"][1]["lifetime"].is_object());
  EXPECT_TRUE(written["visits"][2]["device_hours"].is_null());
  EXPECT_TRUE(written["visits"][0]["since_previous"].is_null());
}

// The result always runs from the older report to the newer one, whichever way round the
// references are given.
TEST_F(ReadingTools, CompareReferencesAndRefusals) {
  file("02A0:00000001/old.json", vjson::write_pretty(snapshot(kA, 1'000)));
  file("02A0:00000001/new.json", vjson::write_pretty(snapshot(kA, 2'000)));
  file("7FF1:0000000A/one.json", vjson::write_pretty(snapshot(kB, 1'500)));
  auto s = bench();
  struct Case {
    std::string a;
    std::optional<std::string> b;
    std::string answer;  // "before>after" times, or the error text
  };
  const std::string omitted =
      "with `b` omitted, `a` must be a UID (two most recent snapshots of that unit)";
  // With `b` left out, a UID means its two latest reports. With both given, a UID stands for the
  // newest report only, so naming the same unit twice compares 2,000 with itself. A path without
  // `b` is refused even though its unit has two reports.
  for (const Case& c : std::vector<Case>{
           {"02a0:00000001", std::nullopt, "1000>2000"},
           {"02A0:00000001/new.json", "02A0:00000001/old.json", "1000>2000"},
           {"02A0:00000001", "02A0:00000001", "2000>2000"},
           {"7FF1:0000000A", std::nullopt,
            "7FF1:0000000A: only 1 snapshot(s) on disk; need two to compare"},
           {"0001:00000001", std::nullopt,
            "0001:00000001: only 0 snapshot(s) on disk; need two to compare"},
           {"02A0:00000001/new.json", std::nullopt, omitted},
           {"gone.json", "02A0:00000001", "gone.json" + kNotCapture},
           {"02A0:00000001", "0001:00000002", "0001:00000002: no snapshot on disk"},
       }) {
    const auto r = s.compare({c.a, c.b});
    EXPECT_EQ(r ? std::to_string(r->before.taken_at_unix_ms) + ">" +
                      std::to_string(r->after.taken_at_unix_ms)
                : r.error(),
              c.answer)
        << c.a;
  }
}

TEST_F(ReadingTools, DeskModeWithoutAGdtfFolder) {
  auto s = bench();
  // With no argument the tool takes the newest snapshot of any unit, so an empty folder has its
  // own message, different from that for a named unit without reports.
  EXPECT_EQ(s.desk_mode({}).error(), "no snapshot on disk: scan a fixture first");
  EXPECT_EQ(s.desk_mode({"0001:00000002"}).error(), "0001:00000002: no snapshot on disk");
  auto newest = snapshot(kB, 2'000);
  newest.identity.device_label = veltrix::rdm::pid::text::Text{"FOH 3", std::nullopt};
  // The server was made before these files exist, so this also requires that captures are looked
  // up when a tool is called and not once at the start.
  file("02A0:00000001/a.json", vjson::write_pretty(snapshot(kA, 1'000)));
  file("7FF1:0000000A/b.json", vjson::write_pretty(newest));
  const auto r = s.desk_mode({});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->uid, "7FF1:0000000A");
  EXPECT_EQ(r->device_label, "FOH 3");
  EXPECT_EQ(r->snapshot_path, "7FF1:0000000A/b.json");
  EXPECT_EQ(r->taken_at, "1970-01-01T00:00:02Z");
  // Without a GDTF folder the call still succeeds: there is no mode, the library counts zero
  // profiles, and the findings at the top are as many as the desk's own.
  EXPECT_FALSE(r->mode);
  EXPECT_EQ(r->library.profiles, 0u);
  EXPECT_FALSE(r->library.dir);
  EXPECT_EQ(r->findings.size(), r->desk.findings.size());
  EXPECT_EQ(s.desk_mode({"02A0:00000001"})->uid, "02A0:00000001");
  const json written = json::parse(answer_of("desk_mode", json::object()));
  // An unset folder and mode are written as null, so a client finds both keys in either case.
  EXPECT_TRUE(written["library"]["dir"].is_null());
  EXPECT_TRUE(written["mode"].is_null());
}

TEST_F(ReadingTools, TemplatesSortedAndFittedToAUnit) {
  namespace template_ = veltrix::tasks::template_;
  auto s = bench();
  auto empty = s.templates({});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->templates.empty());
  // An empty list comes with a note saying why, and the call is still a success.
  EXPECT_EQ(empty->notes,
            std::vector<std::string>{"this bench has filed no settings templates yet (Veltrix "
                                     "files one from a known-good unit)"});

  template_::SettingsTemplate t;
  // The ids are decimal here and hexadecimal in the answers: 258 is 0x0102, and 66058 is 65536 + 2
  // * 256 + 10, or 0x0001020A.
  t.manufacturer_id = 0x4D50;
  t.model_id = 258;
  t.software_version_id = 66058;
  t.source = Uid(0x4D50, 7);
  t.read_at_unix_ms = 5'000;
  // Three templates for one model: named has labels, t has ids only, and other is for a different
  // firmware id.
  auto named = t;
  named.manufacturer = "Acme";
  named.model = "Spot";
  named.software_version = "1.2";
  auto other = named;
  other.software_version_id = 1;
  other.software_version = "0.9";
  file("templates/a.json", vjson::write_pretty(named));
  file("templates/b.json", vjson::write_pretty(t));
  file("templates/c.json", vjson::write_pretty(other));
  const auto all = s.templates({});
  ASSERT_TRUE(all);
  ASSERT_EQ(all->templates.size(), 3u);
  EXPECT_TRUE(all->notes.empty());
  for (std::size_t i = 1; i < all->templates.size(); ++i)
    EXPECT_LE(all->templates[i - 1].name, all->templates[i].name);
  // Looked up by path, because the place of the template without labels depends on the name the
  // server makes for it.
  const auto row = std::find_if(all->templates.begin(), all->templates.end(),
                                [](const auto& r) { return r.path == "templates/b.json"; });
  ASSERT_NE(row, all->templates.end());
  EXPECT_EQ(row->model_id, "0102");
  EXPECT_EQ(row->software_version_id, "0001020A");
  EXPECT_EQ(row->source, "4D50:00000007");
  // The row leaves a missing manufacturer empty, while template_model falls back to the ids to
  // have something to show.
  EXPECT_FALSE(row->manufacturer);
  EXPECT_EQ(server::template_model(t), "4D50:0102 on firmware 0001020A");

  // By unit: only what fits its newest report.
  const Uid unit(0x4D50, 9);
  // The unit shares manufacturer, model and firmware ids with two of the templates, but its device
  // number is 9 and theirs came from 7. The one without labels fits as well, so the ids decide,
  // and the template for firmware 1 drops out.
  auto report = snapshot(unit, 1'000);
  report.identity.info.model_id = 258;
  report.identity.info.software_version_id = 66058;
  report.identity.model_description = veltrix::rdm::pid::text::Text{"Spot", std::nullopt};
  file("4D50:00000009/r.json", vjson::write_pretty(report));
  const auto fitting = s.templates({"4d50:00000009"});
  ASSERT_TRUE(fitting);
  ASSERT_EQ(fitting->templates.size(), 2u);
  EXPECT_TRUE(fitting->notes.empty());
  auto newer = report;
  // The older report still fits two templates, but only the newest counts. Its firmware id of 99
  // matches none, so the list goes empty and a note names the unit.
  newer.taken_at_unix_ms = 2'000;
  newer.identity.info.software_version_id = 99;
  file("4D50:00000009/s.json", vjson::write_pretty(newer));
  const auto none = s.templates({"4D50:00000009"});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->templates.empty());
  EXPECT_EQ(none->notes,
            std::vector<std::string>{"no template filed for " + server::unit_name(newer) +
                                     "; read one from a unit that is set up the way "
                                     "the shop wants it"});
  // Without a report there is no model to match against, so this is an error, unlike a known model
  // that no template fits.
  EXPECT_EQ(s.templates({"0001:00000001"}).error(),
            "0001:00000001: no report on disk to read its model from");
  EXPECT_EQ(s.templates({"x"}).error(), "\"x\" is not an RDM UID (MMMM:DDDDDDDD)");
}

}  // namespace reading_tools_test
