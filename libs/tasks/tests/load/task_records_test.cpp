// Task documents: the generic filing and listing over a small record of the
// test's own, then the families built on them (finishes, loads, walks, mode
// sweeps, behaviour checks with their wire logs).

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "captures/stored_files.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/stores/captures/saved_behaviour.hpp"
#include "veltrix/stores/captures/task_documents.hpp"
#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::stores::captures {

using state::wire::WireHeader;
using state::wire::WireLog;
using state::files::kDocumentCap;
using state::wire::read_wire_log;

namespace task_records_test {

namespace fs = std::filesystem;
using test::write_text;

// Saves task records as JSON documents in a temporary folder, one subfolder per unit, then checks
// the file names, the text written and what is listed back. The generic filing and listing are
// tried first with a small record; finishes, loads, walks and sweeps then go through a Captures
// store. Hand-written files are placed beside the saved ones to show which documents a listing
// accepts and how it orders them. Behaviour checks save a report and a wire log as a pair, which
// must share one name and be left either both or not at all.
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};

// The smallest record that can be listed: a time to sort by and a text that tells entries apart in
// the expected order.
struct Tally {
  std::uint64_t at = 0;
  std::string what;
  friend bool operator==(const Tally&, const Tally&) = default;
};

// The pointer argument picks the overload by type and its value is not read. The codec is static
// so that the returned reference stays valid after the call.
const json::Codec& json_codec(const Tally*) {
  static const auto record = json::Record<Tally>("Tally", "A record of the test's own.")
                                 .field("at", &Tally::at)
                                 .field("what", &Tally::what);
  return record;
}

std::vector<std::string> whats(const std::vector<Tally>& list) {
  std::vector<std::string> out;
  for (const Tally& t : list) out.push_back(t.what);
  return out;
}

TEST(TaskDocuments, FiledUnderFreshNamesAndListedOldestFirst) {
  testing::TempDir dir;
  const fs::path unit = dir.path() / "a" / "7FF1-0000002A";
  // 1'709'288'100'000 ms is 2024-03-01 10:15:00 UTC, which becomes the stamp in the name. The
  // second document has the same stamp and takes the counter 2 instead of overwriting the first.
  const auto first = file_document(unit, 1'709'288'100'000, "tally", Tally{2000, "same-1"});
  const auto second = file_document(unit, 1'709'288'100'000, "tally", Tally{2000, "same-2"});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->filename(), "20240301T101500Z-tally.json");
  EXPECT_EQ(second->filename(), "20240301T101500Z-2-tally.json");
  test::expect_python_layout(*first);
  EXPECT_TRUE(state::atomic::read_file(*first)->ends_with("}\n"));
  // A and B are named against their times, at 3000 and 1000, so a listing sorted by name alone
  // would fail.
  write_text(unit / "A-tally.json", R"({"at": 3000, "what": "late name, later time"})");
  write_text(unit / "B-tally.json", R"({"at": 1000, "what": "earliest"})");
  write_text(unit / "notes-extra-tally.json", R"({"at": 2000, "what": "no key"})");
  // Two things are accepted here: a name that is nothing but the suffix, and a field the record
  // does not know.
  write_text(unit / "-tally.json", R"({"at": 4000, "what": "bare suffix", "extra": true})");
  // Left out: another suffix, a twice-named field, trailing text, a link,
  // a folder, a file over the cap.
  write_text(unit / "20240301T101500Z-tally.jsonl", R"({"at": 1, "what": "journal"})");
  write_text(unit / "C-tally.json", R"({"at": 1, "at": 1, "what": "twice"})");
  write_text(unit / "D-tally.json", R"({"at": 1, "what": "trailing"} x)");
  // The link points at a document that would list well by itself, so it is left out for being a
  // link.
  fs::create_symlink(*first, unit / "E-tally.json");
  fs::create_directory(unit / "F-tally.json");
  // The JSON is valid and the spaces after it would be allowed, so its size is the one reason to
  // leave it out.
  write_text(unit / "G-tally.json", R"({"at": 1, "what": "big"})" + std::string(kDocumentCap, ' '));
  // The JSON text is 31 characters long, so the padding brings the file to the cap exactly. A file
  // of that size is still listed.
  write_text(unit / "H-tally.json", R"({"at": 1, "what": "at the cap"})" +
                                        std::string(kDocumentCap - 31, ' '));
  // Guards the count of 31: if the text above is edited, this fails first and not the listing.
  ASSERT_EQ(fs::file_size(unit / "H-tally.json"), kDocumentCap);

  const auto list = list_documents<Tally>(unit, "-tally.json", [](const Tally& t) { return t.at; });
  // Sorted by time, then by name for equal times. At 2000 the name without a stamp comes first,
  // then same-1 and same-2. Plain string order would put the name with "-2-" before the one
  // without a counter, so the counter has to be understood as a number after the stamp.
  EXPECT_EQ(whats(list), (std::vector<std::string>{"at the cap", "earliest", "no key", "same-1", "same-2",
                                                   "late name, later time", "bare suffix"}));
  // A folder that does not exist gives an empty list, and listing must not create it.
  EXPECT_TRUE((list_documents<Tally>(dir.path() / "none", "-tally.json", [](const Tally& t) { return t.at; })
                   .empty()));
  EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

