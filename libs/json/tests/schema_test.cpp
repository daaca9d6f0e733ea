// Schema documents: both forms, definitions, nullable forms, keyword order,
// and a check with a real JSON Schema validator.

#include "veltrix/json/schema.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fixtures.hpp"
#include "veltrix/json/converted.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace json = veltrix::json;

namespace schema_test {

// The two forms are compared by taking "required" out of both, at the root and in every
// definition, and expecting the rest to be equal. A keyword other than "required" that depends on
// the form would fail here.
TEST(Schema, ReadAndWrittenFormsDifferOnlyInRequired) {
  const auto read = json::schema_document<fixture::Doc>(json::SchemaForm::Read);
  const auto written = json::schema_document<fixture::Doc>(json::SchemaForm::Written);
  EXPECT_EQ(read["$schema"], "https://json-schema.org/draft/2020-12/schema");
  EXPECT_EQ(read["title"], "Doc");
  // A braced list of plain strings becomes a JSON array. The double braces used further down, as
  // in {{"$ref", ...}}, hold a pair that starts with a string and so become an object.
  EXPECT_EQ(read["required"], nlohmann::json({"taken", "code", "readings"}));
  // The written form adds source, list and leftover, the root members that carry a "default"
  // below: a reader may miss them, a writer puts them in. The members universe, counters and lone
  // are required in neither form.
  EXPECT_EQ(written["required"],
            nlohmann::json({"taken", "code", "source", "list", "readings", "leftover"}));
  auto a = read, b = written;
  a.erase("required");
  b.erase("required");
  for (auto* d : {&a, &b})
    for (auto& [name, def] : (*d)["$defs"].items()) def.erase("required");
  EXPECT_EQ(a, b);

  const auto& p = read["properties"];
  // Defined types are referenced; optional ones take the nullable forms.
  EXPECT_EQ(p["code"], nlohmann::json({{"$ref", "#/$defs/Code"}}));
  // Draft 2020-12 lets other keywords stand beside "$ref", so the default and the description need
  // no wrapper around the reference.
  EXPECT_EQ(p["source"], nlohmann::json::parse(R"({"$ref":"#/$defs/Source","default":"unknown",
      "description":"Which source answered."})"));
  // A reference has no "type" of its own to widen, so null comes in as a second branch of anyOf.
  // The universe member below has a plain type, and there null just joins the type list.
  EXPECT_EQ(p["list"],
            nlohmann::json::parse(
                R"({"anyOf":[{"$ref":"#/$defs/ListKind"},{"type":"null"}],"default":null})"));
  // The maximum is 32767, although the format is uint16, which reaches 65535: the bound comes from
  // the member's own type and is tighter than the format.
  EXPECT_EQ(p["universe"],
            nlohmann::json::parse(R"({"type":["integer","null"],"format":"uint16","minimum":0,
      "maximum":32767,"description":"The universe it was read on."})"));
  EXPECT_EQ(p["leftover"],
            nlohmann::json::parse(R"({"type":"integer","format":"uint","minimum":0,"default":0,
      "description":"Bytes not understood."})"));
  EXPECT_EQ(p["readings"],
            nlohmann::json::parse(R"({"type":"array","items":{"$ref":"#/$defs/Reading"}})"));
  EXPECT_EQ(p["counters"],
            nlohmann::json::parse(
                R"({"type":"object","additionalProperties":{"type":"integer","format":"int64"}})"));
  // A member that may be absent but was given no default shows no "default" keyword at all, rather
  // than a null one.
  EXPECT_FALSE(p["lone"].contains("default"));

  // Each defined type once, however often it is used; no definition for
  // lists or optionals.
  std::vector<std::string> names;
  for (auto& [name, def] : read["$defs"].items()) names.push_back(name);
  // The names come out sorted because nlohmann::json keeps object keys in order, so this list says
  // nothing about which type was met first. Doc is not among them, since the root is the document
  // itself.
  EXPECT_EQ(names, (std::vector<std::string>{"Code", "ListKind", "Lone", "Point", "Reading",
                                             "Severity", "Source"}));
  const auto& reading = read["$defs"]["Reading"];
  EXPECT_EQ(reading["description"], "One sensor as read.");
  EXPECT_EQ(reading["required"], nlohmann::json({"number", "label", "severity", "scale"}));
  EXPECT_EQ(written["$defs"]["Reading"]["required"],
            nlohmann::json({"number", "label", "value", "severity", "points", "scale"}));
  EXPECT_EQ(reading["properties"]["value"]["type"], nlohmann::json({"integer", "null"}));
  EXPECT_EQ(reading["properties"]["code"],
            nlohmann::json::parse(R"({"anyOf":[{"$ref":"#/$defs/Code"},{"type":"null"}]})"));
  // An enumeration with described values is a oneOf of constants, so that a description can sit on
  // a single value. "error" has none, and the keyword is left out rather than written empty.
  EXPECT_EQ(read["$defs"]["Severity"],
            nlohmann::json::parse(R"({"description":"How bad a finding is.","oneOf":[
      {"type":"string","const":"ok","description":"Nothing wrong."},
      {"type":"string","const":"warning","description":"Worth a look."},
      {"type":"string","const":"error"}]})"));
  EXPECT_FALSE(read["$defs"]["Point"].contains("description"));
  // Without additionalProperties the schema accepts members it does not know.
  EXPECT_FALSE(read["$defs"]["Point"].contains("additionalProperties"));
}

TEST(Schema, DocumentTextListsKeywordsInDocumentOrder) {
  // The text is compared as a string because the order is what is tested. The tree keeps its keys
  // sorted, which would put "properties" before "title", so the order seen here has to come from
  // schema_text().
  const std::string text = json::schema_text(
      json::schema_document<fixture::Point>(json::SchemaForm::Read), json::Layout::Compact);
  EXPECT_EQ(
      text,
      R"({"$schema":"https://json-schema.org/draft/2020-12/schema","title":"Point","type":"object",)"
      R"("properties":{"x":{"description":"Across.","type":"integer","format":"uint8","maximum":255,"minimum":0},)"
      R"("y":{"description":"Down.","type":"integer","format":"int16","maximum":32767,"minimum":-32768}},)"
      R"("required":["x","y"]})");
  const std::string doc =
      json::schema_text(json::schema_document<fixture::Reading>(json::SchemaForm::Read));
  EXPECT_LT(doc.find("\"title\""), doc.find("\"description\": \"One sensor as read.\""));
  EXPECT_LT(doc.find("\"required\""), doc.find("\"$defs\""));
  // Reordering must not lose or change a keyword: parsed again, the text equals the tree it was
  // made from.
  EXPECT_EQ(nlohmann::json::parse(doc),
            json::schema_document<fixture::Reading>(json::SchemaForm::Read));
}

// Definitions are told apart by codec and not by name alone. A second codec called Point gets
// Point2, and asking for the first one again still gives Point, so references handed out earlier
// stay right.
TEST(Schema, SameNameOfTwoTypesGetsANumber) {
  json::SchemaBuilder b(json::SchemaForm::Read);
  static const json::Record<fixture::Wrap> another("Point");
  EXPECT_EQ(b.schema_of(json::codec_of<fixture::Point>()),
            nlohmann::json({{"$ref", "#/$defs/Point"}}));
  EXPECT_EQ(b.schema_of(another), nlohmann::json({{"$ref", "#/$defs/Point2"}}));
  EXPECT_EQ(b.schema_of(json::codec_of<fixture::Point>()),
            nlohmann::json({{"$ref", "#/$defs/Point"}}));
}

// Validates written documents against the schemas with Python's jsonschema.
TEST(Schema, WrittenDocumentsValidateAgainstBothForms) {
  if (std::system("/usr/bin/python3 -c 'import jsonschema' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 with the jsonschema module is not installed";
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("veltrix-json-schema-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto put = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before Python opens it.
    std::ofstream(dir / name) << text;
  };
  fixture::Doc full;
  full.universe = fixture::Universe{7};
  full.list = fixture::ListKind::Standard;
  full.readings.push_back(
      {1, "T", 3, fixture::Severity::Error, {{1, 2}}, true, fixture::Code{1, 2}, 1.5});
  // A reading left at its defaults, next to the filled one, puts the empty optional members
  // through the validator too.
  full.readings.push_back({});
  full.counters = {{"a", 1}};
  full.lone = fixture::Lone::Only;
  put("read.json", json::schema_text(json::schema_document<fixture::Doc>(json::SchemaForm::Read)));
  put("written.json",
      json::schema_text(json::schema_document<fixture::Doc>(json::SchemaForm::Written)));
  put("full.json", json::write_pretty(full));
  // All members at their defaults: what the writer then leaves out must not be something the
  // written form requires.
  put("bare.json", json::write(fixture::Doc{}));
  // Just the three members the read form requires. The script expects the read form to accept it
  // and the written form to refuse it, as source, list and leftover are missing.
  put("minimal.json", R"({"taken":1,"code":"0001:00000002","readings":[]})");
  put("bad.json", R"({"taken":1,"code":"0001:00000002","readings":[{"number":300}]})");
  // Each assertion carries the name of its case, and "valid" is printed after the last one, so
  // that word alone means that all of them held. Both schemas are first checked against the
  // draft's own meta-schema.
  put("check.py", R"(
import json, sys, jsonschema
d = sys.argv[1]
load = lambda n: json.load(open(d + "/" + n))
read, written = load("read.json"), load("written.json")
for s in (read, written):
    jsonschema.Draft202012Validator.check_schema(s)
ok = lambda s, n: jsonschema.Draft202012Validator(s).is_valid(load(n))
assert ok(read, "full.json") and ok(written, "full.json"), "full"
assert ok(read, "bare.json") and ok(written, "bare.json"), "bare"
assert ok(read, "minimal.json"), "minimal read"
assert not ok(written, "minimal.json"), "minimal written"
assert not ok(read, "bad.json"), "bad"
print("valid")
)");
  // Error output is joined to the normal output, so when an assertion fails, the Python traceback
  // ends up in the comparison at the end and shows which case it was.
  const std::string cmd =
      "/usr/bin/python3 " + (dir / "check.py").string() + " " + dir.string() + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(out, "valid\n");
}

// A variant is an object with its tag as the one required key and no others allowed. That makes
// the oneOf work: {"text":{"text":"x"}} fits the second branch, and the first refuses it for the
// missing "integer" and the unknown "text".
TEST(Schema, TaggedValuesAreOneObjectPerVariant) {
  const auto doc = json::schema_document<fixture::Holder>(json::SchemaForm::Read);
  EXPECT_EQ(doc["properties"]["value"],
            nlohmann::json::parse(R"({"anyOf":[{"$ref":"#/$defs/Value"},{"type":"null"}]})"));
  EXPECT_EQ(doc["$defs"]["Value"],
            nlohmann::json::parse(R"({"description":"A decoded value.","oneOf":[
      {"type":"object","additionalProperties":false,"required":["integer"],"properties":{"integer":{
        "type":"object","required":["raw"],"properties":{
          "raw":{"type":"integer","format":"int128"},
          "label":{"type":["string","null"],"default":null},
          "scaled":{"type":["number","null"],"format":"double","description":"Scaled figure."}}}}},
      {"type":"object","additionalProperties":false,"required":["text"],"properties":{"text":{
        "type":"object","required":["text"],"properties":{"text":{"type":"string"}}}}}]})"));
  // Value is the only definition: the bodies of the variants are written in place and not filed
  // under names of their own.
  EXPECT_EQ(doc["$defs"].size(), 1u);
}

TEST(Schema, PairsArePrefixItems) {
  // prefixItems describes the elements by position but does not demand that they are there, nor
  // forbid further ones. The two bounds of 2 fix the length.
  EXPECT_EQ(json::schema_document<fixture::Limits>(json::SchemaForm::Read)["properties"]["range"],
            nlohmann::json::parse(
                R"({"type":"array","description":"Lowest and highest.","minItems":2,"maxItems":2,
              "prefixItems":[{"type":"number","format":"double"},{"type":"number","format":"double"}]})"));
}

}  // namespace schema_test

// ---- the builder's own rules ----

namespace schema_test {

struct Tree {
  std::string name;
  std::vector<Tree> children;
};
// Branch and Leaf hold lists of each other, so one has to be declared ahead. std::vector may be a
// member while its element type is still incomplete, as long as the type is completed before the
// list is used.
struct Leaf;
struct Branch {
  std::optional<std::uint8_t> weight;
  std::vector<Leaf> leaves;
};
struct Leaf {
  std::vector<Branch> branches;
};
// Serves as a root from which Branch and Leaf are reached, so that their cycle lies among the
// definitions and not at "#".
struct Forest {
  std::vector<Branch> branches;
  nlohmann::json anything;
};

// C++ leaves it undefined to enter this function again while its static is being built. The
// children field therefore must not ask for Tree's codec during construction, only later, when it
// is used.
const json::Codec& json_codec(const Tree*) {
  static const auto codec = json::Record<Tree>("Tree", "A node and what hangs from it.")
                                .field("name", &Tree::name)
                                .field("children", &Tree::children, "Nodes below.");
  return codec;
}
const json::Codec& json_codec(const Branch*) {
  static const auto codec = json::Record<Branch>("Branch")
                                .field("weight", &Branch::weight)
                                .field("leaves", &Branch::leaves);
  return codec;
}
const json::Codec& json_codec(const Leaf*) {
  static const auto codec = json::Record<Leaf>("Leaf").field("branches", &Leaf::branches);
  return codec;
}
const json::Codec& json_codec(const Forest*) {
  // defaulted() applies to the field named just before it, here "anything"; branches stays without
  // a default.
  static const auto codec = json::Record<Forest>("Forest")
                                .field("branches", &Forest::branches)
                                .field("anything", &Forest::anything, "Whatever was given.")
                                .defaulted();
  return codec;
}

TEST(Schema, NullableForms) {
  const auto j = [](const char* t) { return nlohmann::json::parse(t); };
  struct Case {
    const char* in;
    const char* out;
  };
  // Where "type" alone decides, null is added to it, once. With $ref, oneOf, if or allOf a wider
  // type would not help, as the other keyword could still refuse null, so the whole schema becomes
  // one branch of an anyOf. For the same reason the constant "x" turns into the enum ["x",null].
  // What admits null already, such as true or a type list with null in it, comes back unchanged.
  const Case cases[] = {
      {"true", "true"},
      {"false", R"({"type":"null"})"},
      {R"({"type":"string"})", R"({"type":["string","null"]})"},
      {R"({"type":"null"})", R"({"type":"null"})"},
      {R"({"type":["integer","string"]})", R"({"type":["integer","string","null"]})"},
      {R"({"type":["integer","null"]})", R"({"type":["integer","null"]})"},
      {R"({"type":"integer","format":"uint16","minimum":0,"maximum":65535})",
       R"({"type":["integer","null"],"format":"uint16","minimum":0,"maximum":65535})"},
      {R"({"type":"array","items":{"type":"string"}})",
       R"({"type":["array","null"],"items":{"type":"string"}})"},
      {R"({"$ref":"#/$defs/SweepToolCheck"})",
       R"({"anyOf":[{"$ref":"#/$defs/SweepToolCheck"},{"type":"null"}]})"},
      {R"({"type":"string","oneOf":[{"const":"a"}]})",
       R"({"anyOf":[{"type":"string","oneOf":[{"const":"a"}]},{"type":"null"}]})"},
      {R"({"if":{}})", R"({"anyOf":[{"if":{}},{"type":"null"}]})"},
      {R"({"allOf":[{}]})", R"({"anyOf":[{"allOf":[{}]},{"type":"null"}]})"},
      // A lone anyOf that already admits null is kept.
      {R"({"anyOf":[{"type":"string"},{"type":["integer","null"]}]})",
       R"({"anyOf":[{"type":"string"},{"type":["integer","null"]}]})"},
      // Not lone: wrapped.
      {R"({"anyOf":[{"type":"null"}],"description":"d"})",
       R"({"anyOf":[{"anyOf":[{"type":"null"}],"description":"d"},{"type":"null"}]})"},
      {R"({"type":"string","const":"x"})", R"({"type":["string","null"],"enum":["x",null]})"},
      {R"({"const":null})", R"({})"},
      {R"({"enum":["a","b"]})", R"({"enum":["a","b",null]})"},
      {R"({"enum":["a",null]})", R"({"enum":["a",null]})"},
      {R"({})", R"({})"},
  };
  // Both sides are compared as parsed trees, so key order and spacing do not count; the input is
  // printed to tell which case failed.
  for (const Case& c : cases) EXPECT_EQ(json::SchemaBuilder::nullable(j(c.in)), j(c.out)) << c.in;
}

// Two encodings are laid over each other. JSON Pointer writes ~ as ~0 and / as ~1, since a bare
// slash would start a new step in the path. Then bytes that a URI fragment cannot hold are
// percent-encoded one by one, so the two bytes of \xC3\xA9 give %C3%A9. The last case lists
// punctuation that is allowed there and stays as it is.
TEST(Schema, ReferenceNamesAreEncoded) {
  EXPECT_EQ(json::reference_name("SlotLevel2"), "SlotLevel2");
  EXPECT_EQ(json::reference_name("a~b/c"), "a~0b~1c");
  EXPECT_EQ(json::reference_name("x y<\xC3\xA9>"), "x%20y%3C%C3%A9%3E");
  EXPECT_EQ(json::reference_name("@!$&'()*+,-.:;=?_"), "@!$&'()*+,-.:;=?_");
}

TEST(Schema, TypesThatReachThemselves) {
  // The root's own type is "#"; it is never filed under "$defs".
  const auto tree = json::schema_document<Tree>(json::SchemaForm::Read);
  EXPECT_EQ(tree["properties"]["children"],
            nlohmann::json::parse(
                R"({"type":"array","items":{"$ref":"#"},"description":"Nodes below."})"));
  // The type reaches only itself, so there is nothing to file, and the empty "$defs" is left out
  // altogether.
  EXPECT_FALSE(tree.contains("$defs"));
  EXPECT_EQ(tree["title"], "Tree");

  // Two types reaching each other below the root: each built once, the inner
  // use a reference to the definition being built.
  const auto forest = json::schema_document<Forest>(json::SchemaForm::Written);
  // Building Branch leads to Leaf, which leads back to Branch. The second meeting has to give a
  // reference although the definition is not finished yet, or the builder would never come to an
  // end.
  EXPECT_EQ(forest["$defs"]["Branch"]["properties"]["leaves"]["items"],
            nlohmann::json({{"$ref", "#/$defs/Leaf"}}));
  EXPECT_EQ(forest["$defs"]["Leaf"]["properties"]["branches"]["items"],
            nlohmann::json({{"$ref", "#/$defs/Branch"}}));
  EXPECT_EQ(forest["$defs"]["Branch"]["properties"]["weight"],
            nlohmann::json::parse(R"({"type":["integer","null"],"format":"uint8","minimum":0,
                                      "maximum":255})"));
  // Any value is the schema true; with a description or default, an object.
  EXPECT_EQ(forest["properties"]["anything"],
            nlohmann::json::parse(R"({"description":"Whatever was given.","default":null})"));
  // In the written form "anything" is required in spite of its default, as the writer always puts
  // it in.
  EXPECT_EQ(forest["required"], nlohmann::json({"branches", "anything"}));
}

// Stands for a type whose whole schema is the boolean true. The conversions pass the string
// through unchanged, because the test below uses just the name and the schema.
const json::Codec& any_value() {
  static const json::Converted<std::string, std::string> codec(
      "Anything", [](json::SchemaBuilder&) -> nlohmann::json { return true; },
      [](const std::string& s) { return s; },
      [](std::string&& s, std::string& out) -> std::optional<std::string> {
        out = std::move(s);
        return std::nullopt;
      });
  return codec;
}
// The counterpart, with the schema false, which no value satisfies.
const json::Codec& no_value() {
  static const json::Converted<std::string, std::string> codec(
      "Nothing", [](json::SchemaBuilder&) -> nlohmann::json { return false; },
      [](const std::string& s) { return s; },
      [](std::string&& s, std::string& out) -> std::optional<std::string> {
        out = std::move(s);
        return std::nullopt;
      });
  return codec;
}

// A boolean has no room for "$schema" and "title", so the root is turned into an object of the
// same meaning. For true these two keywords are enough, as they restrict nothing. For false
// "not":{} is added: the empty schema accepts everything, and its negation nothing.
TEST(Schema, BooleanRootsBecomeObjects) {
  json::SchemaBuilder a(json::SchemaForm::Read);
  EXPECT_EQ(a.document(any_value()),
            nlohmann::json::parse(R"({"$schema":"https://json-schema.org/draft/2020-12/schema",
                                      "title":"Anything"})"));
  json::SchemaBuilder b(json::SchemaForm::Read);
  EXPECT_EQ(b.document(no_value()),
            nlohmann::json::parse(R"({"$schema":"https://json-schema.org/draft/2020-12/schema",
                                      "title":"Nothing","not":{}})"));
}

// Bounds are written out for the narrow widths. int64 and int128 have none, and uint32 and uint64
// keep just the minimum of 0, so there the format is the only trace of the upper limit.
TEST(Schema, IntegerForms) {
  json::SchemaBuilder b(json::SchemaForm::Read);
  const auto j = [](const char* t) { return nlohmann::json::parse(t); };
  EXPECT_EQ(b.schema_of(json::codec_of<std::int16_t>()),
            j(R"({"type":"integer","format":"int16","minimum":-32768,"maximum":32767})"));
  EXPECT_EQ(b.schema_of(json::codec_of<std::int64_t>()),
            j(R"({"type":"integer","format":"int64"})"));
  EXPECT_EQ(b.schema_of(json::codec_of<__int128>()), j(R"({"type":"integer","format":"int128"})"));
  EXPECT_EQ(b.schema_of(json::codec_of<std::uint32_t>()),
            j(R"({"type":"integer","format":"uint32","minimum":0})"));
  EXPECT_EQ(b.schema_of(json::codec_of<std::uint64_t>()),
            j(R"({"type":"integer","format":"uint64","minimum":0})"));
  // The size type has a codec to be asked for by name: on 64-bit Linux std::size_t and
  // std::uint64_t are the same type, so codec_of could not give them different formats.
  EXPECT_EQ(b.schema_of(json::usize_codec()),
            j(R"({"type":"integer","format":"uint","minimum":0})"));
  EXPECT_EQ(b.schema_of(json::codec_of<double>()), j(R"({"type":"number","format":"double"})"));
  // Where written values are checked by peers, a float admits the null a
  // non-finite number is written as.
  json::SchemaBuilder written(json::SchemaForm::Written);
  written.set_floats_admit_null(true);
  // Null is admitted here for two reasons, the optional and the float setting, and still must
  // appear in the type list once.
  EXPECT_EQ(written.schema_of(json::codec_of<std::optional<double>>()),
            j(R"({"type":["number","null"],"format":"double"})"));
}

}  // namespace schema_test
