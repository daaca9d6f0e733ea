// The mode sweep's request and record in JSON: reading with defaults and
// refusals, what is left out when written, and the schema served for it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::sweep {
namespace sweep_json_test {

using ::testing::HasSubstr;

// Checks the JSON form of SweepRequest, SweepRecord and SweepColumn from both sides: what is read,
// with its defaults, limits and error texts, and what is written, down to key order. Two builders
// supply the records: bare_record leaves out whatever may be left out, and full_record fills the
// optional parts. Tables of refused text are matched by a fragment of the error message. The last
// test holds the served schema against the same rules and, where python3-jsonschema is installed,
// validates written records with it.
const text::Locale kEn;
constexpr rdm::Uid kUid{0x7FF0, 0x10};
// The same UID as kUid in its JSON spelling, quotes included, so it can be spliced in as a value.
// The two have to change together.
const std::string kUidText = R"("7FF0:00000010")";

// Gives the keys in the order they were written. That works because ordered_json keeps insertion
// order; plain nlohmann::json would sort them and hide a change of order.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> out;
  for (const auto& [k, v] : object.items()) out.push_back(k);
  return out;
}

// Gives "read" when the text was accepted, so a case that should have been refused fails its match
// with a telling word instead of reaching for an error that is not there.
std::string error_of(const auto& result) {
  return result ? std::string("read") : result.error().message();
}

TEST(SweepRequestJson, ReadWithDefaultsAndRefusals) {
  // The UID is the one field a request must have. The comparison with a default-built request ties
  // the reader's defaults to those of the struct, and the lines after it pin the values
  // themselves.
  const auto only_uid = json::read<SweepRequest>("{\"uid\":" + kUidText + "}");
  ASSERT_TRUE(only_uid) << only_uid.error().message();
  SweepRequest expected;
  expected.uid = kUid;
  EXPECT_EQ(*only_uid, expected);
  EXPECT_TRUE(only_uid->personalities.empty());
  EXPECT_EQ(only_uid->check, SweepCheck::Snapshot);
  EXPECT_EQ(only_uid->level, 255);
  EXPECT_EQ(only_uid->seconds, 30u);
  EXPECT_EQ(only_uid->interval_ms, 1000u);
  EXPECT_FALSE(only_uid->max_load_seconds);
  EXPECT_EQ(only_uid->chosen, chosen::Chosen{});

  // Read as given: no order, no bounds; a wrapper's keys are skipped.
  const auto given = json::read<SweepRequest>(
      R"({"universe":3,"uid":"7ff0:00000010","personalities":[3,1,3],"check":"load",)"
      R"("level":0,"seconds":5000,"interval_ms":1,"max_load_seconds":1800,"chosen":7})");
  ASSERT_TRUE(given) << given.error().message();
  // Sorting and dropping repeats is left to ModeSweep::start, so the reader must hand on 3, 1, 3
  // untouched.
  EXPECT_EQ(given->personalities, (std::vector<std::uint8_t>{3, 1, 3}));
  EXPECT_EQ(given->check, SweepCheck::Load);
  EXPECT_EQ(given->level, 0);
  // Kept as 5000 here; the cut to 600 s is made when the sweep starts.
  EXPECT_EQ(given->seconds, 5000u);
  EXPECT_EQ(given->interval_ms, 1u);
  EXPECT_EQ(given->max_load_seconds, 1800u);
  // "chosen" is skipped like an unknown key, whatever its type: the 7 neither fails the read nor
  // reaches the field.
  EXPECT_EQ(given->chosen, chosen::Chosen{});

  struct Case {
    std::string text;
    std::string error;
  };
  // Enum names are case-sensitive, and numbers must fit their field: 256 is one past a
  // std::uint8_t, and -1 does not fit an unsigned count. A repeated known key is refused although
  // unknown keys are skipped. Text that is not an object is answered with the name of the struct
  // expected.
  const std::vector<Case> refused = {
      {R"({"check":"load"})", "missing field `uid`"},
      {"{\"uid\":" + kUidText + R"(,"check":"Load"})",
       "unknown variant `Load`, expected one of `snapshot`, `load`, `walk`"},
      {"{\"uid\":" + kUidText + R"(,"check":"scan"})", "unknown variant `scan`"},
      {"{\"uid\":" + kUidText + R"(,"level":256})", "256"},
      {"{\"uid\":" + kUidText + R"(,"seconds":-1})", "-1"},
      {"{\"uid\":" + kUidText + R"(,"personalities":[256]})", "256"},
      {"{\"uid\":" + kUidText + R"(,"level":1,"level":2})", "duplicate field `level`"},
      {"[]", "struct SweepRequest"},
      {"\"7FF0:00000010\"", "struct SweepRequest"},
  };
  for (const Case& c : refused)
    EXPECT_THAT(error_of(json::read<SweepRequest>(c.text)), HasSubstr(c.error)) << c.text;
}