TEST(TaskRecords, FinishesAndLoads) {
  testing::TempDir dir;
  const Captures store(dir.path());
  findings::finish::FinishRecord finish;
  finish.uid = kUnit;
  finish.finished_at_unix_ms = 1'709'288'100'000;
  // The missing middle value is the counter's reading before the reset, expected below as null.
  finish.reset = {findings::finish::CounterReset{rdm::pid::config::Counter::LampHours, std::nullopt, 0}};
  const auto path = store.save_finish(finish);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, dir.path() / "7FF1-0000002A" / "20240301T101500Z-finish.json");
  const auto doc = *json::parse(*state::atomic::read_file(*path));
  // Values that are not set are written as null and empty lists as [], so these fields are present
  // in the file even with nothing to say.
  EXPECT_TRUE(doc["recorded"].is_null());
  EXPECT_TRUE(doc["reset"][0]["before"].is_null());
  EXPECT_EQ(doc["problems"], nlohmann::json::array());
  // A finish without `recorded` and `problems` lists; one without `reset` does not.
  write_text(dir.path() / "7FF1-0000002A" / "x-finish.json",
             R"({"uid": "7FF1:0000002A", "finished_at_unix_ms": 5, "reset": []})");
  write_text(dir.path() / "7FF1-0000002A" / "y-finish.json",
             R"({"uid": "7FF1:0000002A", "finished_at_unix_ms": 6, "recorded": null})");
  const auto finishes = store.finishes(kUnit);
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_EQ(finishes[0].finished_at_unix_ms, 5u);
  // Comparing the whole record shows that the null reading and the empty lists survive writing and
  // reading.
  EXPECT_EQ(finishes[1], finish);

  tasks::load::LoadReport late, early;
  late.uid = early.uid = kUnit;
  late.ended_ms = 2000;
  early.ended_ms = 1000;
  // The later load is saved first, so the order listed must come from ended_ms and not from the
  // order of saving.
  ASSERT_TRUE(store.save_load(late));
  ASSERT_TRUE(store.save_load(early));
  const auto loads = store.loads(kUnit);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0], early);
  EXPECT_EQ(loads[1], late);
  EXPECT_TRUE(store.finishes(rdm::Uid{1, 2}).empty());
  EXPECT_TRUE(store.loads(rdm::Uid{1, 2}).empty());
}

findings::behaviour::BehaviourReport behaviour_report() {
  findings::behaviour::BehaviourReport r;
  r.uid = kUnit;
  r.taken_at_unix_ms = 1'709'288'100'000;
  r.summary = text::Sentence("behaviour-summary", {}, "All passed.");
  return r;
}

// Its time is 100 seconds before the report's. File names below carry 101500, the report's time,
// so a stamp taken from the header would be caught.
const WireHeader kHeader{1'709'288'000'000, rdm::Uid{0x7FF0, 1}, true, std::nullopt};

