// Opening and planning hostile archives (built by hostile_backups.py with
// Python's zipfile), what the signed library in an archive vouches for, and
// restoring: only what was shown, never over a file, never through a link.
#include "veltrix/stores/backup/restore.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>

#include "library/signing.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/stores/backup/write.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::stores::backup {
namespace restore_test {

namespace fs = std::filesystem;

// The counts are all zero although the archives built with it hold files. Planning accepts that,
// so these tests need not keep the counts in step with the entries.
const char* kManifest =
    R"({"format":1,"app_version":"0.14.0","created_unix_ms":1,"platform":"linux",)"
    R"("counts":{"captures":0,"manufacturer_pids":0,"gdtf":0}})";

// Replaces a file that is already there. The stream is a temporary that closes at the end of the
// statement, so the bytes can be read back on the next line.
void put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be read gives a marker text, so a comparison fails with a readable message.
std::string content(const fs::path& p) { return state::atomic::read_file(p).value_or("<missing>"); }

// An archive written with libzip from names and contents, in order.
void zip_file(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  // Truncating lets a test write a second archive over the first at the same path, as the test of
  // changed backups does.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  // libzip does not copy these buffers and reads them only in zip_close, so they must stay in
  // place until then. A deque does not move its elements on push_back; a vector would, and short
  // strings keep their bytes inside the object.
  std::deque<std::string> keep;
  for (const auto& [name, bytes] : entries) {
    keep.push_back(bytes);
    zip_source_t* s = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
    // Adding a name that is already in the archive fails here, so archives with one name stored
    // twice have to come from the Python script.
    ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// Runs the Python script once for the whole suite and shares its archives between the tests. When
// the script fails, made_ stays false and each test is skipped before its body runs, so a machine
// without Python shows skips and not failures.
class HostileBackups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TempDir();
    const fs::path script = fs::path(VELTRIX_SOURCE_DIR) / "libs/stores/tests/backup/hostile_backups.py";
    // The shell echoes the word only after the script has exited with success, so finding it in
    // the output is the check. A command that gave no output at all counts as a failure too.
    made_ = testing::command_output("python3 " + script.string() + " " + folder_->path().string() +
                                    " && echo made")
                .value_or("")
                .find("made") != std::string::npos;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "python3 could not write the test archives";
  }
  static fs::path archive(const char* name) { return folder_->path() / name; }

  // A pointer, so that the folder exists only from the suite's set-up to its tear-down.
  static testing::TempDir* folder_;
  static bool made_;
};
testing::TempDir* HostileBackups::folder_ = nullptr;
bool HostileBackups::made_ = false;

// Inspects one archive full of awkward names against an empty data folder, checks that each entry
// lands in the right list, then restores from the same plan and looks for files that must not
// appear.
TEST_F(HostileBackups, EveryEntryIsToldApart) {
  testing::TempDir data;
  auto plan = inspect(data.path(), archive("hostile.zip"));
  ASSERT_TRUE(plan) << plan.error().message();
  std::map<std::string, Reason> refused;
  // The emplace must succeed each time: a path stored several times in the archive still gets only
  // one line among the refused.
  for (const Skipped& s : plan->refused) EXPECT_TRUE(refused.emplace(s.path, s.reason).second) << s.path;
  // Names that one file system could take for the same file are all refused, not just the later
  // ones: A.json with a.json, and the composed with the decomposed é. Reasons depend on exact
  // case, so "credentials/x" is refused as credentials but "Credentials/y" as merely unknown.
  // Paths are listed in their escaped form, as the soft hyphen shows.
  const std::map<std::string, Reason> want = {
      {"../x", Reason::UnsafePath},
      {"/abs.json", Reason::UnsafePath},
      {"captures//a.json", Reason::UnsafePath},
      {"captures/u /a.json", Reason::UnsafePath},
      {"captures/CON/a.json", Reason::UnsafePath},
      {"captures/u/a:b.json", Reason::UnsafePath},
      {"captures/u/a\\b.json", Reason::UnsafePath},
      {"captures/u/soft\\u00adhyphen.json", Reason::UnsafePath},
      {"credentials/x", Reason::Credentials},
      {"Credentials/y", Reason::Unknown},
      {"gdtf/b.GDTF", Reason::Unknown},
      {"gdtf/sub/a.gdtf", Reason::Unknown},
      {"captures/simulator/a.json", Reason::Unknown},
      {"captures/u/link.json", Reason::Link},
      {"captures/u/A.json", Reason::Duplicate},
      {"captures/u/a.json", Reason::Duplicate},
      {"captures/u/\u00e9.json", Reason::Duplicate},
      {"captures/u/e\u0301.json", Reason::Duplicate},
      {"captures/u/\u00e9t\u00e9.json", Reason::Duplicate},  // CP437 and UTF-8: one line
      {"captures/u/big.json", Reason::TooLarge},
      {"captures/u/dup.json", Reason::Duplicate},  // stored twice: neither is known to be the file
      {"captures/u2", Reason::Unknown},
  };
  EXPECT_EQ(refused, want);
  EXPECT_EQ(plan->refused.front().path, "../x");  // archive order
  // captures/u2/a.json is added although a plain entry named captures/u2 was refused: one bad
  // entry does not spoil the folder of the same name.
  EXPECT_EQ(plan->added, (std::vector<std::string>{"captures/simulator/u/a.json", "captures/u2/a.json",
                                                   "gdtf/a.gdtf", "gdtf/big.gdtf"}));
  // The sum covers the added entries only. One of 16 MiB and a byte would be too large for a
  // capture document, but it fits under the larger cap for gdtf files.
  EXPECT_EQ(plan->bytes, 2 + 2 + 4 + 16 * kMiB + 1);
  // Templates and PID tables that no signature covers are neither refused nor added. They are kept
  // apart, with their own byte count, until the caller of restore() asks for them.
  EXPECT_EQ(plan->unsigned_names,
            (std::vector<std::string>{"captures/templates/x.json", "manufacturer-pids/acme.json"}));
  EXPECT_EQ(plan->unsigned_bytes, 4u);
  EXPECT_TRUE(plan->already_here.empty());
  EXPECT_TRUE(plan->conflicts.empty());
  const std::string text = json::write(*plan);
  EXPECT_TRUE(text.starts_with(R"({"manifest":{"format":1,)")) << text;
  // The list is written out even when it is empty, as it is in a plan that has not been carried
  // out.
  EXPECT_NE(text.find(R"("failed":[])"), std::string::npos);

  // Neither of two entries of one stored name is restored.
  auto done = restore(data.path(), archive("hostile.zip"), *plan, false);
  ASSERT_TRUE(done) << done.error().message();
  // The "x" below is where "../x" would land if its dots were just stripped. The template stays
  // out because the last argument of restore() was false.
  EXPECT_FALSE(fs::exists(data.path() / "captures/u/dup.json"));
  EXPECT_FALSE(fs::exists(data.path() / "x"));
  EXPECT_FALSE(fs::exists(data.path() / "captures/templates/x.json"));
}

// Each archive is refused with a message that tells its fault. Only the start is compared, since
// what follows can be libzip's or the system's own wording.
TEST_F(HostileBackups, ArchivesThatAreNotBackups) {
  testing::TempDir data;
  struct Case {
    const char* archive;
    const char* says;  // the start of the error
  };
  for (const Case& c : std::vector<Case>{
           {"newer.zip", "written by a newer Veltrix (backup format 4294967295, this reads 1)"},
           {"newer-array.zip", "written by a newer Veltrix (backup format 2, this reads 1)"},
           {"no-counts.zip", "not a Veltrix backup: backup.json: missing field `counts`"},
           {"twice.zip", "not a Veltrix backup: backup.json: duplicate field `platform`"},
           {"no-manifest.zip", "not a Veltrix backup: no backup.json in it"},
           {"big-manifest.zip", "not a Veltrix backup: backup.json is over 1 MiB"},
           {"not-a-zip.zip", "not a readable zip: "},
           {"missing.zip", "No such file or directory"},
       }) {
    const auto plan = inspect(data.path(), archive(c.archive));
    ASSERT_FALSE(plan) << c.archive;
    EXPECT_TRUE(plan.error().message().starts_with(c.says)) << c.archive << ": " << plan.error().message();
    // A manifest that does not read says why, without a place in the text.
    if (std::string_view(c.says).starts_with("not a Veltrix backup: backup.json: ")) {
      EXPECT_EQ(plan.error().message(), c.says);
    }
  }
  // A skipped reason this build does not know is a newer bench's, not a fault.
  EXPECT_TRUE(inspect(data.path(), archive("bad-reason.zip")));
  // Inspection only reads: the data folder is still empty, even after the one archive that was
  // accepted.
  EXPECT_TRUE(fs::is_empty(data.path()));
}

// Tests both sides of the limit on entries: 200000 still opens and 200001 does not. The refusal
// comes from open() itself, before anything is planned. The script is run again here, in a folder
// of its own, with an argument that makes it write these archives.
TEST_F(HostileBackups, TwoHundredThousandNames) {
  const fs::path many = folder_->path() / "many";
  fs::create_directories(many);
  const fs::path script = fs::path(VELTRIX_SOURCE_DIR) / "libs/stores/tests/backup/hostile_backups.py";
  ASSERT_TRUE(testing::command_output("python3 " + script.string() + " " + many.string() + " many"));
  EXPECT_TRUE(open(many / "many-200000.zip"));
  const auto refused = open(many / "many-200001.zip");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "it holds 200001 files, more than a backup ever holds (200000)");
}

