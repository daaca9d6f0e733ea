// Monitor journal lines: the three kinds written and read back by the key
// they hold, the poll line's defaults and order, refusals, a baseline whose
// parameter descriptions hold the extreme 64-bit values, and the schema.

#include "veltrix/tasks/monitor/stream_line.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "snapshot/json_checks.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::Delta;
using tasks::poll::DeviceBack;
using tasks::poll::Event;
using tasks::poll::LeanSample;
using tasks::poll::SensorSample;

namespace stream_line_test {

namespace checks = findings::snapshot::checks;
namespace metadata = rdm::pid::metadata;
using findings::assess::Severity;

// Only the identity and the time are set; all other members keep their defaults.
// ABaselineWithExtremeDescriptionValuesSurvivesItsLine copies this snapshot and adds its own
// parameters, so anything put here also lands in that line.
findings::snapshot::DiagnosticSnapshot baseline() {
  findings::snapshot::DiagnosticSnapshot b;
  b.uid = rdm::Uid{0x7FF1, 0x100};
  b.taken_at_unix_ms = 1'767'225'600'000;
  return b;
}

SessionSummary summary() {
  return summarise(baseline(), true, {}, {}, {}, {});
}

LeanSample sample() {
  LeanSample s;
  s.at_ms = 1'767'225'601'000;
  s.responded = true;
  s.round_trip_us = 1250;
  s.sensors = {SensorSample{2, 1, 41.5, 415, Severity::Warning}};
  s.start_address = 17;
  s.personality = 2;
  return s;
}

// Event and sample carry the same time, one second (1000 ms) after the baseline's. The last value,
// 1.25, is exact in binary and prints as four characters, which the tail check in
// PollLineOrderNullSampleAndShortestTime relies on.
Poll poll() {
  const text::Locale en;
  return Poll{{Event::record(1'767'225'601'000, Delta(DeviceBack{}), en)}, sample(), 1.25};
}

// The kind a line read as: 0 baseline, 1 poll, 2 summary.
std::size_t kind_of(std::string_view text) {
  // The function returns a value, so it can't use ASSERT_TRUE, which returns void. A line that
  // does not read fails here and then gives 99, an index outside 0 to 2, so the caller's
  // comparison fails too. gtest evaluates the streamed text only on failure, so error() is not
  // called on a good result.
  auto line = read_stream_line(text);
  EXPECT_TRUE(line) << text << ": " << line.error().message();
  return line ? line->index() : 99;
}

TEST(StreamLine, EachKindIsWrittenOnOneLineAndReadBackByItsKey) {
  // The second poll has no events and no sample, so the empty forms make the round trip as well as
  // the filled ones.
  for (const StreamLine& line :
       {StreamLine(Baseline{baseline()}), StreamLine(poll()), StreamLine(Poll{{}, {}, 0.1}),
        StreamLine(Summary{summary()})}) {
    const std::string text = json::write(line);
    SCOPED_TRACE(text);
    // A raw line break inside the text would split one record in two for anyone reading the stream
    // line by line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto back = read_stream_line(text);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, line);
    EXPECT_EQ(checks::read_both<StreamLine>(text), line);
  }
}

TEST(StreamLine, PollLineOrderNullSampleAndShortestTime) {
  // Pins the whole text: the empty list stays, the absent sample becomes null, and 0.1 is written
  // in its shortest form although no double holds it exactly.
  EXPECT_EQ(json::write(StreamLine(Poll{{}, {}, 0.1})), R"({"events":[],"sample":null,"t":0.1})");
  const auto text = json::write(StreamLine(poll()));
  EXPECT_LT(text.find(R"("events")"), text.find(R"("sample")"));
  EXPECT_LT(text.find(R"("sample")"), text.find(R"("t")"));
  // The expected tail is exactly 10 characters long; change the time in poll() and this length
  // must change with it.
  EXPECT_EQ(text.substr(text.size() - 10), R"(,"t":1.25})");
}

TEST(StreamLine, TheKeyDecidesTheKind) {
  const std::string snap = json::write(baseline());
  const std::string sum = json::write(summary());
  // A baseline key wins even when summary stands before it. In the next line summary wins over
  // events and t, although those two alone would make a complete poll line. Keys the chosen kind
  // does not know are passed over, as `other` shows.
  EXPECT_EQ(kind_of(R"({"summary":)" + sum + R"(,"baseline":)" + snap + "}"), 0u);
  EXPECT_EQ(kind_of(R"({"events":[],"summary":)" + sum + R"(,"t":1})"), 2u);
  EXPECT_EQ(kind_of(R"({"baseline":)" + snap + R"(,"other":[1,2]})"), 0u);

  // A missing sample reads the same as a null one, and the integer 12 is taken as 12.0. The array
  // form has no keys to decide by and reads as a poll, its elements in the order events, sample,
  // t.
  auto only = read_stream_line(R"({"events":[],"t":12})");
  ASSERT_TRUE(only) << only.error().message();
  EXPECT_EQ(*only, StreamLine(Poll{{}, {}, 12.0}));
  auto positional = read_stream_line(R"([[],null,3])");
  ASSERT_TRUE(positional) << positional.error().message();
  EXPECT_EQ(*positional, StreamLine(Poll{{}, {}, 3.0}));
  // The last of a repeated key counts.
  auto twice = read_stream_line(R"({"events":[],"t":1,"t":2})");
  ASSERT_TRUE(twice) << twice.error().message();
  EXPECT_EQ(std::get<Poll>(*twice).t, 2.0);

  // Line ends left on the text are no trailing characters: a line from a CRLF source, split at the
  // line feed, still ends in a carriage return.
  for (const char* tail : {"  ", "\r", "\t\r\n", "\n"}) {
    EXPECT_EQ(kind_of(std::string(R"({"events":[],"t":1})") + tail), 1u) << tail;
  }
}

TEST(StreamLine, LinesThatDoNotReadGiveTheReadersMessage) {
  struct Case {
    std::string line;
    std::string message;
  };
  // Whatever holds neither a baseline nor a summary key is read as a poll, which is why 42 and the
  // bare string "baseline" are told that struct Poll was expected. Columns count from 1: in the
  // first case the object closes at 19, the space is 20 and the stray x is 21. Empty text gives
  // column 0.
  const Case cases[] = {
      {R"({"events":[],"t":1} x)", "trailing characters at line 1 column 21"},
      {R"({"events":[],"t":1}})", "trailing characters at line 1 column 20"},
      {R"({"events":[]})", "missing field `t` at line 1 column 13"},
      {R"({"t":1,"sample":null})", "missing field `events` at line 1 column 21"},
      {R"({"events":[],"t":"soon"})", "invalid type: string \"soon\", expected f64 at line 1 column 24"},
      {R"([[],null])", "invalid length 2, expected struct Poll with 3 elements at line 1 column 9"},
      {"42", "invalid type: integer `42`, expected struct Poll at line 1 column 2"},
      {R"("baseline")", "invalid type: string \"baseline\", expected struct Poll at line 1 column 10"},
      {R"({"baseline":3})", "invalid type: integer `3`, expected struct DiagnosticSnapshot at line 1 column 14"},
      {R"({"events":[],)", "EOF while parsing a value at line 1 column 13"},  // as parse() says
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases) {
    auto line = read_stream_line(c.line);
    ASSERT_FALSE(line) << c.line;
    EXPECT_EQ(line.error().message(), c.message) << c.line;
  }
}

TEST(StreamLine, ABaselineWithExtremeDescriptionValuesSurvivesItsLine) {
  using Limits64 = std::numeric_limits<std::int64_t>;
  // Each field carries both ends in its labels, whatever its own value. They need Int128 because
  // no 64-bit type holds both -9223372036854775808 and 18446744073709551615.
  const auto wide = [](metadata::Int128 raw, const char* kind) {
    metadata::DecodedField f;
    f.name = kind;
    f.kind = kind;
    f.labels = {{metadata::Int128{Limits64::min()}, "lowest"},
                {metadata::Int128{std::numeric_limits<std::uint64_t>::max()}, "highest"}};
    f.value = metadata::Value(metadata::IntegerValue{raw, std::nullopt, std::nullopt, std::nullopt});
    f.text = "x";
    return f;
  };
  findings::snapshot::ParamInfo param;
  param.pid = 0x8001;
  param.metadata = findings::snapshot::ParamMetadata{};
  param.metadata->fields = {wide(std::numeric_limits<std::uint64_t>::max(), "uint64"),
                            wide(Limits64::min(), "int64"), wide(Limits64::max(), "int64")};
  auto b = baseline();
  b.parameters = {param};

  const std::string text = json::write(StreamLine(Baseline{b}));
  // The digits must stand in full. A double keeps 53 bits, so a number passed through one would
  // come out as 18446744073709551616.
  EXPECT_NE(text.find("18446744073709551615"), std::string::npos);
  EXPECT_NE(text.find("-9223372036854775808"), std::string::npos);
  auto back = read_stream_line(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(std::get<Baseline>(*back).baseline.parameters, b.parameters);
}

TEST(StreamLine, Schema) {
  // The alternatives stand in the order of the kinds, so index 1 is the poll. The read form asks
  // only for events and t, while the written form also requires sample, since the writer puts null
  // where there is none.
  const auto read = json::schema_document<StreamLine>(json::SchemaForm::Read);
  ASSERT_EQ(read["anyOf"].size(), 3u);
  EXPECT_EQ(read["anyOf"][0]["required"], nlohmann::json::parse(R"(["baseline"])"));
  EXPECT_EQ(read["anyOf"][0]["properties"]["baseline"]["$ref"], "#/$defs/DiagnosticSnapshot");
  EXPECT_EQ(read["anyOf"][1]["required"], nlohmann::json::parse(R"(["events","t"])"));
  EXPECT_EQ(read["anyOf"][1]["properties"]["t"]["format"], "double");
  EXPECT_EQ(read["anyOf"][2]["properties"]["summary"]["$ref"], "#/$defs/SessionSummary");
  const auto written = json::schema_document<StreamLine>(json::SchemaForm::Written);
  EXPECT_EQ(written["anyOf"][1]["required"], nlohmann::json::parse(R"(["events","sample","t"])"));
  const std::string description = read["description"];
  // With 0 as its start position rfind can match only at the beginning, so this tests a prefix.
  EXPECT_EQ(description.rfind("One line of a `monitor --json` session stream (JSON Lines): the\n", 0),
            0u);
  EXPECT_NE(description.find("common.\n\n"), std::string::npos);
  EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 4 + 1 + 5);

  // Written lines hold under both forms; a poll without its sample only when
  // read, a line of none of the three shapes under neither.
  const std::string read_text = json::schema_text(read);
  const std::string written_text = json::schema_text(written);
  std::vector<testing::SchemaCase> cases;
  int n = 0;
  for (const StreamLine& line :
       {StreamLine(Baseline{baseline()}), StreamLine(poll()), StreamLine(Poll{{}, {}, 2}),
        StreamLine(Summary{summary()})}) {
    const std::string name = "line " + std::to_string(++n);
    cases.push_back({name + " written", written_text, json::write(line), true});
    cases.push_back({name + " read", read_text, json::write(line), true});
  }
  // The same text is tried under both forms: it holds for reading and fails for writing, because
  // only the written form requires sample.
  cases.push_back({"no sample, read", read_text, R"({"events":[],"t":12})", true});
  cases.push_back({"no sample, written", written_text, R"({"events":[],"t":12})", false});
  cases.push_back({"no shape", read_text, R"({"t":12})", false});
  checks::expect_schemas_hold(cases);
}

}  // namespace stream_line_test
}  // namespace veltrix::tasks::monitor
