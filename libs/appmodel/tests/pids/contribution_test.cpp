// Contribution links read back the way the code host reads them (Python's
// urllib.parse.parse_qs): every value is the text given, byte for byte; a
// link keeps the file up to 5000 characters and hands it to the overflow
// handler, once, beyond; the issue route for a manufacturer the library
// already has; and the Markdown descriptions.

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <map>
#include <nlohmann/json.hpp>

#include "veltrix/appmodel/pids/contribution.hpp"

namespace veltrix::appmodel {
namespace contribution_test {

using knowledge::export_::PidExport;
using Items = std::map<std::string, std::string>;

// Links to this repository are built from captures, decoded again by host_reads and compared with
// the text that went in, so the tests do not depend on how a character was escaped. The
// repository's own path comes first in each path the tests expect. Checks that need no decoding
// stand before the skip for a missing Python where they can, so they run either way.
const QUrl kRepository("https://github.com/veltrix/pid-library");

// The link's path and each query item as the host decodes them; none when
// Python is not there.
std::optional<Items> host_reads(const QUrl& link) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) return std::nullopt;
  // Strict parsing turns a malformed query into an error, and blank values are kept so that an
  // empty file still shows as an item. A name that occurs twice is left out, so a doubled item
  // reads as missing. The output is written as UTF-8 bytes, whatever the locale.
  const char* script = R"py(import json, sys, urllib.parse
parts = urllib.parse.urlsplit(sys.argv[1])
items = urllib.parse.parse_qs(parts.query, keep_blank_values=True, strict_parsing=True)
out = {k: v[0] for k, v in items.items() if len(v) == 1}
out["(path)"] = parts.path
sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode("utf-8")))py";
  QProcess run;
  // The encoded form is passed, so Python decodes the escapes as they stand in the link.
  run.start(python, {"-c", script, QString::fromUtf8(link.toEncoded())});
  // A run that fails or does not end in 30 seconds still returns items, so the caller's
  // comparisons fail; only a missing Python leads to a skip.
  if (!run.waitForFinished(30000) || run.exitCode() != 0)
    return Items{{"(failed)", run.readAllStandardError().toStdString()}};
  return nlohmann::json::parse(run.readAllStandardOutput().toStdString()).get<Items>();
}

// The capture that the tests copy and alter: its two new PIDs give the "2 new" of the preamble,
// and its manufacturer gives the file name acme.json.
PidExport acme() {
  PidExport e;
  e.manufacturer_id = 0x00A1;
  e.model = "Spot 7, software 1.0";
  e.file.manufacturer_id = 0x00A1;
  e.file.manufacturer = "Acme";
  e.new_pids = {0x8001, 0x8002};
  return e;
}

// Keeps each file handed over, so a test can check both the text and the number of calls. The
// handler holds `this`, so the object must outlive it.
struct Overflowed {
  std::vector<std::string> texts;
  Contribution::Overflow handler() {
    return [this](const std::string& file) { texts.push_back(file); };
  }
};

// A file of exactly `size` characters.
std::string file_of(std::size_t size) { return std::string(size, 'a'); }

TEST(Contribution, TheHostReadsBackEveryValueExactly) {
  // Characters that a query would change if they went out bare: + reads back as a space, & starts
  // a new item, # ends the query, and the literal %20 survives only if its percent sign is escaped
  // too. The accented letter and the dash test UTF-8.
  const std::string file =
      "{\"name\": \"a+b & c=d #e %20 \u00e9 \u2014 ;/?\"}\n\t+ + plus\n";
  Overflowed overflow;
  QUrl link = Contribution::url(acme(), file, kRepository, Contribution::route(acme(), std::nullopt),
                                overflow.handler());
  auto items = host_reads(link);
  if (!items) GTEST_SKIP() << "python3 is not available";
  EXPECT_EQ((*items)["(path)"], "/veltrix/pid-library/new/main");
  EXPECT_EQ((*items)["value"], file);
  EXPECT_EQ((*items)["filename"], "tables/acme.json");
  EXPECT_EQ((*items)["message"], "Add Acme manufacturer PIDs");
  EXPECT_EQ((*items)["description"], Contribution::preamble(acme()));
  EXPECT_TRUE(overflow.texts.empty());
}