// The entry declares 10 bytes but holds more. Inspection still lists it as added, so the excess is
// caught only when restore() inflates it. The restore as a whole succeeds and reports that one
// file as failed.
TEST_F(HostileBackups, AnEntryLongerThanItDeclaresIsStopped) {
  testing::TempDir data;
  auto plan = inspect(data.path(), archive("bomb.zip"));
  ASSERT_TRUE(plan) << plan.error().message();
  EXPECT_EQ(plan->added, std::vector<std::string>{"captures/u/bomb.json"});
  auto done = restore(data.path(), archive("bomb.zip"), *plan, false);
  ASSERT_TRUE(done) << done.error().message();
  ASSERT_EQ(done->failed.size(), 1u);
  EXPECT_EQ(done->failed[0].path, "captures/u/bomb.json");
  EXPECT_EQ(done->failed[0].error, "captures/u/bomb.json inflates past the 10 bytes it declares");
  EXPECT_TRUE(done->added.empty());
  // is_empty throws when the folder does not exist, so this also shows that the folder was made
  // before the entry failed.
  EXPECT_TRUE(fs::is_empty(data.path() / "captures/u"));  // no file, no part file
}

// A signed PID library inside an archive, signed with a key of the test's own.
struct SignedLibrary {
  // The seed decides the key pair: a signer made from 7 again has the matching key, one made from
  // 8 does not.
  library_test::Signer signer{7};
  std::string version = "20261102.2";
  std::string table = R"({"manufacturer":"Acme"})";
  // Must be declared after table, from which it is initialised. Changing table later leaves this
  // copy alone, so the manifest goes on listing the digest of the old bytes: that is how a test
  // gets a mismatch under a valid signature.
  std::string listed_table = table;  // the bytes the manifest's digest is of

