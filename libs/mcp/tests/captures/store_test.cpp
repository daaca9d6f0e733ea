// The assistant's captures store over real folders: labels and names, what
// the walk lists, addresses and the four reference forms, admission, order,
// the kinds a file loads as, stamps and the size cap, journals, and the
// text an assistant reads of a capture.

#include "veltrix/mcp/captures/store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "veltrix/json/json.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace captures = veltrix::mcp::captures;
namespace monitor = veltrix::tasks::monitor;
namespace fs = std::filesystem;
using veltrix::findings::snapshot::DiagnosticSnapshot;

namespace store_test {

namespace json = veltrix::json;

// The builders below stamp their records with this one unit, so what tells two captures of a kind
// apart is the time passed in. The folder "02A0:00000001" in the address tests is this uid written
// out.
const veltrix::rdm::Uid kUid(0x02A0, 1);

// Replaces whatever the file held. The stream is a temporary, closed at the end of its statement,
// so the text is on disk before a caller loads, truncates or stamps the file. The modification
// time is the clock's; a test that depends on stamps calls set_mtime afterwards, not before.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The time is the listing's sort key, and the number a test reads back to know which snapshot it
// got. The uid is held twice, in the record and in its identity, and both are set alike.
DiagnosticSnapshot snapshot_at(std::uint64_t ms) {
  DiagnosticSnapshot s;
  s.taken_at_unix_ms = ms;
  s.uid = kUid;
  s.identity.uid = kUid;
  return s;
}

// An indented document spans several lines, so it serves for .json files; journal lines go through
// line() instead.
std::string snapshot_doc(std::uint64_t ms) {
  return json::write_pretty(snapshot_at(ms));
}

std::string note_doc(std::uint64_t ms) {
  veltrix::stores::captures::RepairNote note;
  note.uid = kUid;
  note.written_at_unix_ms = ms;
  note.text = "new fan";
  return json::write_pretty(note);
}

// The finishing time is the one a walk is sorted by in the listing.
std::string walk_doc(std::uint64_t ms) {
  veltrix::tasks::walk::WalkRecord w;
  w.uid = kUid;
  w.finished_at_unix_ms = ms;
  return json::write_pretty(w);
}

// A load report is sorted by the time it ended, so that is the one field set besides the unit.
std::string load_doc(std::uint64_t ms) {
  veltrix::tasks::load::LoadReport r;
  r.uid = kUid;
  r.ended_ms = ms;
  return json::write_pretty(r);
}

std::string template_doc(std::uint64_t ms) {
  veltrix::tasks::template_::SettingsTemplate t;
  t.manufacturer_id = 0x02A0;
  t.model_id = 7;
  t.source = kUid;
  t.read_at_unix_ms = ms;
  return json::write_pretty(t);
}

// Takes no time, unlike its neighbours, because the record has none to set: this is why PID tables
// are listed after every dated capture.
std::string pid_table_doc() {
  veltrix::findings::manufacturer_pids::ManufacturerPidFile f;
  f.manufacturer_id = 0x02A0;
  f.manufacturer = "Acme";
  f.pids.push_back(
      {0x8001, "FAN_MODE", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt});
  return json::write_pretty(f);
}

// Written compact, not pretty: a journal holds one record to a line, and indentation would spread
// a record over several.
std::string line(const monitor::StreamLine& l) {
  return json::write(l) + "\n";
}
// A session has no other date than its baseline's, so `ms` also decides where the journal stands
// in a listing.
monitor::StreamLine baseline_line(std::uint64_t ms) {
  return monitor::Baseline{snapshot_at(ms)};
}
// No events and no sample; `t` alone makes one poll line differ from another.
monitor::StreamLine poll_line(double t) {
  return monitor::Poll{{}, std::nullopt, t};
}
// `polls` is a mark to recognise the summary by, and need not agree with the number of poll lines
// in the journal around it.
monitor::StreamLine summary_line(std::uint64_t polls) {
  monitor::SessionSummary s;
  s.uid = kUid;
  s.polls = polls;
  return monitor::Summary{s};
}

// Keeps the order of the listing, so comparing the result checks the sorting as well as which
// captures are there.
std::vector<std::string> names(const std::vector<captures::Listed>& all) {
  std::vector<std::string> out;
  for (const auto& c : all) out.push_back(c.name);
  return out;
}

TEST(CaptureStore, LabelsOfSeveralFolders) {
  struct Case {
    std::vector<fs::path> folders;
    std::vector<std::string> labels;
  };
  // A single folder needs no label and gets an empty one. A trailing slash does not hide the last
  // name, and a path with no usable last name ("/", "a/..") falls back to "captures". In the last
  // case the third folder would be "runs-2", but the first already has that label, so it becomes
  // "runs-3".
  for (const Case& c : std::vector<Case>{
           {{}, {}},
           {{"/a/runs"}, {""}},
           {{"/a/runs", "/b/runs/", "/c/runs"}, {"runs", "runs-2", "runs-3"}},
           {{"/", "a/..", "/x/captures"}, {"captures", "captures-2", "captures-3"}},
           {{"/a/runs-2", "/b/runs", "/c/runs"}, {"runs-2", "runs", "runs-3"}},
       }) {
    // None of these folders has to exist: labels come from the paths alone.
    captures::Store store(c.folders);
    EXPECT_EQ(store.labels(), c.labels);
  }
}

TEST(CaptureStore, WalkListsCapturesWhereTheyMayBe) {
  veltrix::testing::TempDir dir;
  const fs::path root = dir.path() / "runs";
  // The times rise down this list, so a file that was wrongly walked would also show by its place
  // in the result.
  put(root / "a.json", snapshot_doc(1));
  put(root / "1/2/3/4/deep.json", snapshot_doc(2));      // four folders down
  put(root / "1/2/3/4/5/deeper.json", snapshot_doc(3));  // five: not walked
  put(root / ".hidden.json", snapshot_doc(4));
  put(root / ".git/x.json", snapshot_doc(5));
  put(root / "target/x.json", snapshot_doc(6));
  put(root / "node_modules/x.json", snapshot_doc(7));
  put(root / "upper.JSON", snapshot_doc(8));
  put(root / "notes.txt", snapshot_doc(9));
  put(dir.path() / "outside.json", snapshot_doc(10));
  fs::create_symlink(dir.path() / "outside.json", root / "link.json");
  fs::create_directory_symlink(dir.path(), root / "linked");
  captures::Store store({root});
  // Newest first, so the deep file (time 2) stands before a.json (time 1). Hidden names, target,
  // node_modules, links, the upper-case extension and the fifth level are all absent.
  EXPECT_EQ(names(store.all()), (std::vector<std::string>{"1/2/3/4/deep.json", "a.json"}));

  // The same folder twice, and one nested in an earlier: each file once,
  // under the first folder that reaches it.
  captures::Store twice({root, root, root / "1/2"});
  // The leading "2" is the label of the third folder, root/1/2. Counted from there deeper.json is
  // only three folders down, so it is listed now, while deep.json stays under "runs", which
  // reached it first.
  EXPECT_EQ(
      names(twice.all()),
      (std::vector<std::string>{"2/3/4/5/deeper.json", "runs/1/2/3/4/deep.json", "runs/a.json"}));
  // A missing folder keeps its place and label.
  captures::Store missing({dir.path() / "gone", root});
  // If the missing folder were dropped, "runs" would be the only folder left and its names would
  // lose their label.
  EXPECT_EQ(missing.labels(), (std::vector<std::string>{"gone", "runs"}));
  EXPECT_EQ(names(missing.all()).back(), "runs/a.json");
  EXPECT_TRUE(captures::Store({}).all().empty());
}

TEST(CaptureStore, NewestFirstAcrossKindsPidTablesLast) {
  veltrix::testing::TempDir dir;
  // Names and times are chosen to disagree, so that sorting by name alone would fail. The two
  // captures at 300 are the exception: equal times fall back to the name, which puts a-note.json
  // before b-snapshot.json.
  put(dir.path() / "b-snapshot.json", snapshot_doc(300));
  put(dir.path() / "a-note.json", note_doc(300));
  put(dir.path() / "load.json", load_doc(200));
  put(dir.path() / "walk.json", walk_doc(250));
  put(dir.path() / "template.json", template_doc(400));
  put(dir.path() / "pids-b.json", pid_table_doc());
  put(dir.path() / "pids-a.json", pid_table_doc());
  put(dir.path() / "session.jsonl", line(baseline_line(100)));
  put(dir.path() / "junk.json", R"({"what":"not a capture"})");
  captures::Store store({dir.path()});
  const auto all = store.all();
  // The session stands last of the dated captures by its baseline's 100, the undated PID tables
  // follow by name, and junk.json is not listed at all.
  EXPECT_EQ(names(all), (std::vector<std::string>{"template.json", "a-note.json", "b-snapshot.json",
                                                  "walk.json", "load.json", "session.jsonl",
                                                  "pids-a.json", "pids-b.json"}));
  using veltrix::findings::snapshot::DiagnosticSnapshot;
  EXPECT_TRUE(all[0].kept->get_if<veltrix::tasks::template_::SettingsTemplate>());
  EXPECT_TRUE(all[1].kept->get_if<veltrix::stores::captures::RepairNote>());
  // A listed snapshot is held as a digest, hence this member rather than get_if as for the other
  // kinds.
  EXPECT_TRUE(all[2].kept->snapshot);
  EXPECT_TRUE(all[3].kept->get_if<veltrix::tasks::walk::WalkRecord>());
  EXPECT_TRUE(all[4].kept->get_if<veltrix::tasks::load::LoadReport>());
  EXPECT_TRUE(all[5].kept->get_if<captures::Session>());
  EXPECT_TRUE(all[6].kept->get_if<veltrix::findings::manufacturer_pids::ManufacturerPidFile>());
  // One, not two: the baseline inside session.jsonl is part of its session and does not count as a
  // snapshot.
  ASSERT_EQ(store.snapshots().size(), 1u);
  EXPECT_EQ(store.snapshots()[0].kept->snapshot->taken_at_unix_ms, 300u);
  EXPECT_EQ(store.whole_snapshot(store.snapshots()[0])->record->taken_at_unix_ms, 300u);
  ASSERT_EQ(store.templates().size(), 1u);
  EXPECT_EQ(store.templates()[0].capture.name, "template.json");
}

TEST(CaptureStore, DocumentsLoadOnlyWhole) {
  veltrix::testing::TempDir dir;
  struct Case {
    const char* file;
    std::string text;
    bool loads;
  };
  // White space after the document is allowed, a second value is not. The extension is matched in
  // lower case only, and a snapshot document named .jsonl does not load, as it is no journal.
  for (const Case& c : std::vector<Case>{
           {"a.json", snapshot_doc(1) + "  \n", true},
           {"b.json", snapshot_doc(1) + " {}", false},
           {"c.json", "[1,2", false},
           {"d.json", "", false},
           {"e.JSON", snapshot_doc(1), false},
           {"f.jsonl", snapshot_doc(1), false},
           {"g", snapshot_doc(1), false},
       }) {
    put(dir.path() / c.file, c.text);
    // A new store for each case, so no result can come from what an earlier one remembered. The
    // files of earlier cases stay in the folder, which does no harm since each load names its own
    // path.
    captures::Store store({dir.path()});
    EXPECT_EQ(store.load(dir.path() / c.file) != nullptr, c.loads) << c.file;
  }
}

TEST(CaptureStore, JournalVariants) {
  const std::string b = line(baseline_line(5));
  const std::string p1 = line(poll_line(1));
  const std::string p2 = line(poll_line(2));
  const std::string s1 = line(summary_line(1));
  const std::string s2 = line(summary_line(2));
  struct Case {
    std::string text;
    // The number of poll lines the session must keep; the same field says whether the text parses
    // at all.
    std::optional<std::size_t> polls;  // none: not a session
    // Which summary must survive, known by its `polls` mark, or none when the journal has not been
    // closed by one.
    std::optional<std::uint64_t> summary_polls;
  };
  std::string crlf = b + p1;
  // Inserting the carriage return moves the line feed from `at` to `at + 1`, so the search goes on
  // from `at + 2`. Starting any earlier would find the same line feed again and never end.
  for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
    crlf.insert(at, "\r");
  // Two summaries leave the later one, and the poll between them still counts. Blank lines are
  // skipped, and a complete last line needs no line feed. A second baseline, a poll before the
  // baseline, or a whole line that is no known record refuses the entire journal. The lone byte C3
  // is the first half of a two-byte UTF-8 character: dropped as a tear at the very end, refused
  // with more lines after it.
  for (const Case& c : std::vector<Case>{
           {b, 0, std::nullopt},
           {b + p1 + p2, 2, std::nullopt},
           {b + p1 + s1 + p2 + s2, 2, 2},
           {"\n  \n" + b + "\n \t\n" + p1.substr(0, p1.size() - 1), 1, std::nullopt},
           {crlf, 1, std::nullopt},
           {b + b, std::nullopt, std::nullopt},
           {p1 + b, std::nullopt, std::nullopt},
           {b + "{\"poll\":1}\n", std::nullopt, std::nullopt},
           // A torn last line is dropped; a torn line with more after it is
           // not a tear, and a torn baseline leaves no session.
           {b + p1 + p2.substr(0, 5), 1, std::nullopt},
           {b + p1 + s1.substr(0, s1.size() - 3), 1, std::nullopt},
           {b + p1 + "\xC3", 1, std::nullopt},
           {b + p1.substr(0, 5) + "\n" + p2, std::nullopt, std::nullopt},
           {b + "\xC3\n" + p2, std::nullopt, std::nullopt},
           {b.substr(0, 10), std::nullopt, std::nullopt},
           {"", std::nullopt, std::nullopt},
       }) {
    const auto session = captures::parse_session(c.text);
    ASSERT_EQ(session.has_value(), c.polls.has_value()) << c.text;
    if (!session) continue;
    EXPECT_EQ(session->lines.size(), *c.polls);
    // Each accepted journal starts from the same baseline, so this holds for every case that gets
    // here.
    EXPECT_EQ(session->baseline.taken_at_unix_ms, 5u);
    ASSERT_EQ(session->summary.has_value(), c.summary_polls.has_value());
    if (c.summary_polls) {
      EXPECT_EQ(session->summary->polls, *c.summary_polls);
    }
  }
}

TEST(CaptureAddress, EncodingAndDecoding) {
  // Slashes stay as they are, so the address keeps the path's shape; the colon and the space are
  // escaped.
  EXPECT_EQ(captures::uri_of("runs/02A0:00000001/a b.json"),
            "veltrix://captures/runs/02A0%3A00000001/a%20b.json");
  // Escapes go byte by byte: "é" is two bytes in UTF-8 and gives two escapes. The marks ~ _ - .
  // are left alone.
  EXPECT_EQ(captures::uri_of("é~_-.x"), "veltrix://captures/%C3%A9~_-.x");
  struct Decode {
    const char* text;
    std::optional<std::string> decoded;
  };
  // A plus is a plus, not a space as in form data, and hex digits may be of either case. An escape
  // cut short or not hex gives nothing, and so does %FF, which decodes to a byte that no UTF-8
  // text contains.
  for (const Decode& d : std::vector<Decode>{
           {"", ""},
           {"a+b%20c", "a+b c"},
           {"%c3%A9", "é"},
           {"%", std::nullopt},
           {"ab%2", std::nullopt},
           {"%zz", std::nullopt},
           {"%FF", std::nullopt},
       })
    EXPECT_EQ(captures::percent_decode(d.text), d.decoded) << d.text;
  struct Uri {
    const char* uri;
    std::optional<fs::path> path;
  };
  // The slash before a drive letter is taken off, while a POSIX path keeps its own. A named host,
  // a broken escape and a plain path without the scheme all give nothing.
  for (const Uri& u : std::vector<Uri>{
           {"file:///home/tech/a%20b.json", fs::path("/home/tech/a b.json")},
           {"file:///C:/caps/a.json", fs::path("C:/caps/a.json")},
           {"file://host/a.json", std::nullopt},
           {"file:///a%2", std::nullopt},
           {"/a.json", std::nullopt},
       })
    EXPECT_EQ(captures::path_from_uri(u.uri), u.path) << u.uri;
  // With the C++ escapes undone, the last two read \\server\a.json and /\x: a backslash in second
  // place counts as a separator too.
  for (const char* remote : {"//server/share/a.json", "\\\\server\\a.json", "/\\x"})
    EXPECT_TRUE(captures::is_remote_or_device(remote)) << remote;
  // The first reads \/x. A backslash followed by a slash is not taken for a share, although the
  // reverse order above is.
  for (const char* local : {"\\/x", "/a/b.json", "a"})
    EXPECT_FALSE(captures::is_remote_or_device(local)) << local;
}

TEST(CaptureStore, OpensByEveryReferenceInsideTheFoldersOnly) {
  veltrix::testing::TempDir dir;
  const fs::path runs = dir.path() / "a" / "runs";
  // Both folders end in "runs" on purpose, so this one is labelled "runs-2".
  const fs::path other = dir.path() / "b" / "runs";
  put(runs / "02A0:00000001/snap shot.json", snapshot_doc(7));
  put(other / "x.json", note_doc(8));
  put(runs / "1/2/3/4/five.json", snapshot_doc(9));
  put(runs / "1/2/3/4/5/six.json", snapshot_doc(9));
  put(dir.path() / "outside.json", snapshot_doc(10));
  fs::create_symlink(runs / "02A0:00000001/snap shot.json", runs / "alias.json");
  fs::create_symlink(dir.path() / "outside.json", runs / "escape.json");
  captures::Store store({runs, other});
  const std::string name = "runs/02A0:00000001/snap shot.json";
  // Resolved through the file system, as the temporary folder itself may lie behind a link; the
  // absolute references below are built from it.
  const std::string canonical = fs::canonical(runs / "02A0:00000001/snap shot.json").string();
  struct Case {
    std::string reference;
    std::optional<std::string> name;
  };
  const fs::path cwd = fs::current_path();
  // The working folder belongs to the whole process. It is changed so that a relative path can be
  // tried, and set back after the loop, before the temporary folder is removed; the checks inside
  // the loop are EXPECTs, so a failure does not skip that.
  fs::current_path(dir.path());
  // An address may come with its characters unescaped, but a broken escape refuses it. A path with
  // ".." is refused even where it leads back inside, and a file deeper than the walk goes does not
  // open by name, so what opens agrees with what is listed.
  for (const Case& c : std::vector<Case>{
           {captures::uri_of(name), name},
           {"veltrix://captures/runs/02A0:00000001/snap shot.json", name},
           {"veltrix://captures/runs/02A0%3A00000001/snap%2", std::nullopt},
           {"file://" + canonical, name},
           {"file://host" + canonical, std::nullopt},
           {canonical, name},
           {name, name},
           {"runs-2/x.json", "runs-2/x.json"},
           {"02A0:00000001/snap shot.json", std::nullopt},  // no label
           {"a/runs/02A0:00000001/snap shot.json", name},   // relative to the working folder
           {"runs/alias.json", name},                       // a link opens its target
           {"runs/escape.json", std::nullopt},
           {"runs/1/2/3/4/five.json", "runs/1/2/3/4/five.json"},
           {"runs/1/2/3/4/5/six.json", std::nullopt},
           {"runs/../runs/02A0:00000001/snap shot.json", std::nullopt},
           {"/" + canonical, std::nullopt},  // two slashes: a share
           {(dir.path() / "outside.json").string(), std::nullopt},
           {"elsewhere/x.json", std::nullopt},
       }) {
    const auto opened = store.open(c.reference);
    // Compares the name the store gives, not the reference asked for: different references to one
    // file must all end in the same name.
    EXPECT_EQ(opened ? std::optional<std::string>(opened->name) : std::nullopt, c.name)
        << c.reference;
  }
  fs::current_path(cwd);
  EXPECT_EQ(store.capture_name(runs / "02A0:00000001/snap shot.json"), name);
  EXPECT_EQ(store.capture_name(dir.path() / "outside.json"), std::nullopt);

  // With one folder names carry no label; a label given anyway is a subfolder.
  captures::Store one({runs});
  // The same file as above, now without "runs/" before it. The name depends on how many folders
  // the store has, so a name from one store need not open in another.
  EXPECT_EQ(one.open("02A0:00000001/snap shot.json")->name, "02A0:00000001/snap shot.json");
  EXPECT_FALSE(one.open("runs/02A0:00000001/snap shot.json"));
  // Every listed capture opens by its address as itself.
  for (const auto& c : store.all()) EXPECT_EQ(store.open(captures::uri_of(c.name))->path, c.path);
}

// The seconds are fixed and only the nanoseconds vary, so two stamps can differ by the smallest
// step. It has to come after put(), which sets the time to now. A failed ASSERT here ends this
// helper, not the test that called it.
void set_mtime(const fs::path& path, long nanoseconds) {
  const timespec times[2] = {{1'700'000'000, nanoseconds}, {1'700'000'000, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(CaptureStore, StampsDecideWhenAFileIsReadAgain) {
  veltrix::testing::TempDir dir;
  const fs::path file = dir.path() / "a.json";
  captures::Store store({dir.path()});
  put(file, snapshot_doc(1));
  set_mtime(file, 100);
  const auto first = store.load(file);
  ASSERT_TRUE(first);
  // Load hands out a shared record, so an equal pointer means the kept one was given back and not
  // an equal one parsed anew.
  EXPECT_EQ(store.load(file), first);  // unchanged: not parsed again
  set_mtime(file, 101);                // one nanosecond later
  const auto touched = store.load(file);
  ASSERT_TRUE(touched);
  // `first` is still held here, so a new record cannot happen to get the old one's address.
  EXPECT_NE(touched, first);

  // A file that is no capture is remembered as none until it changes.
  std::string junk = snapshot_doc(2);
  // The two texts differ in one byte, the opening brace, so they have the same size and only the
  // modification time can tell the files apart.
  std::string valid = junk;
  junk[0] = '[';
  put(file, junk);
  set_mtime(file, 200);
  EXPECT_FALSE(store.load(file));
  put(file, valid);  // same size, same time: not read
  set_mtime(file, 200);
  // The file on disk is a good snapshot by now, yet the answer is still none: size and time match
  // what was remembered. One nanosecond more, below, and it is read.
  EXPECT_FALSE(store.load(file));
  set_mtime(file, 201);
  EXPECT_TRUE(store.load(file));

  // Listing drops deleted files from the cache as well as from the list.
  fs::remove(file);
  EXPECT_TRUE(store.all().empty());
  EXPECT_FALSE(store.load(file));
  // Links are never followed by a load.
  put(dir.path() / "t.json", snapshot_doc(3));
  fs::create_symlink(dir.path() / "t.json", dir.path() / "l.json");
  EXPECT_FALSE(store.load(dir.path() / "l.json"));
}

// Making a store and counting its files read nothing; the first listing
// reads every file (a file that is no capture too) and marks the store
// listed; the next reads only what changed since.
TEST(CaptureStore, ReadOnlyWhenFirstListed) {
  veltrix::testing::TempDir dir;
  put(dir.path() / "u/a.json", snapshot_doc(1));
  put(dir.path() / "u/b.json", snapshot_doc(2));
  put(dir.path() / "u/junk.json", "{}");
  put(dir.path() / "u/notes.txt", "not listed");
  put(dir.path() / "u/.hidden.json", snapshot_doc(3));
  std::vector<std::string> read;
  // The callback receives each path the store reads, which makes reading visible to the test. The
  // folder is given twice to show that its files are neither counted nor read twice.
  captures::Store store({dir.path(), dir.path()},
                        [&](const fs::path& path) { read.push_back(path.filename().string()); });
  // a.json, b.json and junk.json. Counting goes by name, so junk is included, while the text file
  // and the hidden one are not.
  EXPECT_EQ(store.count_files(), 3u);  // each file once, under the first folder
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(store.listed());
  // One fewer than counted: only reading junk.json shows that it is no capture.
  EXPECT_EQ(store.all().size(), 2u);
  EXPECT_EQ(read, (std::vector<std::string>{"a.json", "b.json", "junk.json"}));
  EXPECT_TRUE(store.listed());
  put(dir.path() / "u/c.json", snapshot_doc(4));
  EXPECT_EQ(store.count_files(), 4u);
  // The new file has been counted but not opened.
  EXPECT_EQ(read.size(), 3u);
  EXPECT_EQ(store.all().size(), 3u);
  EXPECT_EQ(read.back(), "c.json");
  // One read for c.json alone; junk.json was not tried again, as it is remembered to be no
  // capture.
  EXPECT_EQ(read.size(), 4u);
}

// A listing keeps a snapshot's digest and lets its record go; a tool that
// asks for it whole reads the file again, and a few records asked for last
// are kept while their files stay the same. A file that changed is read
// again, a file that is gone or no capture now gives nothing.
TEST(CaptureStore, SnapshotsKeptAsDigestsReadWholeWhenAsked) {
  veltrix::testing::TempDir dir;
  std::vector<std::string> read;
  captures::Store store({dir.path()},
                        [&](const fs::path& path) { read.push_back(path.filename().string()); });
  // Must stay well above the number of whole records the store keeps, or the loop below would not
  // push the first one out.
  const int count = 12;
  for (int i = 0; i < count; ++i)
    put(dir.path() / (std::to_string(i) + ".json"), snapshot_doc(static_cast<std::uint64_t>(i)));
  // Reads all twelve files. The order is newest first, so listed[i] is the file (11 - i).json; the
  // steps at the end rely on that.
  const auto listed = store.snapshots();
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(read.size(), static_cast<std::size_t>(count));
  for (const captures::Listed& l : listed) {
    EXPECT_FALSE(l.kept->whole) << l.name;
    EXPECT_EQ(l.kept->snapshot->uid, kUid);
  }
  // The newest first: "11.json".
  const auto first = store.whole_snapshot(listed[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->record->taken_at_unix_ms, 11u);
  EXPECT_EQ(first->capture.name, "11.json");
  EXPECT_EQ(read.back(), "11.json");
  EXPECT_EQ(store.whole_snapshot(listed[0])->record, first->record);  // kept: not read again
  // Twelve reads for the listing and one for 11.json, thirteen in all; the second request added
  // none.
  EXPECT_EQ(read.size(), static_cast<std::size_t>(count + 1));
  for (const captures::Listed& l : listed) (void)store.whole_snapshot(l);  // past the few kept
  // Thirteen before the loop, then eleven more: 11.json was still kept, the other files had to be
  // read, which makes 24.
  EXPECT_EQ(read.size(), static_cast<std::size_t>(2 * count));
  (void)store.whole_snapshot(listed[0]);
  // By now the later records have pushed 11.json out, so asking for it costs the 25th read.
  EXPECT_EQ(read.size(), static_cast<std::size_t>(2 * count + 1));
  // The listing is still answered from what was kept, no file read.
  EXPECT_EQ(store.all().size(), static_cast<std::size_t>(count));
  EXPECT_EQ(read.size(), static_cast<std::size_t>(2 * count + 1));

  // `listed` is the old listing throughout these steps. A whole read looks at the file as it is
  // now, not as it was when listed.
  set_mtime(dir.path() / "11.json", 7);  // touched: read again, a new record
  const auto touched = store.whole_snapshot(listed[0]);
  ASSERT_TRUE(touched);
  EXPECT_NE(touched->record, first->record);
  put(dir.path() / "10.json", note_doc(10));  // another kind now
  EXPECT_FALSE(store.whole_snapshot(listed[1]));
  fs::remove(dir.path() / "9.json");
  EXPECT_FALSE(store.whole_snapshot(listed[2]));
  put(dir.path() / "8.json", "[1,2");
  EXPECT_FALSE(store.whole_snapshot(listed[3]));
  // 10.json is a note now, 9.json is gone and 8.json no longer parses, which leaves nine
  // snapshots. The note is still a capture, so the full listing below has ten.
  EXPECT_EQ(store.snapshots().size(), static_cast<std::size_t>(count - 3));
  ASSERT_EQ(store.all().size(), static_cast<std::size_t>(count - 2));
  // The note's time is 10, just under the 11 of the newest snapshot, hence second place.
  EXPECT_TRUE(store.all()[1].kept->get_if<veltrix::stores::captures::RepairNote>());  // after 11.json
}

TEST(CaptureStore, SixtyFourMebibytesAtMost) {
  veltrix::testing::TempDir dir;
  const fs::path file = dir.path() / "big.json";
  {
    // Trailing spaces are allowed after a document, so padding brings it to exactly the cap while
    // it stays valid. The block frees this large string before the store reads the file.
    std::string text = snapshot_doc(1);
    text.resize(captures::kCaptureCap, ' ');
    put(file, text);
  }
  captures::Store store({dir.path()});
  EXPECT_TRUE(store.load(file));
  // One byte more (a hole at the end): refused by its size, never read.
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(captures::kCaptureCap + 1)), 0);
  EXPECT_FALSE(store.load(file));
}

// What Python's json module makes of capture texts: "ok" when a document
// re-dumped with a two-space indent (a journal line compact) is the text
// itself, then the keys in the order Python read them; for a one-key object
// whose value is an object, that value's keys after the key and a colon.
std::vector<std::string> python_reading(const std::string& text, bool lines) {
  // The process id keeps test processes that run side by side apart. Calls within one process
  // share the folder, which is removed at the end of each call.
  const fs::path dir = fs::temp_directory_path() / ("veltrix-keys-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "text", std::ios::binary) << text;
  std::ofstream(dir / "check.py") << R"(import json, sys
t = open(sys.argv[1], encoding='utf-8').read()
def keys(v):
    if len(v) == 1 and isinstance(next(iter(v.values())), dict):
        k = next(iter(v))
        return k + ':' + ','.join(v[k])
    return ','.join(v)
if sys.argv[2] == 'lines':
    assert t.endswith('\n')
    for line in t[:-1].split('\n'):
        v = json.loads(line)
        same = json.dumps(v, ensure_ascii=False, separators=(',', ':')) == line
        print(('ok|' if same else 'differs|') + keys(v))
else:
    v = json.loads(t)
    same = json.dumps(v, indent=2, ensure_ascii=False) == t
    print(('ok|' if same else 'differs|') + keys(v))
)";
  // Python's errors are joined to its output, so a text it cannot read gives lines of traceback
  // and fails the caller's comparison with the reason in view.
  const auto out = veltrix::testing::command_output(
      "/usr/bin/python3 '" + (dir / "check.py").string() + "' '" + (dir / "text").string() + "' " +
      (lines ? "lines" : "document") + " 2>&1");
  fs::remove_all(dir);
  std::vector<std::string> got;
  std::istringstream in(out.value_or("python3 did not run\n"));
  for (std::string l; std::getline(in, l);) got.push_back(l);
  return got;
}

TEST(CaptureText, KeysInTheRecordsOrderAsPythonReadsThem) {
  const veltrix::text::Locale locale;
  DiagnosticSnapshot s = snapshot_at(5);
  // An unset manufacturer leaves its key out of the text, so it is set here for the full list of
  // keys; the session below leaves it unset. The "é" in the URL shows that text outside ASCII is
  // written as it is, not escaped.
  s.manufacturer = "Acme";
  s.extras.product_url = "https://example.com/é";
  const std::string snapshot_keys =
      "taken_at_unix_ms,uid,identity,manufacturer,manufacturer_source,rollup,sensors,config,status,"
      "queued,"
      "counters,extras,self_test,parameters,parameter_list,sub_devices,non_printable_text,problems";
  // Empty `keys` means that only the "ok" is checked: the layout must match Python's, the order of
  // keys is not compared.
  const struct {
    const char* what;
    std::string doc;
    std::string keys;
  } documents[] = {
      {"snapshot", json::write_pretty(s), "ok|" + snapshot_keys},
      {"note", note_doc(3), "ok|uid,written_at_unix_ms,text"},
      {"walk", walk_doc(4), ""},
      {"load", load_doc(5), ""},
      {"template", template_doc(6), ""},
      {"PID table", pid_table_doc(), ""},
  };
  for (const auto& d : documents) {
    const auto kind = captures::parse_document(d.doc);
    ASSERT_TRUE(kind) << d.what;
    const auto text = kind->text(locale);
    ASSERT_TRUE(text) << d.what;
    const auto got = python_reading(*text, false);
    // A document gives exactly one line; more than that would be a traceback.
    ASSERT_EQ(got.size(), 1u) << d.what;
    EXPECT_TRUE(got[0].starts_with("ok|")) << d.what << ": " << got[0];
    if (!d.keys.empty()) {
      EXPECT_EQ(got[0], d.keys) << d.what;
    }
  }

  monitor::SessionSummary summary;
  summary.uid = kUid;
  summary.polls = 1;
  summary.ended_by_crash = true;
  const auto session = captures::parse_session(line(baseline_line(5)) + line(poll_line(1)) +
                                               line(monitor::Summary{summary}));
  ASSERT_TRUE(session);
  const auto text = captures::Kind{*session}.text(locale);
  ASSERT_TRUE(text);
  // This baseline has no manufacturer, so that key is cut out of the list: the first part ends
  // after "identity", the second starts at ",manufacturer_source". The comma closing the first
  // search keeps it from matching the longer key. A poll has three keys at its top level and so
  // gets no prefix.
  EXPECT_EQ(python_reading(*text, true),
            (std::vector<std::string>{
                "ok|baseline:" + snapshot_keys.substr(0, snapshot_keys.find(",manufacturer,")) +
                    snapshot_keys.substr(snapshot_keys.find(",manufacturer_source")),
                "ok|events,sample,t",
                "ok|summary:uid,started_ms,ended_ms,duration_ms,polls,silent_polls,late_polls,"
                "missed_polls,"
                "sensors,events,active_status,worst,ended_by_crash"}));
}

TEST(CaptureText, DocumentsPrettySessionsAsLines) {
  const veltrix::text::Locale locale;
  DiagnosticSnapshot s = snapshot_at(5);
  // A URL whose 512th and 513th bytes are one character: cut before it.
  s.extras.product_url = "https://example.com/" + std::string(491, 'a') + "é" + "tail";
  const captures::Kind snapshot{s};
  const auto text = snapshot.text(locale);
  ASSERT_TRUE(text);
  // The text ends at the closing brace, with no line feed after it, unlike a journal's lines.
  EXPECT_EQ(text->front(), '{');
  EXPECT_EQ(text->back(), '}');
  const auto read = json::read<DiagnosticSnapshot>(*text);
  ASSERT_TRUE(read);
  // The address up to its slash is 20 bytes and the letters are 491, so 511 fit whole. The limit
  // of 512 would fall inside the two bytes of "é", and the cut moves back one byte to keep the
  // text valid UTF-8.
  EXPECT_EQ(read->extras.product_url->size(), 511u);
  ASSERT_FALSE(read->problems.empty());
  // The reader is told of the cut: it is added as the last of the snapshot's problems.
  EXPECT_EQ(read->problems.back().id(), "problem-url-cut");
  EXPECT_EQ(*text, json::write_pretty(s.with_urls_capped(512, locale)));

  // A member the record does not know is not shown.
  std::string doc = note_doc(3);
  // Goes in right after the opening brace, before the line feed that follows it, so the document
  // stays valid JSON in the same layout.
  doc.insert(1, "\n  \"extra\": 1,");
  const auto note = captures::parse_document(doc);
  ASSERT_TRUE(note);
  // The text is written from the parsed record, not copied from the file, which is why the extra
  // member is gone.
  EXPECT_EQ(note->text(locale).value(), note_doc(3));

  // Polls first, then the last summary, each line ending in one line feed.
  const auto session =
      captures::parse_session(line(baseline_line(5)) + line(poll_line(1)) + line(summary_line(1)) +
                              line(poll_line(2)) + line(summary_line(2)));
  ASSERT_TRUE(session);
  const auto lines = captures::Kind{*session}.text(locale);
  ASSERT_TRUE(lines);
  // The first summary, which stood between the polls, is left out, so the text can have fewer
  // lines than the journal it came from.
  EXPECT_EQ(*lines, line(baseline_line(5)) + line(poll_line(1)) + line(poll_line(2)) +
                        line(summary_line(2)));
  // With no polls and no summary the text is the baseline line alone; nothing is put in place of
  // the missing summary.
  const auto alone = captures::Kind{*captures::parse_session(line(baseline_line(5)))}.text(locale);
  EXPECT_EQ(*alone, line(baseline_line(5)));
}

}  // namespace store_test