// Gives each exchange its index as time, so a lost or reordered entry shows when the lists are
// compared. The 40-byte requests add up: 200 of them hold 8000 bytes before any encoding.
std::vector<rdm::wire::Exchange> exchanges(std::size_t n) {
  std::vector<rdm::wire::Exchange> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    out[i].at_us = i;
    out[i].request = rdm::wire::Bytes(40, 0xCC);
  }
  return out;
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(TaskRecords, Walks) {
  testing::TempDir dir;
  const Captures store(dir.path());
  tasks::walk::WalkRecord late, early;
  late.uid = early.uid = kUnit;
  late.finished_at_unix_ms = 1'709'288'100'000;
  early.finished_at_unix_ms = 1'709'288'000'000;
  late.channels = {{1, "Dimmer", tasks::walk::NameSource::Fixture, tasks::walk::Verdict::Pass, {}, {}, {}}};
  const auto path = store.save_walk(late);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, dir.path() / "7FF1-0000002A" / "20240301T101500Z-walk.json");
  const std::string text = *state::atomic::read_file(*path);
  // The file is the pretty form plus one newline; the next check pins the two-space nesting.
  EXPECT_EQ(text, json::write_pretty(late) + "\n");
  EXPECT_NE(text.find("\n  \"channels\": [\n    {\n      \"channel\": 1,"), std::string::npos) << text;
  ASSERT_TRUE(store.save_walk(early));
  // Documents that do not read are left out without a word.
  write_text(dir.path() / "7FF1-0000002A" / "x-walk.json", json::write(early) + " {}");
  std::string capital = json::write(late);
  // Both strings are six characters, so just the case of one letter changes. Verdict names are
  // matched exactly, and one wrong name drops the whole document.
  capital.replace(capital.find("\"pass\""), 6, "\"Pass\"");
  write_text(dir.path() / "7FF1-0000002A" / "y-walk.json", capital);
  EXPECT_EQ(store.walks(kUnit), (std::vector<tasks::walk::WalkRecord>{early, late}));
  EXPECT_TRUE(store.walks(rdm::Uid{1, 2}).empty());
}

TEST(TaskRecords, Sweeps) {
  testing::TempDir dir;
  const Captures store(dir.path());
  tasks::sweep::SweepRecord first;
  first.uid = kUnit;
  first.check = tasks::sweep::SweepCheck::Snapshot;
  first.ended_at_unix_ms = 1'709'288'100'000;
  first.original = {1, 100};
  first.restored = true;
  first.summary = text::Sentence("sweep-summary", {}, "Back.");
  tasks::sweep::SweepRecord second = first;
  // Same time as the first but different content, so the listing can show which of the two came
  // from which file.
  second.personality_count = 2;
  tasks::sweep::SweepRecord earlier = first;
  earlier.ended_at_unix_ms = 1'709'288'000'000;

  const fs::path folder = dir.path() / "7FF1-0000002A";
  const auto path = store.save_sweep(first);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, folder / "20240301T101500Z-sweep.json");
  const std::string text = *state::atomic::read_file(*path);
  EXPECT_EQ(text, json::write_pretty(first) + "\n");
  // Left out when empty, written when empty.
  for (const char* absent : {"\"model\"", "\"restore\"", "\"incomplete\"", "\"notes\"",
                             "\"problems\""})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  EXPECT_NE(text.find("\n  \"columns\": [],\n  \"differences\": [],\n"), std::string::npos) << text;
  // The same second: the next fresh name, the first file untouched.
  EXPECT_EQ(*store.save_sweep(second), folder / "20240301T101500Z-2-sweep.json");
  EXPECT_EQ(*state::atomic::read_file(*path), text);
  ASSERT_TRUE(store.save_sweep(earlier));

  // A name without an order key sorts before keyed names of the same time; a
  // long or untidy model is cleaned; documents that do not read are passed over.
  std::string untidy = json::write(first);
  // The doubled backslash leaves a JSON tab escape in the text, so the model read back contains a
  // real tab followed by thousands of letters.
  untidy.insert(untidy.find(",\"check\""), ",\"model\":\"Aura\\tXL" + std::string(8000, 'x') + "\"");
  write_text(folder / "notes-extra-sweep.json", untidy);
  std::string no_summary = json::write(first);
  // Cuts from the summary to the end of the text, closing brace included, which is why a brace is
  // added back when the file is written. The result is valid JSON that lacks a required field.
  no_summary.erase(no_summary.find(",\"summary\""));
  write_text(folder / "a-sweep.json", no_summary + "}");
  write_text(folder / "b-sweep.json", json::write(first) + " {}");
  write_text(folder / "c-sweep.jsonl", json::write(first));
  const auto listed = store.sweeps(kUnit);
  // Four of the seven files: the three saved ones and the one with the untidy model.
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0], earlier);
  // The tab has become a space and the whole is cut to 7623 characters: the 7 of "Aura XL" and
  // 7616 of the filling.
  EXPECT_EQ(listed[1].model, "Aura XL" + std::string(7623 - 7, 'x'));
  EXPECT_EQ(listed[2], first);
  EXPECT_EQ(listed[3], second);
  EXPECT_TRUE(store.sweeps(rdm::Uid{1, 2}).empty());
}