  std::vector<std::pair<std::string, std::string>> entries() const {
    // The signature is made over this very string, which is also what gets packed. Building the
    // two separately could make them differ by a byte and fail the check.
    const std::string manifest = R"({"version":")" + version + R"(","files":{"acme.json":")" +
                                 knowledge::library::sha256(listed_table) + R"("}})";
    return {{"backup.json", kManifest},
            {"manufacturer-pids/manifest.json", manifest},
            {"manufacturer-pids/manifest.json.sig", signer.sign(manifest)},
            {"manufacturer-pids/acme.json", table}};
  }
};

// Each case changes one thing about a good library: its version, the key it is checked against, or
// the bytes of its table. Version 20261102.2 is accepted and 20261102.1 is not, so the oldest
// version allowed lies just between them.
TEST(BackupVouching, TheSignedLibraryVouchesForItsTables) {
  testing::TempDir dir;
  struct Case {
    const char* label;
    std::string version;
    bool altered;
    std::uint8_t key_seed;
    bool vouched;
  };
  for (const Case& c : std::vector<Case>{{"good", "20261102.2", false, 7, true},
                                         {"newer", "20261201.1", false, 7, true},
                                         {"a wrong key", "20261102.2", false, 8, false},
                                         {"too old", "20261102.1", false, 7, false},
                                         {"a digest mismatch", "20261102.2", true, 7, false}}) {
    SCOPED_TRACE(c.label);
    SignedLibrary lib;
    lib.version = c.version;
    if (c.altered) lib.table = R"({"manufacturer":"Evil"})";
    const fs::path path = dir.path() / (std::string(c.label) + ".zip");
    zip_file(path, lib.entries());
    const std::vector<std::string> keys = {library_test::Signer(c.key_seed).key()};
    // Calls plan() directly because it takes the keys to check against, which lets the test put
    // its own key in their place. The data folder does not exist yet, so nothing can be already
    // here or in conflict.
    auto planning = plan(open(path).value(), dir.path() / "data", keys);
    ASSERT_TRUE(planning) << planning.error().message();
    const auto& p = planning->plan;
    const std::vector<std::string> library = {"manufacturer-pids/acme.json", "manufacturer-pids/manifest.json",
                                              "manufacturer-pids/manifest.json.sig"};
    if (c.vouched) {
      EXPECT_EQ(p.added, library);
      // The added names are sorted, so the first planned entry is the table, and its digest is
      // that of the bytes in the archive.
      EXPECT_EQ(planning->planned[0].sha256, knowledge::library::sha256(lib.table));
    } else if (c.altered) {
      // The library still vouches for itself, not for the altered table.
      EXPECT_EQ(p.added, (std::vector<std::string>(library.begin() + 1, library.end())));
      EXPECT_EQ(p.unsigned_names, std::vector<std::string>{"manufacturer-pids/acme.json"});
    } else {
      // Without an accepted signature all three files, the manifest included, fall back to
      // unsigned. They are not refused.
      EXPECT_TRUE(p.added.empty());
      EXPECT_EQ(p.unsigned_names, library);
    }
  }
}

