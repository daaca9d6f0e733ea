// Finding and Severity: making, the worst severity, the JSON forms written,
// both readers with their refusals, and both schema forms checked by
// python3-jsonschema against written findings.
#include "veltrix/findings/assess/finding.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::assess {
namespace finding_test {

using text::Arg;
using text::Locale;
using text::Message;
using Json = nlohmann::json;

// `worst` relies on the order of the enumerators, so a severity inserted out of rank would change
// its answers.
TEST(Severity, WorstByRank) {
  // An empty list counts as `Ok`, so a device with no findings is not flagged.
  EXPECT_EQ(worst({}), Severity::Ok);
  EXPECT_EQ(worst({Severity::Warning, Severity::Ok}), Severity::Warning);
  EXPECT_EQ(worst({Severity::Ok, Severity::Error, Severity::Warning}), Severity::Error);
  // A vector is taken as well as a braced list, and repeated values make no difference.
  const std::vector<Severity> oks(3, Severity::Ok);
  EXPECT_EQ(worst(oks), Severity::Ok);
  EXPECT_LT(Severity::Ok, Severity::Warning);
  EXPECT_LT(Severity::Warning, Severity::Error);
}

// Severity is written as a bare string, but both readers also take an object with the name as its
// one key and null as its value.
TEST(Severity, ReadAndRefused) {
  EXPECT_EQ(json::write(Severity::Warning), "\"warning\"");
  EXPECT_EQ(json::to_value(Severity::Error), Json("error"));
  EXPECT_EQ(*json::read<Severity>(R"({"warning": null})"), Severity::Warning);
  EXPECT_EQ(*json::from_value<Severity>(Json::parse(R"({"error": null})")), Severity::Error);
  // Names are case-sensitive in both shapes, and both give the same refusal.
  for (const char* bad : {R"("Warning")", R"({"Warning": null})"}) {
    const auto r = json::read<Severity>(bad);
    ASSERT_FALSE(r.ok()) << bad;
    // `sentence()` is the refusal without its position; for errors from text, `message()` adds the
    // line and column.
    EXPECT_EQ(r.error().sentence(),
              "unknown variant `Warning`, expected one of `ok`, `warning`, `error`");
  }
  // A parsed value has no position to report, so here `message()` is the bare sentence.
  const auto v = json::from_value<Severity>(Json("Warning"));
  ASSERT_FALSE(v.ok());
  EXPECT_EQ(v.error().message(),
            "unknown variant `Warning`, expected one of `ok`, `warning`, `error`");
  // The rank as a number is refused: only names are read.
  EXPECT_FALSE(json::from_value<Severity>(Json(1)).ok());
}

// The text is rendered in the constructor and stored beside the id and arguments, so a finding can
// be shown without a locale at hand.
TEST(Finding, RendersOnceAndKeepsTheMessage) {
  const Finding f(Severity::Error, Message("config-no-footprint"), Locale());
  EXPECT_EQ(f.severity, Severity::Error);
  EXPECT_EQ(f.id, "config-no-footprint");
  EXPECT_TRUE(f.args.empty());
  EXPECT_EQ(f.text, "Device has no DMX footprint.");
  // The argument is kept as the integer 300 as well as being put into the text.
  const Finding g(Severity::Ok, Message("identify-timeout").arg("seconds", 300), Locale());
  EXPECT_EQ(g.args.at("seconds"), Arg(300));
  EXPECT_EQ(g.text, "Identify turns itself off after 300 s.");
  // The message can be got back from a finding, which is what allows rendering it again in another
  // locale.
  EXPECT_EQ(g.sentence().id(), "identify-timeout");
}

TEST(Finding, WrittenForm) {
  // This constructor takes the text as given and looks nothing up, so a made-up id such as `x`
  // will do.
  EXPECT_EQ(json::write(Finding(Severity::Ok, "x", {}, "t")),
            R"({"severity":"ok","id":"x","args":{},"text":"t"})");
  // Arguments in ascending byte order whatever order they were added in;
  // floats keep ".0", a non-finite float is null, integers stay integers.
  const auto m = Message("x")
                     .arg("z", 50.0)
                     .arg("b", std::numeric_limits<double>::quiet_NaN())
                     .arg("a", -3)
                     .arg("B", "yes");
  // Byte order puts capitals first: added as `z`, `b`, `a`, `B`, the keys come out as `B`, `a`,
  // `b`, `z`.
  EXPECT_EQ(
      json::write(Finding(Severity::Warning, m.id(), m.args(), "t")),
      R"({"severity":"warning","id":"x","args":{"B":"yes","a":-3,"b":null,"z":50.0},"text":"t"})");
  // The pretty form indents by two spaces, keeps an empty map on one line as `{}` and adds no
  // newline at the end.
  EXPECT_EQ(
      json::write_pretty(Finding(Severity::Error, "x", {}, "t")),
      "{\n  \"severity\": \"error\",\n  \"id\": \"x\",\n  \"args\": {},\n  \"text\": \"t\"\n}");
  EXPECT_EQ(json::write(std::vector<Finding>{}), "[]");
}

// Preset ranges are written as null when absent and as {"min","max"} when
// present, by the record's own declaration.
TEST(Finding, SharedFieldFormsOfOtherRecords) {
  // Only `fade` is set below, so the same record shows a range that is present and one, `wait`,
  // that is absent. Unlike `through` in an unresolved entry, an absent range keeps its key.
  rdm::pid::e1_37_1::PresetInfo info;
  info.fade = rdm::pid::e1_37_1::TimeRange{0, 100};
  const std::string text = json::write(info);
  EXPECT_NE(text.find(R"("fade":{"min":0,"max":100})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("wait":null)"), std::string::npos) << text;
}

// Every row is read twice, straight from text and from an already parsed value, and both must give
// the same finding.
TEST(Finding, ReadFromTextAndValue) {
  const Finding full(Severity::Error, "config-no-footprint", {}, "Device has no DMX footprint.");
  struct Case {
    const char* text;
    Finding want;
  };
  // The rows cover an object, an array in field order, keys in another order with an unknown one
  // ignored, and missing `id` and `args` taking their defaults. In the last row the control
  // character inside `t` is dropped, so `v`, U+0007, `w` reads as `vw`. It also keeps 2 an integer
  // and 1.5 a float.
  const Case cases[] = {
      {R"({"severity":"error","id":"config-no-footprint","args":{},"text":"Device has no DMX footprint."})",
       full},
      {R"(["error", "config-no-footprint", {}, "Device has no DMX footprint."])", full},
      {R"({"text":"Device has no DMX footprint.","other":[1,2],"id":"config-no-footprint","severity":{"error":null}})",
       full},
      {R"({"severity": "warning", "text": "x"})", Finding(Severity::Warning, "", {}, "x")},
      {R"({"severity":"ok","id":"a","args":{"n":2,"f":1.5,"t":"v\u0007w"},"text":"x"})",
       Finding(Severity::Ok, "a", {{"n", Arg(2)}, {"f", Arg(1.5)}, {"t", Arg("vw")}}, "x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = json::read<Finding>(c.text);
    ASSERT_TRUE(t.ok()) << t.error().message();
    EXPECT_EQ(*t, c.want);
    const auto v = json::from_value<Finding>(Json::parse(c.text));
    ASSERT_TRUE(v.ok()) << v.error().message();
    EXPECT_EQ(*v, c.want);
  }
}

// The wording is part of what is tested, so a change to a reader's error text shows up here.
TEST(Finding, Refusals) {
  struct Case {
    const char* text;
    const char* from_text;   // the sentence reading the text
    const char* from_value;  // the sentence reading the parsed value; nullptr: as from_text
  };
  // In array form `id` and `args` can take defaults, so `["error"]` gets as far as index 3 before
  // `text` is found missing, and the length reported is 3, not 1. When both required fields are
  // missing, `severity` is named first. Five elements is where the readers differ: the text reader
  // stops at the unexpected rest, while the value reader knows the full length.
  const Case cases[] = {
      {R"({"id": "comms-errors", "text": "x"})", "missing field `severity`", nullptr},
      {R"({"severity": "ok"})", "missing field `text`", nullptr},
      {R"({"id": "x"})", "missing field `severity`", nullptr},
      {"[]", "invalid length 0, expected struct Finding with 4 elements", nullptr},
      {R"(["error"])", "invalid length 3, expected struct Finding with 4 elements", nullptr},
      {R"(["error", "x", {}, "t", 5])", "trailing characters",
       "invalid length 5, expected fewer elements in array"},
      {R"({"severity": "Warning", "text": "x"})",
       "unknown variant `Warning`, expected one of `ok`, `warning`, `error`", nullptr},
      {R"({"severity": "ok", "text": 3})", "invalid type: integer `3`, expected a string", nullptr},
      {R"({"severity": "ok", "text": "x", "args": {"a": [1]}})",
       "data did not match any variant of untagged enum Arg", nullptr},
      {"null", "invalid type: null, expected struct Finding", nullptr},
      {"\"ok\"", "invalid type: string \"ok\", expected struct Finding", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = json::read<Finding>(c.text);
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().sentence(), c.from_text);
    const auto v = json::from_value<Finding>(Json::parse(c.text));
    ASSERT_FALSE(v.ok());
    // Both readers share a sentence unless the row gives a second one.
    EXPECT_EQ(v.error().message(), c.from_value ? c.from_value : c.from_text);
  }
  // Tested from text only: a parsed JSON object holds one value per key, so the repeat is gone
  // before the value reader could see it.
  const auto dup = json::read<Finding>(R"({"severity":"ok","text":"a","text":"b"})");
  ASSERT_FALSE(dup.ok());
  EXPECT_EQ(dup.error().sentence(), "duplicate field `text`");
  // Only the start of the position is matched, leaving the exact column free.
  EXPECT_NE(dup.error().message().find(" at line 1 column "), std::string::npos);
}

TEST(Finding, ListsAreArraysOnly) {
  // Each element may use either form, so an object and an array can stand in the same list.
  const auto list =
      json::read<std::vector<Finding>>(R"([{"severity":"ok","text":"a"},["warning","b",{},"c"]])");
  ASSERT_TRUE(list.ok()) << list.error().message();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1], Finding(Severity::Warning, "b", {}, "c"));
  // Null is refused, not taken as an empty list, by both readers.
  EXPECT_FALSE(json::read<std::vector<Finding>>("null").ok());
  EXPECT_FALSE(json::from_value<std::vector<Finding>>(Json()).ok());
  // One bad element fails the whole list; the good one before it is not returned.
  const auto bad = json::from_value<std::vector<Finding>>(
      Json::parse(R"([{"severity":"ok","text":"a"},{"severity":"ok"}])"));
  ASSERT_FALSE(bad.ok());
  // The message names the missing field but not which element lacked it.
  EXPECT_EQ(bad.error().message(), "missing field `text`");
}

TEST(Finding, StoredTextIsCleanedAndCut) {
  // Grows by two bytes a step to exactly 10000, well past the limit checked below.
  std::string long_text;
  while (long_text.size() < 10000) long_text += "é";  // two bytes each
  // The id carries a zero-width space and a control character, both of which must be gone after
  // the round trip.
  const Finding f(Severity::Ok, "x\u200B\x01", {}, long_text);
  // The same finding goes round by way of text and by way of a value, and must come back the same
  // from both.
  for (const bool from_value : {false, true}) {
    const auto r = from_value ? json::from_value<Finding>(json::to_value(f))
                              : json::read<Finding>(json::write(f));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->id, "x");
    EXPECT_LE(r->text.size(), 7623u);
    // The limit is an odd 7623 bytes, and each character takes two. The 3811 that fit make 7622
    // bytes, and the one left over stays unused so that the text remains valid UTF-8.
    EXPECT_EQ(r->text.size(), 7622u);  // never half a character
    // What is kept is the start of the text, with no ellipsis or other mark added.
    EXPECT_EQ(r->text, long_text.substr(0, 7622));
  }
}

