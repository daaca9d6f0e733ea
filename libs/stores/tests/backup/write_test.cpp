/*
 * Writes whole archives from small data folders and reads them back by other means: Python's
 * zipfile, zipinfo, libzip and the JSON schema. A write walks the data folder, puts the manifest
 * first and the stored files after it, gives the archive a free name and then records it in the
 * ledger inside the data folder. The tests also make writes fail or stop, and check that neither a
 * file nor a ledger entry is left. The last ones take the manifest and the ledger on their own,
 * mostly on how they are read.
 */
#include "veltrix/stores/backup/write.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veltrix/state/atomic/file.hpp"
#include "veltrix/stores/backup/capped.hpp"
#include "veltrix/stores/backup/ledger.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::stores::backup {
namespace write_test {
namespace fs = std::filesystem;

constexpr std::uint64_t kNow = 1'704'164'645'000;  // 2024-01-02T03:04:05Z
const std::string kStamp = "20240102T030405Z";

// Creates the parent folders as needed and replaces a file that is already there.
void put(const fs::path& path, const std::string& content = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// What Python's zipfile reads from an archive: one object per entry.
nlohmann::json read_zip(const fs::path& archive) {
  // testzip() gives null when every entry's checksum holds. Names, method, date and attributes
  // come from the archive's directory, the text from unpacking the entry.
  const std::string script =
      "import json,sys,zipfile\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "print(json.dumps({'bad':z.testzip(),'entries':[{'name':i.filename,'method':i.compress_type,"
      "'date':list(i.date_time),'attr':i.external_attr,'extra':len(i.extra),"
      "'text':z.read(i).decode('utf-8','replace')} for i in z.infolist()]}))\n";
  // The single quotes around the path and the quoted PY keep the shell from changing either.
  const auto out = testing::command_output("python3 - '" + archive.string() + "' 2>&1 <<'PY'\n" + script + "PY\n");
  if (!out) return {};
  // Parses without throwing, so output that is not JSON, such as a Python error, fails the check
  // below and is printed.
  auto parsed = nlohmann::json::parse(*out, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << *out;
  return parsed;
}

std::vector<std::string> names_of(const nlohmann::json& zip) {
  std::vector<std::string> names;
  for (const auto& e : zip["entries"]) names.push_back(e["name"]);
  return names;
}

class BackupWrite : public ::testing::Test {
 protected:
  testing::TempDir dir;
  fs::path data = dir.path() / "data";
  fs::path out = dir.path() / "out";
};

TEST_F(BackupWrite, WalksTheDataFolderIntoAnArchive) {
  // Stored.
  put(data / "captures/U1/snap.json", "{\"a\":1}");
  // The name credentials matters only at the top of the data folder; inside a capture it is an
  // ordinary file.
  put(data / "captures/U1/credentials", "a capture like any other");
  put(data / "captures/simulator/U2/t.json");
  put(data / "captures/templates/t.json");
  put(data / "manufacturer-pids/table.json");
  put(data / "manufacturer-pids/profiles/m.json");
  put(data / "manufacturer-pids/models/x.json");
  put(data / "gdtf/A.gdtf");
  // Passed over without a record.
  for (const char* name : {".hidden", "logs/app.log", "running/t.json", "gdtf-share/c.json", "mcp-server.json",
                           "old.part", "captures/U1/.tmp", "captures/U1/x.part"}) {
    put(data / name);
  }
  // Left out, with the reason.
  put(data / "credentials/store");
  put(data / "notes.txt");
  put(data / "veltrix-backup-20240101T000000Z.zip");
  put(data / "backups/keep.txt");
  // U+202E reverses the direction of the text after it. The manifest must show it as a visible
  // escape, not as the character itself.
  put(data / "captures/a/b/c/d\u202E.json");
  put(data / "gdtf/readme.txt");
  put(data / "gdtf/sub/B.gdtf");
  put(data / "manufacturer-pids/other/deep.json");
  // One link to a folder and one to a file: both are recorded as links and neither is followed.
  fs::create_directory_symlink(data / "captures", data / "models-link");
  fs::create_symlink(data / "notes.txt", data / "captures/U1/link");
  // Past what a restore accepts for a one-document capture.
  put(data / "captures/U1/big.json");
  // 16 * 1024 * 1024 + 1 bytes, one more than 16 MiB; resize_file extends the file without the
  // test having to write the content.
  fs::resize_file(data / "captures/U1/big.json", 16777217);

  const nlohmann::json settings = {{"theme", "dark"}, {"allowRemoteAssistants", true}};
  // The destination lies inside the data folder, so the walk comes across it and must leave it out
  // as a backup.
  auto written = write(data, data / "backups", settings, kNow);
  ASSERT_TRUE(written) << written.error().message();
  EXPECT_EQ(written->path, (data / "backups" / ("veltrix-backup-" + kStamp + ".zip")).string());

  const Manifest& m = written->manifest;
  EXPECT_EQ(m.format, 1u);
  EXPECT_EQ(m.app_version, "0.14.0");
  EXPECT_EQ(m.created_unix_ms, kNow);
  EXPECT_EQ(m.platform, "linux");
  // Four captures, three files under manufacturer-pids and one under gdtf; the manifest's own
  // entry is not counted.
  EXPECT_EQ(m.counts, (Counts{4, 3, 1}));
  // allowRemoteAssistants was passed in but is not carried into the manifest.
  EXPECT_EQ(m.settings, (nlohmann::json{{"theme", "dark"}}));
  // Compared in order: sorted by bytes, so U1 comes before a. A folder such as credentials or
  // gdtf/sub is one record for all it holds, while manufacturer-pids/other is entered and its file
  // is named. The doubled backslash stands for one, so the path holds the six characters of the
  // escape.
  const std::vector<Skipped> skipped = {
      {"backups", Reason::Backup},
      {"captures/U1/big.json", Reason::TooLarge},
      {"captures/U1/link", Reason::Link},
      {"captures/a/b/c/d\\u202e.json", Reason::Unknown},
      {"credentials", Reason::Credentials},
      {"gdtf/readme.txt", Reason::Unknown},
      {"gdtf/sub", Reason::Unknown},
      {"manufacturer-pids/other/deep.json", Reason::Unknown},
      {"models-link", Reason::Link},
      {"notes.txt", Reason::Unknown},
      {"veltrix-backup-20240101T000000Z.zip", Reason::Backup},
  };
  EXPECT_EQ(m.skipped, skipped);

  const auto zip = read_zip(written->path);
  ASSERT_TRUE(zip.contains("entries")) << zip.dump();
  EXPECT_TRUE(zip["bad"].is_null());
  // The manifest comes first so that a reader finds it at index 0; the files follow in byte order.
  EXPECT_EQ(names_of(zip), (std::vector<std::string>{
                               "backup.json", "captures/U1/credentials", "captures/U1/snap.json",
                               "captures/simulator/U2/t.json", "captures/templates/t.json", "gdtf/A.gdtf",
                               "manufacturer-pids/models/x.json", "manufacturer-pids/profiles/m.json",
                               "manufacturer-pids/table.json"}));
  // Method 8 is deflate, and 1980-01-01 is the earliest date a zip entry can hold. With no
  // attributes and no extra fields, nothing of the source files' times or permissions gets into
  // the archive.
  for (const auto& e : zip["entries"]) {
    EXPECT_EQ(e["method"], 8) << e["name"];
    EXPECT_EQ(e["date"], (nlohmann::json{1980, 1, 1, 0, 0, 0})) << e["name"];
    EXPECT_EQ(e["attr"], 0) << e["name"];
    EXPECT_EQ(e["extra"], 0) << e["name"];
  }
  // The manifest entry is the pretty form, without a final line feed.
  EXPECT_EQ(zip["entries"][0]["text"], json::write_pretty(m));
  EXPECT_NE(std::string(zip["entries"][0]["text"]).back(), '\n');
  // Index 2, because captures/U1/credentials sorts before snap.json.
  EXPECT_EQ(zip["entries"][2]["text"], "{\"a\":1}");

  // Recorded in the ledger by its canonical path; no part file stays.
  EXPECT_EQ(Ledger::read(data).written, std::vector<std::string>{fs::canonical(written->path).string()});
  EXPECT_FALSE(fs::exists(written->path + ".part"));
  // Mode 0600: only the owner can read or write the archive.
  EXPECT_EQ(fs::status(written->path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // zipinfo agrees on the layout.
  const auto info = testing::command_output("zipinfo -v '" + written->path + "' 2>&1");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->find("Zip64"), std::string::npos) << *info;
  EXPECT_EQ(info->find("zip64"), std::string::npos) << *info;
  EXPECT_NE(info->find("1980 Jan 1 00:00:00"), std::string::npos) << *info;
  // The spaces are part of the line zipinfo prints; with other spacing the search would find
  // nothing and the check would pass for any method.
  EXPECT_EQ(info->find("compression method:                             stored"), std::string::npos);
}

TEST_F(BackupWrite, MissingDataFolderGivesTheManifestAlone) {
  // The fixture creates neither folder, so this write starts without a data folder and without an
  // output folder.
  auto written = write(data, out, std::nullopt, kNow);
  ASSERT_TRUE(written) << written.error().message();
  EXPECT_EQ(written->manifest.counts, Counts{});
  EXPECT_TRUE(written->manifest.skipped.empty());
  EXPECT_FALSE(written->manifest.settings);
  const auto zip = read_zip(written->path);
  EXPECT_EQ(names_of(zip), std::vector<std::string>{"backup.json"});
  const auto manifest = nlohmann::json::parse(std::string(zip["entries"][0]["text"]));
  // Absent settings leave out the key, while an empty skipped list is still written as an empty
  // array.
  EXPECT_FALSE(manifest.contains("settings"));
  EXPECT_EQ(manifest["skipped"], nlohmann::json::array());
}

TEST_F(BackupWrite, NeverReplacesAnArchive) {
  const std::string first = "veltrix-backup-" + kStamp + ".zip";
  auto a = write(data, out, nlohmann::json::object(), kNow);
  // Half a second later falls into the same second and gives the same stamp, so the name needs the
  // suffix -2.
  auto b = write(data, out, nlohmann::json::object(), kNow + 500);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(fs::path(a->path).filename(), first);
  EXPECT_EQ(fs::path(b->path).filename(), "veltrix-backup-" + kStamp + "-2.zip");
  // Empty settings stay an empty object, unlike settings that were not given.
  EXPECT_EQ(a->manifest.settings, nlohmann::json::object());
  // A part file left by a crash keeps its name taken, and stays.
  put(out / ("veltrix-backup-" + kStamp + "-3.zip.part"), "stale");
  // The plain name and -2 are taken by archives and -3 by the part file, so the next free one is
  // -4.
  auto c = write(data, out, std::nullopt, kNow);
  ASSERT_TRUE(c);
  EXPECT_EQ(fs::path(c->path).filename(), "veltrix-backup-" + kStamp + "-4.zip");
  EXPECT_TRUE(fs::exists(out / ("veltrix-backup-" + kStamp + "-3.zip.part")));
  EXPECT_EQ(Ledger::read(data).written.size(), 3u);
}

TEST_F(BackupWrite, ArchivesBesideTheDataAreLeftOutByName) {
  put(data / "captures/U1/snap.json");
  auto a = write(data, data, std::nullopt, kNow);
  ASSERT_TRUE(a);
  // The archive being written lies in the folder being walked, and it must not list itself.
  EXPECT_TRUE(a->manifest.skipped.empty());
  // One second later gives a new stamp, so no suffix comes in. The ledger lies in the data folder
  // by now, but the expected list shows that it is passed over without a record.
  auto b = write(data, data, std::nullopt, kNow + 1000);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->manifest.skipped, (std::vector<Skipped>{{"veltrix-backup-" + kStamp + ".zip", Reason::Backup}}));
}

TEST_F(BackupWrite, TwoSourcesOfOneNameFailWithoutLeavingAnything) {
  // Both names read as "captures/U1/\uFFFD.json".
  put(data / "captures/U1/\xFF.json");
  // Neither byte can occur in UTF-8, so each becomes U+FFFD. Two different files then claim one
  // entry name, and the write fails instead of dropping one of them.
  put(data / "captures/U1/\xFE.json");
  auto written = write(data, out, std::nullopt, kNow);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().kind(), BackupError::Kind::Zip);
  // The output folder itself may stay, but without an archive or a part file.
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_TRUE(Ledger::read(data).written.empty());
}

TEST_F(BackupWrite, AStoppedWriteLeavesNothingBehind) {
  put(data / "captures/U1/a.json", "{}");
  // Large enough to be read in several blocks, so that a stop can fall within a file.
  put(data / "captures/U1/b.jsonl", std::string(100 * 1024, 'x'));
  put(data / "gdtf/A.gdtf", std::string(40 * 1024, 'y'));
  // How often a whole write asks; then stopped at its first question, one
  // in the middle of a file and its last, after the archive is complete.
  std::size_t asked = 0;
  const fs::path whole = dir.path() / "whole";
  // Counts the questions and answers false each time, which means go on.
  ASSERT_TRUE(write(data, whole, std::nullopt, kNow, [&] { return ++asked, false; }));
  ASSERT_GT(asked, 20u) << "asked before every file and block";
  // The last value works only if a repeated write asks at least as often as the first. The ledger
  // that the whole write left in the data folder must therefore not add to or take from the walk.
  for (const std::size_t at : {std::size_t{1}, asked / 2, asked}) {
    SCOPED_TRACE(at);
    std::size_t n = 0;
    // Answers true from question number at onwards. That n ends equal to at shows that no further
    // question follows the first true.
    auto written = write(data, out, std::nullopt, kNow, [&] { return ++n >= at; });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind(), BackupError::Kind::Stopped);
    EXPECT_EQ(written.error().message(), "the backup was stopped before it was complete; no archive was written");
    EXPECT_EQ(n, at) << "it stops at once";
    EXPECT_TRUE(fs::is_empty(out)) << "no archive and no part file";
  }
  EXPECT_EQ(Ledger::read(data).written.size(), 1u) << "only the whole write is recorded";
}

TEST_F(BackupWrite, SmallDocumentsReadBackUnderTheirCap) {
  put(data / "captures/U1/a.jsonl", "line\n");
  // One byte over the cap, while a.jsonl is far below it.
  put(data / "captures/U1/b.jsonl", std::string(kManifestMaxBytes + 1, 'x'));
  auto written = write(data, out, std::nullopt, kNow);
  ASSERT_TRUE(written) << written.error().message();
  int error = 0;
  zip_t* archive = zip_open(written->path.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  const auto manifest = capped(archive, 0);
  // Two layers: the outer one is empty when the entry cannot be read, the inner one when it is
  // larger than its cap.
  ASSERT_TRUE(manifest && *manifest);
  EXPECT_EQ(**manifest, json::write_pretty(written->manifest));
  const auto small = capped(archive, 1);
  ASSERT_TRUE(small && *small);
  EXPECT_EQ(**small, "line\n");
  const auto big = capped(archive, 2);
  // The oversized entry is no error: the outer layer holds a value and the inner one is empty.
  ASSERT_TRUE(big);
  EXPECT_FALSE(*big);
  // Index 3 is past the end, since the archive holds the manifest and two files; here the outer
  // layer itself is empty.
  EXPECT_FALSE(capped(archive, 3));
  zip_close(archive);
}

TEST(BackupManifest, SkippedPathsReadBackEscaped) {
  // The JSON parser turns the escape into the real character, and reading the record turns it back
  // into visible text. A path read from a manifest thus equals the one the writer recorded.
  const auto skipped = json::read<Skipped>(R"({"path":"a\u202eb","reason":"link"})");
  ASSERT_TRUE(skipped) << skipped.error().message();
  EXPECT_EQ(skipped->path, "a\\u202eb");
  EXPECT_FALSE(json::read<Skipped>(R"({"path":7,"reason":"link"})"));
}

TEST(BackupLedger, ReadsForgivinglyAndRecordsOnce) {
  testing::TempDir dir;
  const fs::path ledger = dir.path() / kLedgerName;
  // Unknown keys and the array form are accepted. Broken JSON, text after the end, a repeated key
  // or a missing list give an empty ledger, not an error and not a part of the paths.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {R"({"written":["/a.zip","/b.zip"],"other":1})", {"/a.zip", "/b.zip"}},
      {R"([["/a.zip"]])", {"/a.zip"}},
      {"not json", {}},
      {R"({"written":["/a.zip"]} x)", {}},
      {R"({"written":[],"written":["/a.zip"]})", {}},
      {R"({"other":[]})", {}},
  };
  for (const auto& [text, paths] : cases) {
    put(ledger, text);
    EXPECT_EQ(Ledger::read(dir.path()).written, paths) << text;
  }
  fs::remove(ledger);
  EXPECT_TRUE(Ledger::read(dir.path()).written.empty());

  // A ledger that is not JSON is rewritten with the new archive alone; an
  // archive already listed is not listed twice.
  const fs::path data = dir.path() / "data";
  put(data / kLedgerName, "garbage");
  auto a = write(data, dir.path() / "out", std::nullopt, kNow);
  ASSERT_TRUE(a);
  const std::string canonical = fs::canonical(a->path).string();
  EXPECT_EQ(Ledger::read(data).written, std::vector<std::string>{canonical});
  // Pins the exact bytes: two spaces per level and no final line feed.
  EXPECT_EQ(*state::atomic::read_file(data / kLedgerName), "{\n  \"written\": [\n    \"" + canonical + "\"\n  ]\n}");
}

TEST(BackupManifest, SchemaAcceptsWrittenManifests) {
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  Manifest m{1, "0.14.0", kNow, "linux", {1, 2, 3}, {{"x", Reason::Link}}, nlohmann::json{{"a", 1}}};
  Manifest bare = m;
  // Drops the settings and empties the skipped list, so that the schema is also tried on the
  // smallest manifest the writer produces.
  bare.settings.reset();
  bare.skipped.clear();
  const std::string schema = manifest_schema_text();
  // The trailing false marks the document the schema has to refuse, since lost is not a known
  // reason. The one without skipped must pass, so a reader cannot count on that key, although the
  // writer puts it out even when the list is empty.
  EXPECT_EQ(testing::check_schemas({
                {"full", schema, json::write(m)},
                {"bare", schema, json::write(bare)},
                {"no skipped", schema, R"({"format":1,"app_version":"x","created_unix_ms":0,"platform":"linux",)"
                                       R"("counts":{"captures":0,"manufacturer_pids":0,"gdtf":0}})"},
                {"bad reason", schema, R"({"format":1,"app_version":"x","created_unix_ms":0,"platform":"linux",)"
                                       R"("counts":{"captures":0,"manufacturer_pids":0,"gdtf":0},)"
                                       R"("skipped":[{"path":"a","reason":"lost"}]})",
                 false},
            }),
            "");
}

}  // namespace write_test
}  // namespace veltrix::stores::backup