// Writes a backup, inspects it, changes the data folder behind the plan's back and then restores.
// What counts is the state met at restore time: files planned as added turn up as already here or
// as conflicts, and the bytes on disk are left alone.
TEST(BackupRestore, WritesWhatWasShownAndNeverReplaces) {
  testing::TempDir bench, elsewhere;
  const fs::path source = bench.path() / "source", data = bench.path() / "data";
  put(source / "captures/u1/a.json", "{\"a\":1}");
  put(source / "captures/u1/b.json", "{\"b\":2}");
  put(source / "captures/u2/c.json", "{\"c\":3}");
  put(source / "captures/templates/t.json", "{}");
  put(source / "gdtf/Spot.gdtf", "gdtf bytes");
  const auto written = write(source, bench.path() / "archives", std::nullopt, 1'700'000'000'000);
  ASSERT_TRUE(written) << written.error().message();
  const fs::path archive = written->path;

  const auto shown = inspect(data, archive);
  ASSERT_TRUE(shown) << shown.error().message();
  EXPECT_EQ(shown->added, (std::vector<std::string>{"captures/u1/a.json", "captures/u1/b.json",
                                                    "captures/u2/c.json", "gdtf/Spot.gdtf"}));
  EXPECT_EQ(shown->unsigned_names, std::vector<std::string>{"captures/templates/t.json"});

  // Between inspection and restore: one file appears with the archive's
  // bytes, one with other bytes, and a unit folder becomes a link.
  put(data / "captures/u1/a.json", "{\"a\":1}");
  put(data / "captures/u1/b.json", "mine");
  fs::create_directories(data / "captures");
  fs::create_directory_symlink(elsewhere.path(), data / "captures/u2");

  auto done = restore(data, archive, *shown, false);
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_EQ(done->added, std::vector<std::string>{"gdtf/Spot.gdtf"});
  // Counts only what was written: the 10 bytes of "gdtf bytes". The file that was already here
  // adds nothing.
  EXPECT_EQ(done->bytes, 10u);
  EXPECT_EQ(done->unsigned_names, std::vector<std::string>{"captures/templates/t.json"});
  EXPECT_EQ(done->already_here, std::vector<std::string>{"captures/u1/a.json"});
  EXPECT_EQ(done->conflicts, std::vector<std::string>{"captures/u1/b.json"});
  EXPECT_TRUE(done->failed.empty());
  EXPECT_EQ(content(data / "captures/u1/b.json"), "mine");
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));  // nothing written through the link
  EXPECT_EQ(content(data / "gdtf/Spot.gdtf"), "gdtf bytes");

  // With unsigned entries too; the next inspection finds everything here.
  fs::remove(data / "captures/u2");
  // Removing the link took away the link itself and not the folder it pointed to, so u2 can now be
  // made as a real folder.
  const auto again = inspect(data, archive);
  ASSERT_TRUE(again);
  auto rest = restore(data, archive, *again, true);
  ASSERT_TRUE(rest) << rest.error().message();
  // The new inspection still finds c.json missing, and the last argument now lets the template in.
  // Both are written in one go.
  EXPECT_EQ(rest->added, (std::vector<std::string>{"captures/templates/t.json", "captures/u2/c.json"}));
  EXPECT_TRUE(rest->unsigned_names.empty());
  EXPECT_EQ(rest->unsigned_bytes, 0u);
  const auto after = inspect(data, archive).value();
  EXPECT_TRUE(after.added.empty());
  // b.json is not in this list: it still holds "mine", so it remains a conflict however often the
  // backup is restored.
  EXPECT_EQ(after.already_here, (std::vector<std::string>{"captures/templates/t.json", "captures/u1/a.json",
                                                          "captures/u2/c.json", "gdtf/Spot.gdtf"}));
  EXPECT_EQ(content(data / "captures/u2/c.json"), "{\"c\":3}");
}

