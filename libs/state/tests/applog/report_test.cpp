/*
 * Checks the problem report: a zip with a summary, the recent logs and the wire log, cleaned of
 * secrets. The fixture lays out log files, write_report packs them, and Python's zipfile reads the
 * archive back, so a reader other than libzip judges the result. Time and program details are
 * fixed, which lets the whole listing be compared as one text.
 */
#include "veltrix/state/applog/report.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "veltrix/state/atomic/file.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::applog {
namespace report_test {
namespace fs = std::filesystem;

constexpr std::uint64_t kNow = 1'767'323'045'006;  // 2026-01-02T03:04:05Z
const About kAbout{"app", "0.14.0", "linux x86_64"};

struct Report : ::testing::Test {
  testing::TempDir dir;
  // This path and the next are built from dir, and members are initialised in order of
  // declaration, so dir has to come first.
  fs::path logs = dir.path() / "logs";
  fs::path out = dir.path() / "reports";
  testing::EnvVar home{"HOME", "/home/tech"};
  void SetUp() override { fs::create_directories(logs); }
  void put(const std::string& name, const std::string& text) {
    std::ofstream(logs / name, std::ios::binary) << text;
  }
  // What Python's zipfile reads: one line per entry, then each entry's text.
  std::string zip_listing(const fs::path& zip) {
    const std::string script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
for i in z.infolist():
    print(i.filename, i.compress_type, i.date_time, i.external_attr)
for i in z.infolist():
    print("--", i.filename)
    sys.stdout.write(z.read(i).decode())
)";
    std::ofstream(dir.path() / "list.py") << script;
    // Errors are merged into the output, so a missing Python module shows up in the text, where
    // the test looks for it to skip.
    return testing::command_output("python3 " + (dir.path() / "list.py").string() + " " +
                                   zip.string() + " 2>&1")
        .value_or("");
  }
};

TEST_F(Report, PacksSummaryLogsAndWireLogPrivately) {
  put("app.log", "2026-01-02T03:04:00.000Z ERROR app: lost /home/tech/x token=abc\n"
                 "    continued\n2026-01-02T03:04:01.000Z INFO  veltrix: fine\n");
  put("app.1.log", "old\n");
  put("app-panic.json",
      R"({"at_unix_ms":1767323040000,"program":"app","version":"0.14.0","thread":"worker","message":"boom","location":null})");
  // None of the next four may be packed: a hidden file, another extension, a folder named like a
  // log, and a link that leads out of the log folder.
  put(".hidden.log", "no");
  put("notes.txt", "no");
  fs::create_directories(logs / "folder.log");
  fs::create_symlink("/etc/hostname", logs / "linked.log");

  // The last argument lets the tape hold one exchange, so the second append pushes the first out,
  // and the summary counts 1 kept and 1 dropped.
  state::wire::Tape tape({1'700'000'000'000, rdm::Uid{0x7FF0, 1}, true, rdm::PortAddress::from_value(5)}, 1);
  rdm::wire::Exchange e;
  e.request = {0xCC};
  tape.append(e);
  tape.append(e);  // the first falls off
  auto path = write_report(logs, out, {kAbout, std::nullopt, tape}, kNow);
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_EQ(path->filename(), "veltrix-problem-20260102T030405Z.zip");
  struct stat st {};
  ::stat(path->c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A single entry in the folder means no temporary file was left beside the report.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);

  const std::string listing = zip_listing(*path);
  if (listing.find("No module") != std::string::npos || listing.empty())
    GTEST_SKIP() << "python3 cannot read the archive: " << listing;
  // The first lines give name, method 8 (deflate), the fixed 1980 date and attributes 0. Logs come
  // sorted by byte, "-" before "." and "1" before "l". The panic's 1767323040000 ms is 5.006
  // seconds before kNow, hence 03:04:00. Its JSON has no final newline, so the next heading
  // follows on the same line.
  const std::string expected =
      "report.txt 8 (1980, 1, 1, 0, 0, 0) 0\n"
      "logs/app-panic.json 8 (1980, 1, 1, 0, 0, 0) 0\n"
      "logs/app.1.log 8 (1980, 1, 1, 0, 0, 0) 0\n"
      "logs/app.log 8 (1980, 1, 1, 0, 0, 0) 0\n"
      "wire.jsonl 8 (1980, 1, 1, 0, 0, 0) 0\n"
      "-- report.txt\n"
      "Veltrix problem report\n"
      "\n"
      "Made:        2026-01-02T03:04:05Z\n"
      "Program:     app 0.14.0\n"
      "OS:          linux x86_64\n"
      "Last error:  ERROR app: lost ~/x token=[redacted]\n"
      "Internal error: 2026-01-02T03:04:00Z on thread 'worker' at an unknown place: boom\n"
      "Wire log:    1 exchanges, the 1 before them dropped (wire.jsonl)\n"
      "Logs:        app-panic.json, app.1.log, app.log\n"
      "\n"
      "Everything in this file was checked for passwords, cookies and tokens before it was "
      "written, and anything shaped like one was replaced with [redacted]. The wire log is the "
      "RDM packets exchanged with the fixtures, as bytes.\n"
      "-- logs/app-panic.json\n"
      R"({"at_unix_ms":1767323040000,"program":"app","version":"0.14.0","thread":"worker","message":"boom","location":null})"
      "-- logs/app.1.log\nold\n"
      "-- logs/app.log\n"
      "2026-01-02T03:04:00.000Z ERROR app: lost ~/x token=[redacted]\n    continued\n"
      "2026-01-02T03:04:01.000Z INFO  veltrix: fine\n"
      "-- wire.jsonl\n"
      R"({"header":{"started_at_unix_ms":1700000000000,"controller_uid":"7FF0:00000001","simulated":true,"universe":5}})"
      "\n" R"({"at_us":0,"elapsed_us":0,"kind":"request","request":"cc","outcome":"on_time"})" "\n";
  EXPECT_EQ(listing, expected);

  // The same second again: "-2", never replacing the first.
  auto second = write_report(logs, out, {kAbout, "shown: password=x", std::nullopt}, kNow);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->filename(), "veltrix-problem-20260102T030405Z-2.zip");
  const std::string again = zip_listing(*second);
  // An error text given by the caller takes the place of the one found in app.log, and is cleaned
  // too. With no tape, the summary says so and wire.jsonl is left out.
  EXPECT_NE(again.find("Last error:  shown: password=[redacted]\n"), std::string::npos) << again;
  EXPECT_NE(again.find("Wire log:    none open\n"), std::string::npos);
  EXPECT_EQ(again.find("wire.jsonl"), std::string::npos);
}

