/*
 * Runs whole scans over a simulated line of units and checks the report that comes back: who was
 * read, skipped or failed, what was saved, and what was said. A Line owns the simulated units, the
 * store, the technician's choices and the stop flag; a test sets these first and then calls its
 * scan, which hands them to scan_within. Timing is steered through the fake clock and through a
 * hook that sees requests, so a stop or a spent allowance falls at a chosen unit. Helpers reduce a
 * report to UIDs and reason ids, so that whole lists can be compared at once, order included.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "units_on_line.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/tasks/scan/scan.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::scan {
namespace scan_test {

using namespace std::chrono_literals;
using findings::assess::Severity;
using rdm::Uid;
using findings::symptom::Symptom;

const text::Locale kEn;
const findings::manufacturer_pids::ManufacturerPids kNoTables;
const knowledge::quirks::ProfileLibrary kNoModels;

// The UIDs share a manufacturer and rise by device number, which is also the order the tests
// expect discovery to report. kAbsent is never put on a Line, so a request for it has no unit to
// answer.
constexpr Uid kA{0x7FF1, 0x0A};
constexpr Uid kB{0x7FF1, 0x0B};
constexpr Uid kC{0x7FF1, 0x0C};
constexpr Uid kD{0x7FF1, 0x0D};
constexpr Uid kE{0x7FF1, 0x0E};
constexpr Uid kAbsent{0x7FF1, 0x99};

// SimDevice takes the device number first and the manufacturer second, the reverse of the order in
// Uid's braces. Swapping the two would put units with other UIDs on the line.
std::vector<rdm::sim::SimDevice> units_of(std::initializer_list<Uid> uids) {
  std::vector<rdm::sim::SimDevice> out;
  for (const Uid& uid : uids) out.emplace_back(uid.device_id, uid.manufacturer_id);
  return out;
}

// With uid empty and all false, the scan picks the units itself, by whether the store has seen
// them before.
ScanRequest asking(std::optional<Uid> uid, bool all = false, std::vector<Symptom> symptoms = {}) {
  ScanRequest r;
  r.uid = uid;
  r.all = all;
  r.symptoms = std::move(symptoms);
  return r;
}

// One bench for one test. The members are public and are read at the time scan is called, so a
// test may set or replace them after construction, and may scan the same line twice.
struct Line : test::UnitsOnLine {
  // Empty means a line without a store; scan then passes a null pointer.
  std::optional<stores::captures::Captures> store;
  chosen::Chosen chosen = chosen::Chosen::at_start(false);
  // Shared and atomic, because one test raises it from a second thread while scan is running in
  // the first.
  rdm::CancelFlag stop = std::make_shared<std::atomic<bool>>(false);

  explicit Line(std::initializer_list<Uid> uids) : UnitsOnLine(units_of(uids)) {}

  Result<ScanReport, rdm::RdmError> scan(const ScanRequest& request) {
    // Built anew for each call, so a store assigned after construction is picked up. The pointer
    // leads into this object's own optional, which keeps the store alive for the length of the
    // scan.
    const ScanLine line{store ? &*store : nullptr, chosen, kNoModels, kNoTables, kEn, stop};
    return scan_within(controller, line, request);
  }
};

// Marks `uid` as captured before: a snapshot file in its folder.
void mark_seen(const stores::captures::Captures& store, const Uid& uid) {
  const auto folder = store.unit_folder(uid);
  // An ofstream creates no folders and fails without a word, so the folder has to exist before the
  // file is opened.
  std::filesystem::create_directories(folder);
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before a scan looks for it. Its content is an empty object: the tests need the file to be
  // there, not a readable snapshot.
  std::ofstream(folder / "20250101T000000Z-snapshot.json") << "{}";
}

// Keeps the report's order, so comparing the result also checks the order in which units were
// read.
std::vector<Uid> uids_scanned(const ScanReport& r) {
  std::vector<Uid> out;
  for (const auto& f : r.scanned) out.push_back(f.uid);
  return out;
}

using Skip = std::pair<Uid, std::string>;
// Keeps the reason's id and drops its wording, which SkipSentences checks separately.
std::vector<Skip> skips(const ScanReport& r) {
  std::vector<Skip> out;
  for (const auto& s : r.skipped) out.emplace_back(s.uid, s.reason.id());
  return out;
}

// Each row starts with the same four units and varies what was seen before, what was left alone
// and what was asked for. Units left alone come first among the skipped, then the others in
// discovery order.
TEST(Scan, WhichUnitsAreRead) {
  const std::string left = "scan-skipped-left-alone", other = "scan-skipped-not-asked-for",
                    seen = "scan-skipped-seen-before";
  struct Case {
    const char* name;
    ScanRequest request;
    std::vector<Uid> seen_before, left_alone;
    std::vector<Uid> read;
    std::vector<Skip> skipped;
    // The default lets rows in which nothing fails leave this out.
    std::vector<Uid> failed = {};
  };
  // In the first row A and B were seen and D is left alone, so C is the only new unit and the only
  // one read. In the second A, B and C were all seen; D has no snapshot but is left alone, so it
  // does not count as new, and the scan falls back to reading A, B and C. A requested UID that is
  // not on the line fails, unless it was also left alone: then it is only skipped.
  const std::vector<Case> cases = {
      {"default: only the new one", ScanRequest{}, {kA, kB}, {kD}, {kC}, {{kD, left}, {kA, seen}, {kB, seen}}},
      {"default: nothing new reads every chosen unit", ScanRequest{}, {kA, kB, kC}, {kD}, {kA, kB, kC},
       {{kD, left}}},
      {"all", asking(std::nullopt, true), {kA}, {kD}, {kA, kB, kC}, {{kD, left}}},
      {"one UID", asking(kB), {}, {kD}, {kB}, {{kD, left}, {kA, other}, {kC, other}}},
      {"one UID discovery did not find", asking(kAbsent), {}, {}, {},
       {{kA, other}, {kB, other}, {kC, other}, {kD, other}}, {kAbsent}},
      {"one UID left alone", asking(kD), {}, {kD}, {},
       {{kD, left}, {kA, other}, {kB, other}, {kC, other}}},
      {"one UID left alone and not found", asking(kAbsent), {}, {kAbsent, kD}, {},
       {{kAbsent, left}, {kD, left}, {kA, other}, {kB, other}, {kC, other}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each row, since a scan saves snapshots that would make units count as
    // seen in the next row.
    testing::TempDir dir;
    Line line{kA, kB, kC, kD};
    line.store = stores::captures::Captures(dir.path());
    for (const Uid& uid : c.seen_before) mark_seen(*line.store, uid);
    for (const Uid& uid : c.left_alone) line.chosen.set(uid, false);
    auto report = line.scan(c.request);
    ASSERT_TRUE(report) << report.error().message();
    // Discovery lists the whole line, whichever units are read afterwards.
    EXPECT_EQ(report->discovered, (std::vector<Uid>{kA, kB, kC, kD}));
    EXPECT_EQ(uids_scanned(*report), c.read);
    EXPECT_EQ(skips(*report), c.skipped);
    // An assertion rather than an expectation, because the loop below indexes report->failed by
    // the expected size.
    ASSERT_EQ(report->failed.size(), c.failed.size());
    for (std::size_t i = 0; i < c.failed.size(); ++i) {
      EXPECT_EQ(report->failed[i].uid, c.failed[i]);
      EXPECT_EQ(report->failed[i].problem.id(), "scan-failed");
      EXPECT_NE(report->failed[i].problem.text().find("did not respond"), std::string::npos)
          << report->failed[i].problem.text();
    }
    for (const auto& f : report->scanned) {
      const bool was_seen =
          std::find(c.seen_before.begin(), c.seen_before.end(), f.uid) != c.seen_before.end();
      // Newness is judged by the state before the scan. The scan saves a snapshot of this very
      // unit, and that must not turn a new unit into a seen one.
      EXPECT_EQ(f.new_to_bench, !was_seen) << f.uid;
      ASSERT_TRUE(f.saved) << f.uid;
      EXPECT_TRUE(std::filesystem::is_regular_file(*f.saved));
      EXPECT_TRUE(f.complaint.empty());
    }
    // The streamed part is evaluated only when the check fails, so problems[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(report->problems.empty()) << report->problems[0].text();
    EXPECT_FALSE(report->roster) << "the first look at the line";
    EXPECT_EQ(report->scanned_at_unix_ms, testing::FakeClock::kStartUnixMs);
  }
}

// Fixes the wording and the JSON shape of a skip. The universe is optional and is written as a
// plain number, while the reason carries its id, its arguments and the finished text.
TEST(Scan, SkipSentences) {
  const Uid uid{0x7FF1, 0x2A};
  EXPECT_EQ(skip(uid, std::nullopt, "scan-skipped-left-alone", kEn).reason.text(),
            "7FF1:0000002A: not read \u2014 the technician left this unit alone");
  const auto s = skip(uid, *rdm::PortAddress::from_value(3), "scan-skipped-not-asked-for", kEn);
  EXPECT_EQ(s.universe, *rdm::PortAddress::from_value(3));
  EXPECT_EQ(json::write(s),
            "{\"uid\":\"7FF1:0000002A\",\"universe\":3,\"reason\":{\"id\":\"scan-skipped-not-asked-"
            "for\",\"args\":{\"uid\":\"7FF1:0000002A\"},\"text\":\"7FF1:0000002A: another fixture "
            "was asked for\"}}");
}

// Stopped from another thread while the third of five units is being read:
// the first two stay scanned, the third and later ones are skipped.
TEST(Scan, StopDuringTheThirdOfFiveUnits) {
  Line line{kA, kB, kC, kD, kE};
  std::promise<void> reached;
  // Lets only the first request to kC signal. A promise can be fulfilled once, and a second
  // set_value would throw.
  std::atomic<bool> asked{false};
  // Holds kC's first request until the flag is up, so the stop lands in the middle of that unit
  // however the threads are scheduled. Requests to other units return at once and leave the flag
  // asked alone.
  line.before = [&](const rdm::RdmPacket& request) {
    if (request.destination != kC || asked.exchange(true)) return;
    reached.set_value();
    while (!line.stop->load()) std::this_thread::yield();
  };
  std::thread stopper([&] {
    reached.get_future().wait();
    line.stop->store(true);
  });
  auto report = line.scan(ScanRequest{});
  // Joined before the first assertion: a failing ASSERT returns from the test, and destroying a
  // thread that is still joinable ends the program.
  stopper.join();
  ASSERT_TRUE(report);
  EXPECT_EQ(uids_scanned(*report), (std::vector<Uid>{kA, kB}));
  const std::string stopped = "scan-skipped-stopped";
  // kC had been started, yet it counts as skipped and not as failed.
  EXPECT_EQ(skips(*report), (std::vector<Skip>{{kC, stopped}, {kD, stopped}, {kE, stopped}}));
  EXPECT_TRUE(report->failed.empty());
  EXPECT_TRUE(line.sent(kD, rdm::pid::kDeviceInfo, rdm::CommandClass::GetCommand).empty());
  EXPECT_TRUE(line.controller.cancel_flags().empty()) << "the stop flag is taken off again";
}

// The allowance runs on the controller's clock: the second unit's read uses
// it up, so that unit and every later one are skipped out of time.
TEST(Scan, TheAllowanceSpentOnAFakeClock) {
  Line line{kA, kB, kC};
  // A deadline the caller had already set, far beyond the scan's own allowance. The scan has to
  // put it back when it ends.
  const auto earlier = line.clock->now() + 24h;
  line.controller.set_deadline(earlier);
  // Time passes only here: the whole allowance goes at once when kB is asked for its device info,
  // after kA has been read in full.
  line.before = [&](const rdm::RdmPacket& request) {
    if (request.destination == kB && request.pid == rdm::pid::kDeviceInfo) {
      line.clock->advance(kAllowance);
    }
  };
  auto report = line.scan(ScanRequest{});
  ASSERT_TRUE(report);
  EXPECT_EQ(uids_scanned(*report), (std::vector<Uid>{kA}));
  ASSERT_EQ(report->skipped.size(), 2u);
  // The first pair fixes the element type, so the second can be a bare brace list.
  for (const auto& [skipped, uid] : {std::pair{report->skipped[0], kB}, {report->skipped[1], kC}}) {
    EXPECT_EQ(skipped.uid, uid);
    EXPECT_EQ(skipped.reason.id(), "scan-skipped-out-of-time");
    EXPECT_EQ(skipped.reason.text(),
              uid.to_string() + ": not read \u2014 the scan had used the 30 minutes it is allowed");
  }
  EXPECT_TRUE(line.sent(kC, rdm::pid::kDeviceInfo, rdm::CommandClass::GetCommand).empty());
  EXPECT_EQ(line.controller.deadline(), earlier);
  // With the caller's deadline back in place, the 30 minutes spent are well short of 24 hours.
  EXPECT_FALSE(line.controller.out_of_time());
}

TEST(Scan, ALineWithoutAStore) {
  Line line{kA, kB};
  // The report's listed finding depends on this; the second line below sets no known devices and
  // gets none.
  line.fake->set_known_devices(std::vector<Uid>{kA, kB});
  auto report = line.scan(asking(kA, false, {Symptom::Dim}));
  ASSERT_TRUE(report);
  ASSERT_EQ(report->scanned.size(), 1u);
  const auto& f = report->scanned[0];
  EXPECT_TRUE(f.new_to_bench);
  // No store, so there is nowhere to save and no path to report.
  EXPECT_FALSE(f.saved);
  ASSERT_EQ(f.complaint.size(), 1u) << "a complaint for the one unit read is still read";
  EXPECT_EQ(f.complaint[0].symptom, Symptom::Dim);
  EXPECT_FALSE(report->roster);
  ASSERT_TRUE(report->listed);
  EXPECT_EQ(report->listed->id, "line-listed");
  EXPECT_EQ(report->listed->severity, Severity::Ok);
  EXPECT_TRUE(report->problems.empty());

  Line all{kA, kB};
  auto every = all.scan(ScanRequest{});
  ASSERT_TRUE(every);
  EXPECT_EQ(uids_scanned(*every), (std::vector<Uid>{kA, kB})) << "every unit counts as new";
  EXPECT_FALSE(every->listed);
}

// The roster compares a line with its record from an earlier scan, so it takes two scans on one
// store to get one. The first leaves the record, and the second finds kB missing from it.
TEST(Scan, TheRosterAndTheLineRecord) {
  testing::TempDir dir;
  Line line{kA, kB};
  line.store = stores::captures::Captures(dir.path());
  auto first = line.scan(ScanRequest{});
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->roster);
  // The simulated units stand in the order given to the Line, so the last one is kB.
  line.fake->responders().pop_back();  // kB goes dark
  line.clock->advance(1h);
  auto second = line.scan(asking(std::nullopt, true));
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->roster);
  EXPECT_LE(second->roster->previous_at_unix_ms, first->scanned_at_unix_ms);
  ASSERT_EQ(second->roster->missing.size(), 1u);
  EXPECT_EQ(second->roster->missing[0].uid, kB);

  // A store that cannot record the line says so, and the scan goes on.
  testing::TempDir other;
  // A plain file takes the name the store needs for its line record, so only that step fails. The
  // snapshot of kA is still saved, which is why exactly one problem is expected below.
  std::ofstream(other.path() / "line") << "in the way";
  Line blocked{kA};
  blocked.store = stores::captures::Captures(other.path());
  auto report = blocked.scan(ScanRequest{});
  ASSERT_TRUE(report);
  ASSERT_EQ(report->problems.size(), 1u);
  EXPECT_EQ(report->problems[0].id(), "scan-line-not-saved");
  EXPECT_EQ(uids_scanned(*report), (std::vector<Uid>{kA}));
}

TEST(Scan, AFailedDiscoveryEndsTheScan) {
  Line line{kA};
  // The scripted error meets the scan's first step, discovery. With no list of units there is
  // nothing to report on, so the scan returns the error itself and not an empty report.
  line.fake->script(testing::Answer::error("the cable is out"));
  auto report = line.scan(ScanRequest{});
  ASSERT_FALSE(report);
  EXPECT_NE(report.error().message().find("the cable is out"), std::string::npos);
}

// A complaint is about one unit, so it is filed only when exactly one was read. The first two
// blocks share a folder on purpose: the second finds the note that the first one filed.
TEST(Scan, ComplaintFiling) {
  testing::TempDir dir;
  {  // One unit read: the complaint is filed against its report and read.
    Line line{kA, kB};
    line.store = stores::captures::Captures(dir.path());
    auto report = line.scan(asking(kA, false, {Symptom::Flickers, Symptom::Dim}));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->scanned.size(), 1u);
    const auto& f = report->scanned[0];
    ASSERT_EQ(f.complaint.size(), 2u);
    EXPECT_EQ(f.complaint[0].symptom, Symptom::Flickers);
    EXPECT_EQ(f.complaint[1].symptom, Symptom::Dim);
    const auto notes = line.store->notes(kA);
    ASSERT_EQ(notes.size(), 1u);
    // The note is tied to its report by the snapshot's time, so the two must match exactly.
    EXPECT_EQ(notes[0].note.about_unix_ms, f.snapshot.taken_at_unix_ms);
    EXPECT_EQ(notes[0].note.text, "");
    EXPECT_EQ(notes[0].note.symptoms, (std::vector<Symptom>{Symptom::Flickers, Symptom::Dim}));
    EXPECT_TRUE(report->problems.empty());
  }
  {  // Three read: nothing filed; each unit's complaint comes from its own notes.
    Line line{kA, kB, kC};
    line.store = stores::captures::Captures(dir.path());
    auto report = line.scan(asking(std::nullopt, true, {Symptom::Overheats}));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->scanned.size(), 3u);
    ASSERT_EQ(report->problems.size(), 1u);
    EXPECT_EQ(report->problems[0].id(), "scan-complaint-not-filed");
    EXPECT_EQ(report->problems[0].text(),
              "The complaint was not filed: 3 fixtures were scanned, and a complaint is about one "
              "unit. Scan that unit by its UID to file it.");
    EXPECT_EQ(line.store->notes(kA).size(), 1u);
    // These are the two symptoms filed for kA in the block above. Overheats, asked for in this
    // scan, was not filed and does not show up.
    ASSERT_EQ(report->scanned[0].complaint.size(), 2u);
    EXPECT_EQ(report->scanned[0].complaint[0].symptom, Symptom::Flickers);
    EXPECT_TRUE(report->scanned[1].complaint.empty());
    EXPECT_TRUE(report->scanned[2].complaint.empty());
  }
  {  // A complaint that cannot be filed is still read, and the trouble said.
    testing::TempDir other;
    Line line{kA};
    line.store = stores::captures::Captures(other.path());
    // A file where the unit's folder belongs blocks both the snapshot and the note, hence two
    // problems with the same id. The complaint is still read, from the request.
    std::ofstream(line.store->unit_folder(kA)) << "a file where the folder goes";
    auto report = line.scan(asking(kA, false, {Symptom::Dim}));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->scanned.size(), 1u);
    EXPECT_FALSE(report->scanned[0].saved);
    EXPECT_EQ(report->scanned[0].complaint.size(), 1u);
    ASSERT_EQ(report->problems.size(), 2u);
    EXPECT_EQ(report->problems[0].id(), "scan-not-saved");
    EXPECT_EQ(report->problems[1].id(), "scan-not-saved");
  }
}

// An empty result means nothing was judged, which is not the same as Ok. Scanned units count by
// their rollup, and unresolved UIDs and line findings by their own severity; the highest wins.
TEST(Scan, Worst) {
  ScanReport r;
  EXPECT_EQ(r.worst(), std::nullopt);
  r.skipped.push_back(skip(kA, std::nullopt, "scan-skipped-left-alone", kEn));
  EXPECT_EQ(r.worst(), std::nullopt) << "skipped units do not count";
  ScannedFixture warned;
  warned.snapshot.rollup = Severity::Warning;
  r.scanned.push_back(warned);
  EXPECT_EQ(r.worst(), Severity::Warning);
  findings::assess::UnresolvedUid shared;
  shared.finding.severity = Severity::Error;
  r.unresolved.push_back(shared);
  EXPECT_EQ(r.worst(), Severity::Error);
  ScanReport only_line;
  // A default-built finding has severity Ok, so one finding is enough to move the result from
  // empty to Ok.
  only_line.line_findings.push_back({});
  EXPECT_EQ(only_line.worst(), Severity::Ok);
}

TEST(Scan, ReportJson) {
  ScanReport r;
  // Empty lists are written out, while unset optional values such as universe, roster and listed
  // are left out altogether.
  EXPECT_EQ(json::write(r),
            "{\"scanned_at_unix_ms\":0,\"discovered\":[],\"unresolved\":[],\"scanned\":[],"
            "\"line_findings\":[],\"skipped\":[],\"failed\":[],\"problems\":[]}");
  testing::TempDir dir;
  Line line{kA, kB};
  // Set before the scan, which copies the universe into the report and into each scanned and
  // skipped entry.
  line.fake->set_universe(*rdm::PortAddress::from_value(2));
  line.store = stores::captures::Captures(dir.path());
  auto report = line.scan(asking(kA, false, {Symptom::Dim}));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->universe, *rdm::PortAddress::from_value(2));
  EXPECT_EQ(report->scanned[0].universe, *rdm::PortAddress::from_value(2));
  EXPECT_EQ(report->skipped[0].universe, *rdm::PortAddress::from_value(2));
  const std::string text = json::write(*report);
  auto back = json::read<ScanReport>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, *report);
  // Position 1 is right behind the opening brace, so the time is the first key.
  EXPECT_EQ(text.find("\"scanned_at_unix_ms\""), 1u);
  EXPECT_LT(text.find("\"line_findings\""), text.find("\"skipped\""));

  // GTEST_SKIP leaves the test here, so the checks that need no Python stand above it and run on
  // every machine.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const auto read_form = json::schema_text(json::schema_document<ScanReport>(json::SchemaForm::Read));
  const auto written =
      json::schema_text(json::schema_document<ScanReport>(json::SchemaForm::Written));
  EXPECT_EQ(testing::check_schemas({{"read form", read_form, text},
                                    {"written form", written, text},
                                    {"empty", written, json::write(r)},
                                    {"no lists", read_form, "{\"scanned_at_unix_ms\":0}", false}}),
            "");
}

}  // namespace scan_test
}  // namespace veltrix::tasks::scan