TEST(SweepRequestJson, WrittenWithTheLimitLastAndOnlyWhenSet) {
  SweepRequest r;
  r.uid = kUid;
  r.personalities = {1, 3};
  // Set so that the exact text below proves the choice is left out of what is written.
  r.chosen.set(rdm::Uid(0x7FF0, 0x20), false);
  // Compared as whole text: with max_load_seconds unset, its key has to be missing, not written as
  // null.
  EXPECT_EQ(json::write(r),
            R"({"uid":"7FF0:00000010","personalities":[1,3],"check":"snapshot","level":255,)"
            R"("seconds":30,"interval_ms":1000})");
  r.check = SweepCheck::Load;
  r.max_load_seconds = 1800;
  // The keys are compared as an ordered list, so moving the limit away from the end would fail
  // here.
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(json::write(r))),
            (std::vector<std::string>{"uid", "personalities", "check", "level", "seconds",
                                      "interval_ms", "max_load_seconds"}));
  EXPECT_THAT(json::write(r), HasSubstr(R"("check":"load","level":255,)"
                                        R"("seconds":30,"interval_ms":1000,"max_load_seconds":1800})"));
  // Read back equal but for the bench's own choice, which never travels.
  SweepRequest back = json::read<SweepRequest>(json::write(r)).value();
  EXPECT_EQ(back.chosen, chosen::Chosen{});
  // Copying the choice across takes away the one expected difference, so a single comparison
  // covers the remaining fields.
  back.chosen = r.chosen;
  EXPECT_EQ(back, r);
}

// The text is the id with a full stop, so an expected sentence can be written down from its id
// alone.
text::Sentence said(const char* id) { return text::Sentence(id, {}, std::string(id) + "."); }

// A filled-in report for either setting. Only its JSON form matters to these tests, so before is 1
// for both and the outcome is fixed.
edit::EditReport edit_report(edit::EditSetting setting, std::uint16_t wanted) {
  edit::EditReport e;
  e.uid = kUid;
  e.setting = setting;
  e.before = 1;
  e.wanted = wanted;
  e.after = wanted;
  e.outcome = edit::EditOutcome::Changed;
  e.sentence = said("edit-changed");
  return e;
}

findings::symptom::Evidence evidence(const char* id) {
  findings::symptom::Evidence e;
  e.severity = findings::assess::Severity::Warning;
  e.section = findings::symptom::Section::Config;
  e.sentence = said(id);
  return e;
}

// Sets the fields that are written whatever their value and leaves the others at their defaults.
// Its JSON is therefore the shortest a record can have, and the reading table builds its cases by
// editing that text.
SweepRecord bare_record() {
  SweepRecord r;
  r.uid = kUid;
  r.check = SweepCheck::Snapshot;
  r.started_at_unix_ms = 1000;
  r.ended_at_unix_ms = 2000;
  r.personality_count = 3;
  r.original = {1, 100};
  r.restored = true;
  r.summary = said("sweep-summary");
  return r;
}