TEST(SaveBehaviour, ReportAndWireLogShareStampAndCounter) {
  testing::TempDir dir;
  const Captures store(dir.path());
  const fs::path unit = store.unit_folder(kUnit);
  // Occupies the wire log's first name while the report's first name is still free.
  write_text(unit / "20240301T101500Z-behaviour-wire.jsonl", "stray");
  auto report = behaviour_report();
  const auto saved = store.save_behaviour(report, kHeader, {});
  ASSERT_TRUE(saved) << saved.error().message();
  // The report moves on to 2 although its own first name was free, because a counter is taken only
  // when both names are. The pair can then be matched by name.
  EXPECT_EQ(saved->report, unit / "20240301T101500Z-2-behaviour.json");
  EXPECT_EQ(saved->wire, unit / "20240301T101500Z-2-behaviour-wire.jsonl");
  EXPECT_EQ(*state::atomic::read_file(unit / "20240301T101500Z-behaviour-wire.jsonl"), "stray");
  // With no exchanges the log still holds its header and reads back as an empty log.
  EXPECT_EQ(*read_wire_log(saved->wire), (WireLog{kHeader, {}}));
  test::expect_python_layout(saved->report);
  const auto doc = *json::parse(*state::atomic::read_file(saved->report));
  // Two ways of being absent in one document: manufacturer is written as null, model_id is not
  // written.
  EXPECT_TRUE(doc["manufacturer"].is_null());
  EXPECT_FALSE(doc.contains("model_id"));
  EXPECT_EQ(json::write(*saved), R"({"report":")" + saved->report.string() + R"(","wire":")" +
                                     saved->wire.string() + R"("})");

  const auto third = store.save_behaviour(report, kHeader, exchanges(3));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->report.filename(), "20240301T101500Z-3-behaviour.json");
  EXPECT_EQ(read_wire_log(third->wire)->exchanges, exchanges(3));
  // The stray log and two saved pairs make five.
  EXPECT_EQ(names_in(unit).size(), 5u);  // no part file left
}

TEST(SaveBehaviour, AFailedWireLogLeavesNothing) {
  testing::TempDir dir;
  const Captures store(dir.path());
  // The folder has to exist beforehand, because names_in() throws on a missing one.
  ASSERT_TRUE(fs::create_directories(store.unit_folder(kUnit)));
  // Files may not grow past 4 KiB: the report fits, the wire log does not.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with EFBIG, which the store can report.
  auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto saved = store.save_behaviour(behaviour_report(), kHeader, exchanges(200));
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, old_handler);
  // The limit and the signal handler are put back before this line, since a failing ASSERT leaves
  // the function and would pass the small limit on to later tests.
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().code(), EFBIG);
  // The report fits within the limit, so an empty folder shows that it does not stay behind
  // without its log.
  EXPECT_TRUE(names_in(store.unit_folder(kUnit)).empty());
}

}  // namespace task_records_test
}  // namespace veltrix::stores::captures