// A restore stopped part-way (the program quitting, a let-go): wherever the
// stop meets it (before each file, before each block of one), it stops at
// once, leaves no part file, keeps every file it placed whole, and the same
// backup inspected and restored again adds exactly what is missing.
TEST(BackupRestore, AStoppedRestoreKeepsWhatItWroteAndAgainAddsTheRest) {
  testing::TempDir bench;
  const fs::path source = bench.path() / "source";
  // Two files are far larger than the others, so that a stop can also fall between the blocks of
  // one file.
  const std::map<std::string, std::string> files = {
      {"captures/u1/a.json", "{\"a\":1}"},
      {"captures/u1/b.jsonl", std::string(100 * 1024, 'x')},
      {"captures/u2/c.json", "{\"c\":3}"},
      {"gdtf/Spot.gdtf", std::string(40 * 1024, 'y')},
  };
  for (const auto& [name, bytes] : files) put(source / name, bytes);
  const auto written = write(source, bench.path() / "archives", std::nullopt, 1'700'000'000'000);
  ASSERT_TRUE(written) << written.error().message();
  const fs::path archive = written->path;
  // Lists regular files only, so empty folders left by a stopped restore do not count, while a
  // part file would. Sorted, so that it can be compared directly with the plan's lists.
  const auto on_disk = [&](const fs::path& data) {
    std::vector<std::string> names;
    if (!fs::exists(data)) return names;
    for (const auto& e : fs::recursive_directory_iterator(data))
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), data).generic_string());
    std::sort(names.begin(), names.end());
    return names;
  };

  // How often a whole restore asks: before every file and every block.
  std::size_t asked = 0;
  {
    testing::TempDir whole;
    const auto shown = inspect(whole.path(), archive).value();
    // The comma makes the callback count the question and then answer false, so this restore runs
    // to its end.
    ASSERT_TRUE(restore(whole.path(), archive, shown, true, library_keys(), [&] { return ++asked, false; }));
    // With four files this asks for more than eight questions. Asking just once or twice per file
    // would not pass, so the checks between blocks are known to be there.
    ASSERT_GT(asked, 2 * files.size());
  }
  // One pass for each question counted above, each in a fresh data folder. At 1 the stop comes
  // before anything is written; at the last value it comes as late as it can.
  for (std::size_t at = 1; at <= asked; ++at) {
    SCOPED_TRACE(at);
    testing::TempDir bench_data;
    const fs::path data = bench_data.path();
    const auto shown = inspect(data, archive).value();
    std::size_t n = 0;
    auto stopped = restore(data, archive, shown, true, library_keys(), [&] { return ++n >= at; });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().kind(), BackupError::Kind::RestoreStopped);
    // The callback goes on answering true, so a further question after the first yes would push n
    // past the stopping point.
    EXPECT_EQ(n, at) << "it stops at once";
    const std::vector<std::string> kept = on_disk(data);
    // Even the latest possible stop must leave out at least one file. Otherwise the restore would
    // have been complete and should have succeeded.
    EXPECT_LT(kept.size(), files.size());
    // The number in the message must agree with the files really on disk, counted here
    // independently.
    EXPECT_EQ(stopped.error().message(), "the restore was stopped before it was complete: " +
                                             std::to_string(kept.size()) + " of 4 files were written; restore "
                                             "from the backup again to add the rest");
    for (const std::string& name : kept) {
      ASSERT_TRUE(files.contains(name)) << name << " is no part file left behind";
      EXPECT_EQ(content(data / name), files.at(name)) << name << " is whole";
    }

    const auto again = inspect(data, archive).value();
    // Files placed before the stop are recognised by the next inspection, so they are neither
    // written again nor taken for conflicts.
    EXPECT_EQ(again.already_here, kept);
    auto rest = restore(data, archive, again, true);
    ASSERT_TRUE(rest) << rest.error().message();
    // After a stop that left one file, the second run adds three; together they always make up the
    // four.
    EXPECT_EQ(rest->added.size(), files.size() - kept.size());
    for (const auto& [name, bytes] : files) EXPECT_EQ(content(data / name), bytes) << name;
    EXPECT_EQ(on_disk(data).size(), files.size());
  }
}