// Fills the optional parts at least once, so that the key lists below can name the complete set. A
// new optional field needs a value here, or its writing goes untested.
SweepRecord full_record() {
  SweepRecord r = bare_record();
  r.model = "Aura";
  r.check = SweepCheck::Load;
  SweepColumn checked;
  checked.personality = 1;
  checked.description = "Standard";
  checked.footprint = 16;
  // Different from the footprint above, so that one of them read into the other's field would
  // break the comparison after the round trip.
  checked.device_info_footprint = 12;
  checked.outcome = ColumnOutcome::Checked;
  checked.entered = edit_report(edit::EditSetting::Personality, 1);
  checked.sentence = said("sweep-column-read");
  checked.taken_at_unix_ms = 1500;
  checked.rollup = findings::assess::Severity::Warning;
  checked.lines = {evidence("config-footprint-stuck")};
  checked.load = load::LoadReport{};
  checked.load->uid = kUid;
  checked.walk = walk::WalkRecord{};
  checked.walk->uid = kUid;
  // One channel with a failed verdict and its trailing members empty, enough to take the nested
  // walk through writing and reading.
  checked.walk->channels = {{5, "Pan", walk::NameSource::Fixture, walk::Verdict::Fail, {}, {}, {}}};
  checked.check_failed = said("sweep-load-failed");
  // No description and no footprint are set, which gives the smallest column there is.
  SweepColumn not_reached;
  not_reached.personality = 2;
  not_reached.outcome = ColumnOutcome::NotReached;
  not_reached.sentence = said("sweep-not-reached");
  r.columns = {checked, not_reached};
  // One difference with a line and one without, since the line key has to vanish when there is
  // none.
  r.differences = {{DifferenceKind::Line, {1}, evidence("config-footprint-stuck"),
                    said("sweep-only-in")},
                   {DifferenceKind::ChannelFailed, {1}, std::nullopt, said("sweep-channel-failed")}};
  r.restored = false;
  r.restore = {edit_report(edit::EditSetting::Personality, 1),
               edit_report(edit::EditSetting::Address, 100)};
  r.incomplete = true;
  r.notes = {said("sweep-load-order")};
  r.problems = {said("sweep-address-not-restored")};
  return r;
}

TEST(SweepRecordJson, WrittenWithoutNullsOrEmptyExtras) {
  const SweepRecord bare = bare_record();
  // The empty columns and differences are still written, while model, restore, incomplete, notes
  // and problems are absent. The first two are required when read back, so leaving them out would
  // make the record unreadable.
  EXPECT_EQ(json::write(bare),
            R"({"uid":"7FF0:00000010","check":"snapshot","started_at_unix_ms":1000,)"
            R"("ended_at_unix_ms":2000,"personality_count":3,)"
            R"("original":{"personality":1,"address":100},"columns":[],"differences":[],)"
            R"("restored":true,"summary":{"id":"sweep-summary","args":{},"text":"sweep-summary."}})");
  EXPECT_EQ(json::read<SweepRecord>(json::write(bare)).value(), bare);

  const SweepRecord full = full_record();
  const auto written = nlohmann::ordered_json::parse(json::write(full));
  // The order is part of the check: the optional keys sit at their own places among the others and
  // are not gathered at the end.
  EXPECT_EQ(keys_of(written),
            (std::vector<std::string>{"uid", "model", "check", "started_at_unix_ms",
                                      "ended_at_unix_ms", "personality_count", "original",
                                      "columns", "differences", "restored", "restore",
                                      "incomplete", "summary", "notes", "problems"}));
  EXPECT_EQ(keys_of(written["columns"][0]),
            (std::vector<std::string>{"personality", "description", "footprint",
                                      "device_info_footprint", "outcome", "entered", "sentence",
                                      "taken_at_unix_ms", "rollup", "lines", "load", "walk",
                                      "check_failed"}));
  // A mode never reached: three keys when the list gave neither description nor footprint.
  EXPECT_EQ(written["columns"][1].dump(),
            R"({"personality":2,"outcome":"not_reached","sentence":{"id":"sweep-not-reached",)"
            R"("args":{},"text":"sweep-not-reached."}})");
  EXPECT_EQ(keys_of(written["differences"][0]),
            (std::vector<std::string>{"kind", "personalities", "line", "sentence"}));
  // The channel difference has no line, so its key is missing here, whereas the difference before
  // it has all four.
  EXPECT_EQ(keys_of(written["differences"][1]),
            (std::vector<std::string>{"kind", "personalities", "sentence"}));
  EXPECT_EQ(written["differences"][1]["kind"], "channel_failed");

  // Three ways out and back, compact text, indented text and a JSON value, must each give an equal
  // record for the smallest and the fullest shape.
  for (const SweepRecord& r : {bare, full}) {
    EXPECT_EQ(json::read<SweepRecord>(json::write(r)).value(), r);
    EXPECT_EQ(json::read<SweepRecord>(json::write_pretty(r)).value(), r);
    EXPECT_EQ(json::from_value<SweepRecord>(json::to_value(r)).value(), r);
  }
  EXPECT_THAT(json::write_pretty(bare), HasSubstr("{\n  \"uid\": \"7FF0:00000010\",\n"));
}

