// The symptom records' JSON forms: keys left out when empty, both readers and
// their refusals, the schemas against written records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::symptom {
namespace records_json_test {

using assess::Severity;
using text::Locale;
using text::Sentence;
using Json = nlohmann::json;

// The written form of Sentence("x", {}, "t"), byte for byte. The tests paste it into longer texts,
// so its key order and the absence of spaces must match the writer.
constexpr const char* kSentence = R"({"id":"x","args":{},"text":"t"})";

TEST(SymptomJson, Names) {
  // Goes over kSymptoms and not a list of its own, so a symptom added there is covered without
  // touching this loop.
  for (const Symptom s : kSymptoms) {
    const auto back = json::read<Symptom>(json::write(s));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, s);
  }
  EXPECT_EQ(json::write(std::vector<Symptom>{Symptom::WrongColors, Symptom::Dim}),
            R"(["wrong-colors","dim"])");
  // Besides a plain string, a name may come as an object with that one key and null. Both the text
  // reader and the value reader have to take it.
  EXPECT_EQ(*json::read<Symptom>(R"({"dim": null})"), Symptom::Dim);
  EXPECT_EQ(*json::from_value<Symptom>(Json::parse(R"({"dim": null})")), Symptom::Dim);
  // Shared by the two readers, which must refuse in the same words. The list follows the order of
  // kSymptoms, and "Dim" fails because names are case-sensitive.
  const char* unknown =
      "unknown variant `Dim`, expected one of `wrong-colors`, `flickers`, `no-response`, "
      "`moves-wrong`, `overheats`, `dim`, `wrong-address`";
  EXPECT_EQ(json::read<Symptom>(R"("Dim")").error().sentence(), unknown);
  EXPECT_EQ(json::from_value<Symptom>(Json("Dim")).error().message(), unknown);
  // A number is refused for its type, before any name is looked up, so the message lists no
  // variants.
  EXPECT_EQ(json::read<Symptom>("3").error().sentence(), "expected value");
  // Sections are written with an underscore, as in "self_test", while symptoms use hyphens.
  EXPECT_EQ(*json::read<Section>(R"("self_test")"), Section::SelfTest);
  EXPECT_EQ(*json::read<Section>(R"({"line": null})"), Section::Line);
  EXPECT_EQ(json::read<Section>(R"("Config")").error().sentence(),
            "unknown variant `Config`, expected one of `config`, `state`, `self_test`, `status`, "
            "`sensors`, `line`");
}