TEST_F(Report, LogTailsStartAtAWholeLine) {
  put("exact.log", std::string(kLogTail - 1, 'a') + "\n");
  // That is 2 + (kLogTail - 2) + 1 = kLogTail + 1 bytes. The last kLogTail start at the newline
  // after x; it is dropped as the end of a cut line, which leaves the b line whole.
  put("over.log", "x\n" + std::string(kLogTail - 2, 'b') + "\n");  // one byte more
  // The tail holds no newline, so no whole line can be found: the file is still listed, with empty
  // text.
  put("oneline.log", std::string(kLogTail + 5, 'c'));
  const auto logs_read = gather_logs(logs);
  ASSERT_EQ(logs_read.size(), 3u);
  EXPECT_EQ(logs_read[0].name, "exact.log");
  EXPECT_EQ(logs_read[0].text.size(), kLogTail);
  EXPECT_EQ(logs_read[1].name, "oneline.log");
  EXPECT_EQ(logs_read[1].text, "");
  EXPECT_EQ(logs_read[2].name, "over.log");
  EXPECT_EQ(logs_read[2].text, std::string(kLogTail - 2, 'b') + "\n");
}

// An empty tape is not the same as no tape: it still counts as a wire log, whose JSON is just the
// header. An absent port address leaves the universe key out of that header.
TEST_F(Report, SummaryWithoutAnything) {
  const std::string text = summary({kAbout, std::nullopt, state::wire::Tape({0, {}, false, {}})},
                                   std::nullopt, std::nullopt, {}, 0);
  EXPECT_NE(text.find("Made:        1970-01-01T00:00:00Z\n"), std::string::npos);
  EXPECT_NE(text.find("Last error:  none recorded\n"), std::string::npos);
  EXPECT_NE(text.find("Internal error: none recorded\n"), std::string::npos);
  EXPECT_NE(text.find("Wire log:    0 exchanges (wire.jsonl)\n"), std::string::npos);
  EXPECT_NE(text.find("Logs:        none written yet\n"), std::string::npos);
  EXPECT_EQ(wire_jsonl({0, {}, false, {}}, {}),
            "{\"header\":{\"started_at_unix_ms\":0,\"controller_uid\":\"0000:00000000\",\"simulated\":false}}\n");
}

}  // namespace report_test
}  // namespace veltrix::state::applog