TEST(SweepRecordJson, ReadingTable) {
  const std::string bare = json::write(bare_record());
  // `bare` with `extra` spliced in before its closing brace.
  const auto with = [&](const std::string& extra) {
    // Drops the closing brace, adds the extra member and closes the object again. Splicing text
    // keeps duplicate keys, which a parsed object could not hold.
    return bare.substr(0, bare.size() - 1) + "," + extra + "}";
  };
  const auto without = [&](const std::string& key) {
    // Parsed as ordered_json so that the remaining keys keep their places and the missing one is
    // the sole change.
    nlohmann::ordered_json v = nlohmann::ordered_json::parse(bare);
    v.erase(key);
    return v.dump();
  };
  // Read equal to the bare record.
  for (const std::string& text :
       {with(R"("incomplete":false)"), with(R"("restore":[])"), with(R"("model":null)"),
        with(R"("notes":[],"problems":[])"), with(R"("future":{"a":[1]})")}) {
    // Writing a default out in full, giving null for the model, or adding an unknown key with
    // nested content makes no difference to what is read.
    const auto r = json::read<SweepRecord>(text);
    ASSERT_TRUE(r) << text << ": " << r.error().message();
    EXPECT_EQ(*r, bare_record()) << text;
  }
  const auto long_model = json::read<SweepRecord>(with("\"model\":\"" + std::string(8000, 'm') + "\""));
  ASSERT_TRUE(long_model);
  // A model that is too long is shortened, not refused: 8000 characters come back as 7623.
  EXPECT_EQ(long_model->model, std::string(7623, 'm'));

  struct Case {
    std::string text;
    std::string error;
  };
  // A list does not take null, although the model does. The counts given to replace are the
  // lengths of the text taken out, 13 for "address":100 with its quotes, and must follow any
  // change to the builder's values. Limits are those of the types: 70000 is past 65535, and 256 is
  // past 255. A fault inside a column or a difference refuses the whole record.
  const std::vector<Case> refused = {
      {without("summary"), "missing field `summary`"},
      {without("original"), "missing field `original`"},
      {without("columns"), "missing field `columns`"},
      {without("differences"), "missing field `differences`"},
      {without("restored"), "missing field `restored`"},
      {with(R"("check":"walk")"), "duplicate field `check`"},
      {with(R"("restore":null)"), "invalid type: null"},
      {std::string(R"({"uid":"7FF0:00000010","check":"Load")") + bare.substr(bare.find(",\"started")),
       "unknown variant `Load`"},
      {std::string(bare).replace(bare.find("\"address\":100"), 13, "\"address\":70000"), "70000"},
      {std::string(bare).replace(bare.find("\"personality_count\":3"), 21,
                                 "\"personality_count\":256"),
       "256"},
      {std::string(bare).replace(bare.find("\"columns\":[]"), 12, "\"columns\":[7]"),
       "struct SweepColumn"},
      {std::string(bare).replace(bare.find("\"differences\":[]"), 16,
                                 R"("differences":[{"kind":"colour","personalities":[],)"
                                 R"("sentence":{"id":"x","args":{},"text":"x"}}])"),
       "unknown variant `colour`"},
      {std::string(bare).replace(bare.find("\"differences\":[]"), 16,
                                 R"("differences":[{"kind":"line","personalities":[1]}])"),
       "missing field `sentence`"},
      {"5", "struct SweepRecord"},
  };
  for (const Case& c : refused)
    EXPECT_THAT(error_of(json::read<SweepRecord>(c.text)), HasSubstr(c.error)) << c.text;
  // The counterpart to the 70000 case: the same splice with 512 is read, so it was the number that
  // was refused there and not the way the text was built.
  EXPECT_TRUE(json::read<SweepRecord>(std::string(bare).replace(bare.find("\"address\":100"), 13,
                                                                 "\"address\":512")));
}