TEST(SymptomJson, WrittenForms) {
  const Sentence s("x", {}, "t");
  // Evidence with both optionals empty. Their keys must be left out altogether and not written as
  // null.
  const Evidence root{Severity::Warning, Section::Status, std::nullopt, s, std::nullopt};
  EXPECT_EQ(
      json::write(root),
      std::string(R"({"severity":"warning","section":"status","sentence":)") + kSentence + "}");
  // Filled by position: first and last time, reports, of, cleared, sentence. The differing numbers
  // would show up a swap of most neighbours.
  const Seen seen{1, 2, 1, 3, true, s};
  const Evidence full{Severity::Error, Section::SelfTest, 3, s, seen};
  EXPECT_EQ(
      json::write(full),
      std::string(R"({"severity":"error","section":"self_test","sub_device":3,"sentence":)") +
          kSentence +
          R"(,"seen":{"first_unix_ms":1,"last_unix_ms":2,"reports":1,"of":3,"cleared":true,"sentence":)" +
          kSentence + "}}");
  // The value form and the text form must hold the same data. Key order is not compared here, as
  // this Json type sorts its keys; the text comparisons above are what pin the order.
  EXPECT_EQ(json::to_value(full), Json::parse(json::write(full)));

  // Nothing was reported, so the reading has no evidence and no untied list, just the closing
  // line.
  const SymptomReading bare = reading_of(Symptom::Dim, {}, {}, Locale());
  const Json bare_value = json::to_value(bare);
  // Evidence is written even when it is empty, unlike the optional untied list.
  EXPECT_EQ(bare_value["evidence"], Json::array());
  EXPECT_FALSE(bare_value.contains("untied"));
  EXPECT_TRUE(bare_value.contains("unexplained"));
  // Checked on the text because it is the order of the keys that is wanted: symptom, then name.
  EXPECT_TRUE(json::write(bare).starts_with(R"({"symptom":"dim","name":{"id":"symptom-dim",)"));

  // The key "dimmer-topset" is what ties this to "Dim"; the sentence inside has the id "x", which
  // plays no part in the match.
  const std::vector<Candidate> explained = {{root, Candidate::Match::Id, "dimmer-topset"}};
  const Json with_evidence = json::to_value(reading_of(Symptom::Dim, explained, {}, Locale()));
  EXPECT_FALSE(with_evidence.contains("unexplained"));
  EXPECT_FALSE(with_evidence.contains("untied"));
  EXPECT_EQ(with_evidence["evidence"].size(), 1u);

  // The same evidence, now marked as the fixture's own words, moves from the evidence list to the
  // untied one.
  const std::vector<Candidate> untied = {{root, Candidate::Match::FixtureText, ""}};
  const SymptomReading with_untied = reading_of(Symptom::Dim, untied, {}, Locale());
  EXPECT_EQ(json::to_value(with_untied)["untied"].size(), 1u);
  // A stored reading's empty "untied" stays apart from a missing one.
  SymptomReading emptied = bare;
  // Makes the list present but empty. reading_of() does not produce this state, yet a stored
  // record may hold it.
  emptied.untied.emplace();
  EXPECT_EQ(json::to_value(emptied)["untied"], Json::array());
  EXPECT_NE(emptied, bare);
  // Covers the three states of the list (missing, filled, and present but empty), and each has to
  // survive writing and reading unchanged.
  for (const SymptomReading& r : {bare, with_untied, emptied}) {
    const auto back = json::read<SymptomReading>(json::write(r));
    ASSERT_TRUE(back.ok()) << back.error().message();
    EXPECT_EQ(*back, r);
  }
  Json null_untied = bare_value;
  // An explicit null reads as a missing list, while [] reads as an empty one.
  null_untied["untied"] = nullptr;
  const auto from_null = json::read<SymptomReading>(null_untied.dump());
  ASSERT_TRUE(from_null.ok()) << from_null.error().message();
  EXPECT_EQ(from_null->untied, std::nullopt);
}

