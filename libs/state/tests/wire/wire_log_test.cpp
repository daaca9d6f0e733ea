// Wire log files: the writer's lines, the strict reader's table of texts, the
// viewer's cap, and the WireLine schema.

#include "veltrix/state/wire/wire_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../../../stores/tests/captures/stored_files.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::wire {
namespace wire_log_test {

namespace fs = std::filesystem;
using rdm::wire::Exchange;
using rdm::wire::Heard;
using rdm::wire::Kind;
using rdm::wire::Outcome;

// The same record as `kHeaderLine`, once as a value and once as text, so the two must change
// together. The empty last member is the universe, and its key is left out of the written line.
const WireHeader kHeader{1'700'000'000'000, rdm::Uid{0x7FF0, 1}, false, std::nullopt};

// One exchange with a reply and a heard entry, one with neither, so the optional keys are seen
// both written and left out. The first leaves `kind` and `outcome` at their defaults, which the
// expected line spells "request" and "on_time".
std::vector<Exchange> exchanges() {
  Exchange request;
  request.at_us = 10;
  request.elapsed_us = 900;
  request.request = {0xCC, 0x01, 0x18};
  request.reply = rdm::wire::Bytes{0xCC, 0x01};
  // A negative time checks that the sign survives both writing and reading back.
  request.heard = {Heard{12, {}, -5}};
  Exchange stop;
  stop.at_us = 2000;
  stop.kind = Kind::DmxStop;
  stop.outcome = Outcome::None;
  return {request, stop};
}

constexpr const char* kHeaderLine = R"({"header":{"started_at_unix_ms":1700000000000,"controller_uid":"7FF0:00000001","simulated":false}})";
// The written form of the second exchange: an absent reply and an empty `heard` leave no key,
// while the empty request bytes stay as "".
constexpr const char* kStop = R"({"at_us":2000,"elapsed_us":0,"kind":"dmx_stop","request":"","outcome":"none"})";

TEST(WireLog, WritesOneCompactLinePerRecord) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "log.jsonl";
  // The path already holds a file, so a writer that appended or kept any of it would fail the
  // exact comparison below.
  std::ofstream(path) << "old content that is longer than what replaces it\n\n\n\n\n\n\n\n\n\n\n";
  ASSERT_TRUE(write_wire_log(path, kHeader, exchanges()));
  EXPECT_EQ(*state::atomic::read_file(path),
            std::string(kHeaderLine) + "\n" +
                R"({"at_us":10,"elapsed_us":900,"kind":"request","request":"cc0118","reply":"cc01","outcome":"on_time","heard":[{"code":12,"data":"","at_us":-5}]})" +
                "\n" + kStop + "\n");
  EXPECT_EQ(*read_wire_log(path), (WireLog{kHeader, exchanges()}));

  WireHeader on_rig = kHeader;
  // Universe 0 is a value, not an absence: it has to be written as "universe":0 and come back as
  // present.
  on_rig.universe = rdm::PortAddress::from_value(0);
  ASSERT_TRUE(write_wire_log(path, on_rig, {}));
  EXPECT_EQ(*state::atomic::read_file(path),
            R"({"header":{"started_at_unix_ms":1700000000000,"controller_uid":"7FF0:00000001","simulated":false,"universe":0}})"
            "\n");
  EXPECT_EQ(*read_wire_log_within(path, kWireViewCap), (WireLog{on_rig, {}}));
  // The folder "no" does not exist, and the writer reports that as not found instead of creating
  // it.
  EXPECT_TRUE(write_wire_log(dir.path() / "no" / "log.jsonl", kHeader, {}).error().not_found());
}