TEST(SweepColumnJson, ReadingTable) {
  const std::string sentence = R"("sentence":{"id":"s","args":{},"text":"s"})";
  // Left without its closing brace, so that a case can add members or just close it.
  const std::string head = R"({"personality":1,"outcome":"checked",)" + sentence;
  const auto column = [](const std::string& text) { return json::read<SweepColumn>(text); };

  // Null and missing optionals read alike and are not written back.
  const auto missing = column(head + "}");
  // The smallest column that reads: three keys. It is the yardstick for the null cases that
  // follow.
  ASSERT_TRUE(missing) << missing.error().message();
  EXPECT_TRUE(missing->lines.empty());
  for (const char* key : {"description", "footprint", "device_info_footprint", "entered",
                          "taken_at_unix_ms", "rollup", "load", "walk", "check_failed"}) {
    const auto nulled = column(head + ",\"" + key + "\":null}");
    ASSERT_TRUE(nulled) << key << ": " << nulled.error().message();
    // Null has to leave the field unset, not zero or empty, or the two columns would differ.
    EXPECT_EQ(*nulled, *missing) << key;
    // A plain text search is enough, because the three remaining members contain none of these key
    // names.
    EXPECT_EQ(json::write(*nulled).find(key), std::string::npos) << key;
  }
  EXPECT_EQ(json::write(*missing).find("lines"), std::string::npos);
  // An empty list counts as the default, and an unknown key is passed over together with its
  // nested value.
  EXPECT_EQ(column(head + R"(,"lines":[],"future":[1,{"x":2}]})").value(), *missing);
  // The reader sets no lower bound of its own: 0 is read as it stands, and so is 65535, the
  // largest value a std::uint16_t holds.
  EXPECT_EQ(column(R"({"personality":0,"outcome":"not_reached",)" + sentence + "}")->personality, 0);
  EXPECT_EQ(column(head + R"(,"footprint":65535})")->footprint, 65535);

  // Cleaned and cut, never refused.
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  // The limit is counted in bytes but does not split a character. 7622 letters and a three-byte
  // sign make 7625 bytes; cutting at 7623 would leave one byte of the sign, so the sign goes
  // entirely and 7622 remain. In the last pair the escapes are JSON's own: the tab turns into a
  // space and the control character U+0007 disappears.
  for (const auto& [given, kept] : std::vector<std::pair<std::string, std::string>>{
           {std::string(8000, 'a'), std::string(7623, 'a')},
           {std::string(7622, 'a') + euro, std::string(7622, 'a')},
           {"Mode\\t16\\u0007ch", "Mode 16ch"},
       }) {
    const auto r = column(head + R"(,"description":")" + given + "\"}");
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->description, kept);
  }

  struct Case {
    std::string text;
    std::string error;
  };
  // Null is refused for the required members and for lines, in contrast to the optional ones
  // above; for the outcome the message is "expected value" and not the usual "invalid type". Enum
  // names are matched exactly, so neither Checked nor notReached passes for the written forms. A
  // fraction is no footprint. Faults in nested evidence or in a nested load refuse the column too.
  const std::vector<Case> refused = {
      {head + R"(,"lines":null})", "invalid type: null"},
      {R"({"outcome":"checked",)" + sentence + "}", "missing field `personality`"},
      {R"({"personality":null,"outcome":"checked",)" + sentence + "}", "invalid type: null"},
      {R"({"personality":1,)" + sentence + "}", "missing field `outcome`"},
      {R"({"personality":1,"outcome":null,)" + sentence + "}", "expected value"},
      {R"({"personality":1,"outcome":"checked"})", "missing field `sentence`"},
      {R"({"personality":1,"outcome":"checked","sentence":null})", "invalid type: null"},
      {R"({"personality":256,"outcome":"checked",)" + sentence + "}", "256"},
      {head + R"(,"footprint":65536})", "65536"},
      {head + R"(,"footprint":1.5})", "1.5"},
      {R"({"personality":1,"outcome":"Checked",)" + sentence + "}",
       "unknown variant `Checked`, expected one of `checked`, `skipped`, `failed`, `not_reached`"},
      {R"({"personality":1,"outcome":"notReached",)" + sentence + "}", "unknown variant `notReached`"},
      {head + R"(,"description":"a","description":"b"})", "duplicate field `description`"},
      {head + R"(,"lines":[{"severity":"loud"}]})", "unknown variant `loud`"},
      {head + R"(,"load":{"uid":"7FF0:00000010"}})", "missing field"},
      {"\"checked\"", "struct SweepColumn"},
      {"null", "struct SweepColumn"},
  };
  for (const Case& c : refused) EXPECT_THAT(error_of(column(c.text)), HasSubstr(c.error)) << c.text;
}