TEST(SymptomJson, EvidenceAndSeenReaders) {
  const Sentence s("x", {}, "t");
  // Either `want` or `error` is used, depending on whether the text should be accepted.
  struct Case {
    std::string text;
    std::optional<Evidence> want;  // none: refused with `error`
    std::string error;
  };
  const Evidence plain{Severity::Warning, Section::Status, std::nullopt, s, std::nullopt};
  const Evidence sub{Severity::Warning, Section::Status, 7, s, std::nullopt};
  // The same mark as in with_seen below, as an object; a later row gives it as an array and must
  // read the same.
  const std::string seen =
      R"({"first_unix_ms":1,"last_unix_ms":2,"reports":1,"of":3,"cleared":false,"sentence":)" +
      std::string(kSentence) + "}";
  // The values must match the `seen` text above one by one, since the whole record is compared.
  const Evidence with_seen{Severity::Ok, Section::Line, std::nullopt, s,
                           Seen{1, 2, 1, 3, false, s}};
  // A record may be an object or an array in field order: severity, section, sub_device, sentence,
  // seen. A trailing `seen` may be left off, and unknown keys are skipped. Two elements are
  // refused with "length 3", not 2: the missing sub_device is optional and passes, so the reader
  // stops at the sentence, index 3. 65536 is one more than a sub-device number can hold.
  const Case cases[] = {
      {std::string(R"(["warning","status",null,)") + kSentence + "]", plain, ""},
      {std::string(R"(["warning","status",7,)") + kSentence + ",null]", sub, ""},
      {std::string(
           R"({"sub_device":null,"seen":null,"other":1,"severity":"warning","section":"status","sentence":)") +
           kSentence + "}",
       plain, ""},
      {std::string(R"(["ok","line",null,)") + kSentence + "," + seen + "]", with_seen, ""},
      {std::string(R"({"severity":"ok","section":"line","sentence":)") + kSentence +
           R"(,"seen":[1,2,1,3,false,)" + kSentence + "]}",
       with_seen, ""},
      {"[]", std::nullopt, "invalid length 0, expected struct Evidence with 5 elements"},
      {R"(["warning"])", std::nullopt,
       "invalid length 1, expected struct Evidence with 5 elements"},
      {R"(["warning","status"])", std::nullopt,
       "invalid length 3, expected struct Evidence with 5 elements"},
      {R"(["warning","status",null])", std::nullopt,
       "invalid length 3, expected struct Evidence with 5 elements"},
      {std::string(R"(["warning","status",null,)") + kSentence + ",null,1]", std::nullopt,
       "trailing characters"},
      {R"({})", std::nullopt, "missing field `severity`"},
      {R"({"severity":"ok","sentence":{"id":"x","text":"t"}})", std::nullopt,
       "missing field `section`"},
      {R"({"severity":"ok","section":"state"})", std::nullopt, "missing field `sentence`"},
      {std::string(R"({"severity":"ok","section":"state","sub_device":65536,"sentence":)") +
           kSentence + "}",
       std::nullopt, "invalid value: integer `65536`, expected u16"},
      {std::string(R"({"severity":"ok","section":"state","section":"line","sentence":)") +
           kSentence + "}",
       std::nullopt, "duplicate field `section`"},
      {std::string(R"({"severity":"ok","section":"Line","sentence":)") + kSentence + "}",
       std::nullopt,
       "unknown variant `Line`, expected one of `config`, `state`, `self_test`, `status`, "
       "`sensors`, `line`"},
      {std::string(R"({"severity":"ok","section":"line","sentence":)") + kSentence +
           R"(,"seen":{"first_unix_ms":1,"last_unix_ms":2,"reports":1,"cleared":true,"sentence":)" +
           kSentence + "}}",
       std::nullopt, "missing field `of`"},
      {std::string(R"({"severity":"ok","section":"line","sentence":)") + kSentence +
           R"(,"seen":[1,2,1])" + "}",
       std::nullopt, "invalid length 3, expected struct Seen with 6 elements"},
      {"\"warning\"", std::nullopt, "invalid type: string \"warning\", expected struct Evidence"},
  };
  for (const Case& c : cases) {
    // The input text names the failing row, as the rows have no names of their own.
    SCOPED_TRACE(c.text);
    const auto r = json::read<Evidence>(c.text);
    if (c.want) {
      // Stops before *r is read, and prints the reader's message for a text that should have been
      // accepted.
      ASSERT_TRUE(r.ok()) << r.error().message();
      EXPECT_EQ(*r, *c.want);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().sentence(), c.error);
    }
  }
}

TEST(SymptomJson, Schemas) {
  // This part needs no outside tool, so it runs even where the rest is skipped.
  const Json symptom = json::schema_document<Symptom>(json::SchemaForm::Read);
  EXPECT_EQ(symptom["type"], "string");
  EXPECT_EQ(symptom["enum"].size(), 7u);
  // Checking records against a schema is done by a Python module. Where it is missing the test
  // reports itself as skipped, not as passed.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const Sentence s("x", {}, "t");
  const Evidence root{Severity::Warning, Section::Status, std::nullopt, s, std::nullopt};
  // Has both optional keys, sub_device and seen, so the schema is also tried on a nested record.
  const Evidence full{Severity::Error, Section::Line, 3, s, Seen{1, 2, 1, 3, true, s}};
  // One candidate that stays untied and one that explains "Dim", so that reading has evidence, an
  // untied list and a closing line all at once.
  const std::vector<Candidate> candidates = {{root, Candidate::Match::FixtureText, ""},
                                             {full, Candidate::Match::Id, "dimmer-topset"}};
  std::vector<testing::SchemaCase> cases;
  // The same records must satisfy both schema forms, the one for reading and the one for writing.
  for (const auto form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const std::string schema = json::schema_text(json::schema_document<SymptomReading>(form));
    for (const Symptom sym : {Symptom::Dim, Symptom::Flickers})
      cases.push_back({std::string(json_name(sym)), schema,
                       json::write(reading_of(sym, candidates, {}, Locale())), true});
    // The counter-example: a record without its symptom has to be refused. Without such a case, a
    // schema that accepts anything would pass.
    cases.push_back(
        {"no symptom", schema, R"({"name":{"id":"x","args":{},"text":"t"},"evidence":[]})", false});
  }
  // All cases go through one call, and its text is empty when each came out as its flag says;
  // otherwise the text appears in the failure.
  EXPECT_EQ(testing::check_schemas(cases), "");
}

}  // namespace records_json_test
}  // namespace veltrix::findings::symptom