TEST(ParseWireLog, TextsAndWhatTheyGive) {
  const std::string h = kHeaderLine;
  const std::string x = kStop;
  // 22 characters, ending inside a key, which is where column 22 in the messages below comes from.
  const std::string torn = R"({"at_us":3000,"elapsed)";
  struct Case {
    std::string text;
    std::size_t exchanges;  // when it reads
    std::string error;      // else the whole message, or its start when it ends in "..."
    int code = state::files::kInvalidData;
  };
  const Case cases[] = {
      {"", 0, "empty wire log"},
      {" \n\t\r\n\u00A0\n", 0, "empty wire log"},
      {h, 0, ""},
      {"\n  \n" + h + "\r\n\n" + x + "\r\n \n" + x, 2, ""},
      {h + "\n" + x + "\n" + torn, 1, ""},                      // cut off: dropped
      {h + "\n" + x + "\n" + torn + "\n", 0, "line 3: EOF while parsing a string at line 1 column 22"},
      {h + "\n" + torn + "\n\n" + x + "\n", 0, "line 2: EOF while parsing a string at line 1 column 22"},
      {h + "\n\n" + h + "\n", 0, "line 3: missing field `at_us` at line 1 column 98"},
      {h + "\n" + h, 1 - 1, ""},                                 // a cut-off last line, whatever it holds
      {x + "\n", 0, "not a wire log: the first line is not a header"},
      {R"({"header":{"started_at_unix_ms":1,"controller_uid":"7FF0:00000001","simulated":false,"universe":32768}})", 0,
       "line 1: neither a wire log's header nor an exchange"},
      {"\n\n" R"({"neither":1})" "\n" + x + "\n", 0, "line 3: neither a wire log's header nor an exchange"},
      {R"({"header":{"started_at_unix_ms":1)", 0, "EOF while parsing an object at line 1 column 33", state::files::kUnexpectedEof},
      {h + " {}", 0, "trailing characters at line 1 column ..."},
      {std::string(R"({"header":{"started_at_unix_ms":1,"controller_uid":"7FF0:00000001","simulated":true,"x":1},"y":2})") + "\n" +
           R"({"at_us":1,"elapsed_us":0,"kind":"dmx_stop","request":"","outcome":"none","new":[1]})" "\n",
       1, ""},
      {h + "\n" + R"({"at_us":1,"elapsed_us":0,"kind":"dmx_stop","request":"","outcome":"none","heard":null})" "\n", 0,
       "line 2: invalid type: null, expected a sequence at line 1 column ..."},
      {h + "\n" + R"({"at_us":1,"at_us":1,"elapsed_us":0,"kind":"dmx_stop","request":"","outcome":"none"})" "\n", 0,
       "line 2: duplicate field `at_us` at line 1 column ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto log = parse_wire_log(c.text);
    if (c.error.empty()) {
      // `ASSERT` rather than `EXPECT`, because the next line dereferences the result; a failure
      // here ends the whole test, leaving the later cases unrun.
      ASSERT_TRUE(log) << log.error().message();
      EXPECT_EQ(log->exchanges.size(), c.exchanges);
      continue;
    }
    ASSERT_FALSE(log);
    EXPECT_EQ(log.error().code(), c.code);
    // The three dots are cut off and the rest compared as a prefix, which leaves the column open.
    if (c.error.ends_with("...")) {
      EXPECT_TRUE(log.error().message().starts_with(c.error.substr(0, c.error.size() - 3))) << log.error().message();
    } else {
      EXPECT_EQ(log.error().message(), c.error);
    }
  }
}

TEST(ReadWireLogWithin, TheViewersCap) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "big.jsonl";
  // A header line, then up to exactly 64 MiB a last line cut off without its
  // line feed, dropped as a torn line is: bytes that are not text, so that
  // reading it stops at its first byte (64 Mi blank lines, read one by one,
  // take a sanitized build a quarter of a minute).
  std::string text = std::string(kHeaderLine) + "\n";
  // Growing the string keeps the header and fills up to the cap, so the file is exactly 67,108,864
  // bytes, the largest size still accepted.
  text.resize(kWireViewCap, '\xFF');
  stores::captures::test::write_text(path, text);
  const auto at_cap = read_wire_log_within(path, kWireViewCap);
  ASSERT_TRUE(at_cap) << at_cap.error().message();
  EXPECT_EQ(at_cap->header, kHeader);
  EXPECT_TRUE(at_cap->exchanges.empty());
  text += '\n';
  stores::captures::test::write_text(path, text);
  const auto over = read_wire_log_within(path, kWireViewCap);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().code(), state::files::kInvalidData);
  EXPECT_EQ(over.error().message(),
            "65 MiB is more than the 64 MiB a wire log is opened at here; `veltrix-cli wire` reads it");
  // A replayed log is held to the same cap, in its own words.
  const auto replayed = read_wire_log(path);
  ASSERT_FALSE(replayed);
  EXPECT_EQ(replayed.error().message(), "larger than 64 MiB");
  fs::create_directory(dir.path() / "folder");
  EXPECT_EQ(read_wire_log_within(dir.path() / "folder", kWireViewCap).error().message(),
            (dir.path() / "folder").string() + " is not a plain file");
}

TEST(WireLineSchema, WrittenLinesHoldAgainstIt) {
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string schema = json::schema_text(json::schema_document<WireLine>(json::SchemaForm::Written));
  // One schema covers both kinds of line, so the header and the exchanges are checked against the
  // same text. The last member of a case says whether the line must be accepted.
  std::vector<testing::SchemaCase> cases = {{"header", schema, kHeaderLine, true}};
  for (const Exchange& e : exchanges()) cases.push_back({"exchange", schema, json::write(e), true});
  // The refused cases show that the schema is not simply accepting everything: a misspelt key
  // matches neither kind of line, and universe 32768 is refused here as it is by the parser.
  cases.push_back({"neither", schema, R"({"headers":{}})", false});
  cases.push_back({"bad universe", schema,
                   R"({"header":{"started_at_unix_ms":1,"controller_uid":"7FF0:00000001","simulated":false,"universe":32768}})",
                   false});
  EXPECT_EQ(testing::check_schemas(cases), "");
}

}  // namespace wire_log_test
}  // namespace veltrix::state::wire