// The schema has two forms because reading is more lenient than writing. The first half checks the
// documents themselves, the second runs real findings through a validator.
TEST(Finding, Schemas) {
  const Json sev = json::schema_document<Severity>(json::SchemaForm::Read);
  EXPECT_EQ(sev["type"], "string");
  EXPECT_EQ(sev["enum"], Json::parse(R"(["ok","warning","error"])"));
  EXPECT_EQ(sev["description"], "Traffic-light severity. Ordered so `max()` gives the worst.");
  // The variants make one plain `enum` list, not a `oneOf` with an entry for each.
  EXPECT_FALSE(sev.contains("oneOf"));

  const Json read = json::schema_document<Finding>(json::SchemaForm::Read);
  const Json written = json::schema_document<Finding>(json::SchemaForm::Written);
  // Only the fields without a default are required on reading; `id` and `args` may be missing, in
  // line with the readers above.
  EXPECT_EQ(read["required"], Json::parse(R"(["severity","text"])"));
  // A written finding carries all four fields, so a consumer of output can count on `id` and
  // `args` being there.
  EXPECT_EQ(written["required"], Json::parse(R"(["severity","id","args","text"])"));
  // The severity is a reference into `$defs`, not a copy of its schema.
  EXPECT_EQ(read["properties"]["severity"], Json::parse(R"({"$ref":"#/$defs/Severity"})"));
  EXPECT_EQ(read["properties"]["id"]["default"], "");
  EXPECT_EQ(read["properties"]["id"]["description"],
            "Message id in the core's translation files (`config-address-fits`).");
  EXPECT_EQ(read["properties"]["args"]["default"], Json::object());
  EXPECT_EQ(read["properties"]["text"]["type"], "string");
  EXPECT_EQ(read["description"],
            "A plain-language observation with a severity: the message id and its\n"
            "arguments, and the sentence they rendered to in the session's locale.\n"
            "Compare on `id`, never on `text` — the text is for a reader, and\n"
            "[`crate::render`] can produce it again in another language.");

  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string read_schema = json::schema_text(read);
  const std::string written_schema = json::schema_text(written);
  // Has integer and float arguments, so the argument schema is tried with both kinds of number.
  const std::string made = json::write(Finding(Severity::Warning,
                                               Message("comms-errors")
                                                   .arg("total", 3)
                                                   .arg("short", 1)
                                                   .arg("length", 1)
                                                   .arg("checksum", 1)
                                                   .arg("f", 0.5),
                                               Locale()));
  // The short finding is the row that separates the forms: valid to read, invalid as output. The
  // rows marked false guard against a schema so loose that it accepts anything.
  const std::vector<testing::SchemaCase> cases = {
      {"written, read form", read_schema, made, true},
      {"written, written form", written_schema, made, true},
      {"severity alone", json::schema_text(sev), "\"warning\"", true},
      {"severity wrong case", json::schema_text(sev), "\"Warning\"", false},
      {"short finding, read form", read_schema, R"({"severity":"ok","text":"x"})", true},
      {"short finding, written form", written_schema, R"({"severity":"ok","text":"x"})", false},
      {"bad severity", read_schema, R"({"severity":"bad","text":"x"})", false},
      {"list argument", read_schema, R"({"severity":"ok","text":"x","args":{"a":[]}})", false},
  };
  EXPECT_EQ(testing::check_schemas(cases), "");
}

}  // namespace finding_test
}  // namespace veltrix::findings::assess