TEST(SweepRecordJson, Schema) {
  // Asks for the schema of what may be read, so the required lists have to agree with the "missing
  // field" refusals in the tables above.
  const nlohmann::json doc = json::schema_document<SweepRecord>(json::SchemaForm::Read);
  // These ten are the keys that bare_record writes. Arrays compare in order, so the sequence is
  // checked along with the names.
  EXPECT_EQ(doc["required"],
            nlohmann::json({"uid", "check", "started_at_unix_ms", "ended_at_unix_ms",
                            "personality_count", "original", "columns", "differences", "restored",
                            "summary"}));
  const nlohmann::json& defs = doc["$defs"];
  // The nested types are looked up by name under $defs, and the lines below index into them, so a
  // renamed type shows up here first.
  for (const char* def : {"Original", "SweepCheck", "SweepColumn", "ColumnOutcome",
                          "SweepDifference", "DifferenceKind", "Uid", "Sentence", "EditReport",
                          "Evidence", "LoadReport", "WalkRecord"})
    EXPECT_TRUE(defs.contains(def)) << def;
  // The same three keys that a column for a mode not reached is written with.
  EXPECT_EQ(defs["SweepColumn"]["required"], nlohmann::json({"personality", "outcome", "sentence"}));
  EXPECT_EQ(defs["SweepDifference"]["required"],
            nlohmann::json({"kind", "personalities", "sentence"}));
  EXPECT_EQ(defs["Original"]["required"], nlohmann::json({"personality", "address"}));
  EXPECT_EQ(defs["SweepCheck"]["description"], "What is run in each mode.");
  // Entries follow the order of the enum's names, as in the error text "snapshot, load, walk", so
  // index 1 is load. For ColumnOutcome index 1 is skipped. The line breaks inside the descriptions
  // are part of the match.
  EXPECT_EQ(defs["SweepCheck"]["oneOf"][1]["description"],
            "The report, then the footprint driven and its sensors read\n"
            "([`veltrix_diagnostics::load`]).");
  EXPECT_EQ(defs["ColumnOutcome"]["oneOf"][1]["description"],
            "Not entered: its footprint would run past 512 at the unit's\naddress. Nothing was "
            "sent.");
  EXPECT_EQ(defs["DifferenceKind"]["oneOf"].size(), 4u);
  const nlohmann::json& p = doc["properties"];
  EXPECT_EQ(p["personality_count"]["format"], "uint8");
  EXPECT_EQ(p["ended_at_unix_ms"]["format"], "uint64");
  // Null is allowed for the model because the reader takes it as missing.
  EXPECT_EQ(p["model"]["type"], nlohmann::json({"string", "null"}));
  EXPECT_EQ(p["restored"]["description"],
            "The unit reads back in its original personality and at its original\naddress. "
            "`false` is the line to read first.");
  EXPECT_EQ(defs["Original"]["properties"]["address"]["format"], "uint16");
  const nlohmann::json& column = defs["SweepColumn"]["properties"];
  EXPECT_EQ(column["footprint"]["format"], "uint16");
  // Just "array", without null, in line with the refusal of "lines":null.
  EXPECT_EQ(column["lines"]["type"], "array");
  EXPECT_EQ(column["sentence"]["description"], "What the column came to, in a sentence.");

  // Written records of every shape meet the served schema; broken ones do not.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string schema = json::schema_text(doc);
  // Both broken documents start from the full record and differ from it in one point, so a failed
  // validation can be put down to that point. Key order is lost in this parse, which does not
  // matter to a schema.
  nlohmann::json no_summary = nlohmann::json::parse(json::write(full_record()));
  no_summary.erase("summary");
  nlohmann::json bad_outcome = nlohmann::json::parse(json::write(full_record()));
  bad_outcome["columns"][0]["outcome"] = "Checked";
  // The trailing false marks a document that must fail validation. The empty string returned means
  // that the three written forms passed and the two broken ones did not.
  EXPECT_EQ(testing::check_schemas({
                {"bare", schema, json::write(bare_record())},
                {"full", schema, json::write(full_record())},
                {"pretty", schema, json::write_pretty(full_record())},
                {"no summary", schema, no_summary.dump(), false},
                {"bad outcome", schema, bad_outcome.dump(), false},
            }),
            "");
}

}  // namespace sweep_json_test
}  // namespace veltrix::tasks::sweep