// A plan holds only for the archive and the data folder it was made from. First the archive
// changes and then the folder, and both times restore() must refuse with the same message.
TEST(BackupRestore, RefusesWhatChangedSinceTheInspection) {
  testing::TempDir bench;
  const fs::path data = bench.path() / "data", archive = bench.path() / "a.zip";
  zip_file(archive, {{"backup.json", kManifest}, {"captures/u/a.json", "{}"}});
  const auto shown = inspect(data, archive).value();

  // The archive rewritten with another manifest.
  std::string other = kManifest;
  // The 19 characters replaced are the quoted name, the colon and the digit. The new text is just
  // as long, so the manifest keeps its size and only its content gives the change away.
  other.replace(other.find("\"created_unix_ms\":1"), 19, "\"created_unix_ms\":2");
  zip_file(archive, {{"backup.json", other}, {"captures/u/a.json", "{}"}});
  const std::string changed = "the backup has changed since it was read; open it again to see what it holds now";
  EXPECT_EQ(restore(data, archive, shown, false).error().message(), changed);

  // A file that was here at inspection and is gone now would be written unshown.
  zip_file(archive, {{"backup.json", kManifest}, {"captures/u/a.json", "{}"}});
  // The archive has its first manifest back, so from here on only the data folder differs between
  // inspection and restore.
  put(data / "captures/u/a.json", "{}");
  const auto here = inspect(data, archive).value();
  EXPECT_EQ(here.already_here, std::vector<std::string>{"captures/u/a.json"});
  fs::remove(data / "captures/u/a.json");
  EXPECT_EQ(restore(data, archive, here, false).error().message(), changed);
  // The refusal comes before any writing, so the file is still missing.
  EXPECT_FALSE(fs::exists(data / "captures/u/a.json"));
}

}  // namespace restore_test
}  // namespace veltrix::stores::backup