TEST(Contribution, ALinkKeepsTheFileUpTo5000Characters) {
  Overflowed none;
  // The length of the link around an empty file. The letter a needs no escaping, so each character
  // of file_of adds exactly one to it.
  const std::size_t bare =
      static_cast<std::size_t>(Contribution::url(acme(), "", kRepository,
                                                 ContributionRoute::new_file(), none.handler())
                                   .toEncoded()
                                   .size());
  // Guards the unsigned subtraction below, which would wrap round to a huge file size.
  ASSERT_LT(bare, Contribution::kMaxLink);
  struct Case {
    std::size_t file_size;
    bool kept;
  };
  // A file that fills the link to the limit, one that is a character too long, and one far beyond.
  // If the bare link took 700 of 5000 characters, the first would have 4300 and the second 4301.
  for (const Case c : {Case{Contribution::kMaxLink - bare, true},
                       Case{Contribution::kMaxLink - bare + 1, false}, Case{40'000, false}}) {
    SCOPED_TRACE(c.file_size);
    const std::string file = file_of(c.file_size);
    Overflowed overflow;
    QUrl link = Contribution::url(acme(), file, kRepository, ContributionRoute::new_file(),
                                  overflow.handler());
    if (c.kept) {
      EXPECT_EQ(link.toEncoded().size(), static_cast<qsizetype>(Contribution::kMaxLink));
      EXPECT_TRUE(overflow.texts.empty());
    } else {
      EXPECT_EQ(overflow.texts, std::vector<std::string>{file}) << "handed over exactly once";
    }
    auto items = host_reads(link);
    if (!items) GTEST_SKIP() << "python3 is not available";
    // Asked before operator[] is used, which would insert an empty value under a missing name.
    EXPECT_EQ(items->contains("value"), c.kept);
    if (c.kept) {
      EXPECT_EQ((*items)["value"], file);
    }
    // Follows the preamble only when the file was left out, so the reader of the link learns where
    // the file went.
    const std::string note =
        "\nThe file was too long for a link; it is on your clipboard \u2014 paste it above.\n";
    EXPECT_EQ((*items)["description"],
              Contribution::preamble(acme()) + (c.kept ? std::string() : note));
  }
}

TEST(Contribution, ATableTheLibraryHasBecomesAnIssue) {
  EXPECT_EQ(Contribution::route(acme(), "acme.json"), ContributionRoute::issue("acme.json"));
  const std::string file = "{\"pids\": [\"+\"]}\n";
  Overflowed overflow;
  QUrl link = Contribution::url(acme(), file, kRepository, ContributionRoute::issue("acme.json"),
                                overflow.handler());
  auto items = host_reads(link);
  if (!items) GTEST_SKIP() << "python3 is not available";
  EXPECT_EQ((*items)["(path)"], "/veltrix/pid-library/issues/new");
  EXPECT_EQ((*items)["title"], "PID capture: Acme \u2014 Spot 7, software 1.0");
  const std::string& body = (*items)["body"];
  // Searching backwards from position 0 can match only at the start, so this checks how the body
  // begins.
  EXPECT_EQ(body.rfind(Contribution::preamble(acme()) + "\nThe library already has `tables/acme.json`", 0), 0u);
  // The file ends with its own line break, which puts the closing fence on a line by itself.
  EXPECT_TRUE(body.ends_with("Proposed additions:\n```json\n" + file + "```\n")) << body;

  QUrl long_link = Contribution::url(acme(), file_of(40'000), kRepository,
                                     ContributionRoute::issue("acme.json"), overflow.handler());
  // Both links share this recorder, so one text means that the short file was not handed over and
  // the long one was, once.
  EXPECT_EQ(overflow.texts.size(), 1u);
  auto long_items = host_reads(long_link);
  // Not even an empty code block may stay behind when the file is dropped.
  EXPECT_EQ((*long_items)["body"].find("```"), std::string::npos) << "no file in the link";
  EXPECT_TRUE((*long_items)["body"].ends_with(
      "Proposed additions:\n_The file was too long for a link; it has been copied to your "
      "clipboard \u2014 paste it here._\n"));
}

TEST(Contribution, TheDescriptionsSayWhatWasCaptured) {
  // With no new, changed or wanted PIDs the list of counts becomes the word "nothing".
  PidExport bare = acme();
  bare.new_pids.clear();
  EXPECT_EQ(Contribution::preamble(bare),
            "Captured by Veltrix from the fixture's own PARAMETER_DESCRIPTION / ENUM_LABEL / "
            "METADATA_JSON responses: nothing. Unit UID withheld.\n\nFixture: Spot 7, software "
            "1.0\n");
  // Two new PIDs from acme(), one changed entry and two wanted ones give the three counts. The
  // wanted PIDs are listed in the order given, not sorted, and the warning becomes a quoted block
  // at the end.
  PidExport asking = acme();
  asking.changed.resize(1);
  asking.file.wanted = {0x8100, 0x80A5};
  asking.warnings = {text::Sentence("", {}, "The brand differs.")};
  EXPECT_EQ(Contribution::preamble(asking),
            "Captured by Veltrix from the fixture's own PARAMETER_DESCRIPTION / ENUM_LABEL / "
            "METADATA_JSON responses: 2 new, 1 changed, 2 listed but undescribed. Unit UID "
            "withheld.\n\nFixture: Spot 7, software 1.0\n"
            "\nThe fixture lists 0x8100, 0x80A5 and refuses to describe them, and no table names "
            "them. They are in `wanted` so the library records what to look up.\n"
            "\n> **Check before merging.** The brand differs.\n");

  // Only one supported parameter is filled in, hence the counts 0, 0 and 1; the read problem
  // brings in the closing list of what is incomplete.
  knowledge::profile::ProfileExport capture;
  capture.model = "Spot";
  capture.suggested_path = "acme/spot.json";
  capture.file.manufacturer = "Acme";
  capture.file.model_id = 0x0042;
  capture.file.supported_parameters = {0x8001};
  capture.read_problems = {text::Sentence("", {}, "no sensors")};
  EXPECT_EQ(Contribution::profile_preamble(capture),
            "Captured by Veltrix from the fixture's own DEVICE_INFO / DMX_PERSONALITY_DESCRIPTION "
            "/ SENSOR_DEFINITION: 0 personalities, 0 sensors, 1 PIDs listed. Unit UID "
            "withheld.\n\nFixture: Spot\n\nIncomplete \u2014 the fixture did not answer "
            "everything:\n- no sensors\n");
  Overflowed overflow;
  auto items = host_reads(Contribution::profile_url(capture, "{}\n", kRepository, overflow.handler()));
  if (!items) GTEST_SKIP() << "python3 is not available";
  // `capture.model` is set to "Spot", yet the message does not use it: the file has no model name
  // of its own here, so its id is written as four hex digits.
  EXPECT_EQ((*items)["message"], "Add Acme 0x0042 model") << "the model id without a model name";
  EXPECT_EQ((*items)["filename"], "models/acme/spot.json");
  EXPECT_EQ((*items)["value"], "{}\n");
}

}  // namespace contribution_test
}  // namespace veltrix::appmodel
