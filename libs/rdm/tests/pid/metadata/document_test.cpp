// Reading description documents: the values read, the cleaning of texts and
// the one sentence each faulty document is refused with.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "fixtures.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"

namespace veltrix::rdm::pid::metadata {
namespace document_test {

using testing::kDimmer;
using testing::with_field;
using testing::with_response;

// Parses a text the test expects to be readable. A refusal is recorded without ending the test,
// and the caller goes on with a default Description, so later checks may fail as well. error() is
// read only when the parse failed. The value is moved out of the result, so the caller owns the
// description.
Description parse_ok(std::string_view text) {
  auto d = Description::parse(text);
  EXPECT_TRUE(d.ok()) << (d.ok() ? "" : d.error().message()) << "\n" << text;
  return d.ok() ? std::move(d).value() : Description{};
}

// Hands back the one field of get_response by reference. The reference points into `d`, so the
// description must be a named object that outlives it. The static `none` gives the failing path
// something to refer to after the function returns. ADD_FAILURE marks the test as failed but lets
// it run on.
const Field& only_field(const Description& d) {
  static const Field none{};
  // The presence test comes first, because `->fields` on an absent command would be undefined
  // behaviour.
  if (!d.get_response || d.get_response->fields.size() != 1) {
    ADD_FAILURE() << "expected one get_response field";
    return none;
  }
  return d.get_response->fields[0];
}

TEST(MetadataDocument, DimmerDescriptionReads) {
  // The fixture writes its numbers in decimal, as JSON has no hex: 32753 is 0x7FF1 and 36611 is
  // 0x8F03.
  const Description d = parse_ok(kDimmer);
  EXPECT_EQ(d.manufacturer_id, 0x7FF1);
  EXPECT_EQ(d.pid, 0x8F03);
  EXPECT_EQ(d.version, 1);
  EXPECT_EQ(d.name, "load_type");
  EXPECT_EQ(d.display_name, "Load Type");
  // This has to be an ASSERT, since the lines below dereference both optionals.
  ASSERT_TRUE(d.get_request && d.set_response);
  // "get_request": [] is a command that is present and carries no fields, which differs from a
  // command the document leaves out.
  EXPECT_EQ(d.get_request->kind, Command::Kind::Fields);
  EXPECT_TRUE(d.get_request->fields.empty());
  EXPECT_TRUE(d.set_response->fields.empty());
  // The fixture gives get_response and set_request the same field, so one body checks both. The
  // loop runs over pointers to the optionals, hence the double dereference in `(*c)->fields`.
  for (const auto* c : {&d.get_response, &d.set_request}) {
    ASSERT_TRUE(c->has_value());
    ASSERT_EQ((*c)->fields.size(), 1u);
    const auto& t = std::get<IntegerType>((*c)->fields[0].type);
    EXPECT_EQ(t.kind, IntKind::U8);
    EXPECT_EQ(t.restrict_to_labeled, true);
    // Indexes 1 and 3 are read below, so the label count must stop the test when it is wrong.
    ASSERT_EQ(t.labels.size(), 4u);
    EXPECT_EQ(t.labels[1].name, "led_driver");
    EXPECT_EQ(t.labels[1].display_name, "LED driver");
    EXPECT_EQ(t.labels[3].value, 3);
    EXPECT_TRUE(t.ranges.empty());
    // The fixture gives no units, prefixPower or prefixBase, and each must then read as unset.
    EXPECT_FALSE(t.units || t.prefix_power || t.prefix_base);
  }
  EXPECT_EQ(d.get_request_subdevice_range, SubDeviceList{SubDeviceWord::Root});
  EXPECT_EQ(d.get_response_subdevice_range, SubDeviceList{SubDeviceWord::Match});
  // The description also keeps the JSON it was read from, where the PID is still a plain number.
  EXPECT_EQ(d.document()["pid"], 36611);
}

// Every sentence the reader refuses a document with, one case per rule.
TEST(MetadataDocument, RefusedDocumentsGiveTheirSentence) {
  // The whole key list is part of the sentence, in this fixed order. Its 15 keys are the same 15
  // elements the sentences for array documents speak of, so a new description key changes both
  // this text and those counts.
  const std::string kDescriptionKeys =
      "one of `manufacturer_id`, `pid`, `version`, `name`, `displayName`, `notes`, `resources`, "
      "`get_request_subdevice_range`, `get_request`, `get_response_subdevice_range`, "
      "`get_response`, `set_request_subdevice_range`, `set_request`, "
      "`set_response_subdevice_range`, `set_response`";
  // Shared by the sub-device entries that fit no accepted form: numbers outside 0 to 65535 such as
  // -1 and 70000, the word "Root" with a capital, a range without its maximum, and {"root": 1},
  // whose value is not null. The sentence does not say which form came closest.
  const std::string kNoVariant = "data did not match any variant of untagged enum SubDeviceSel";
  // Entries are compared as read and not as written: a label with "notes": null and the same label
  // without notes count as one entry given twice.
  const std::string kUnique = "the same entry appears twice in a list of unique items";
  // Placed twice in one label list to make an exact duplicate.
  const std::string kLabel = R"({"name": "a", "value": 1})";
  // Used twice in a row for a duplicate, and once in front of indexes 2 to 9 to make nine bits,
  // one more than a bitField of size 8 may define.
  const std::string kBit = R"({"name": "a", "index": 1})";
  // Both members own their text. Many documents are built at run time by with_field or
  // with_response, whose results are temporaries that a string_view would outlive.
  struct Case {
    std::string document;
    std::string sentence;
  };
  // Some cases pin which fault is reported first. Keys are visited in sorted order: beside the bad
  // "pid", the unknown "aaa" is met before it and "zzz" after it, so only "aaa" is reported. List
  // items are read before they are counted, so nine integers as bits fail on the first integer.
  // Objects may also be written as arrays in key order. An array that stops just before
  // "resources" is reported one longer than it is: six description elements give length 7, three
  // label elements give 4.
  const std::vector<Case> cases = {
      // The description itself.
      {R"({"manufacturer_id": 1, "pid": 70000, "version": 1})",
       "invalid value: integer `70000`, expected u16"},
      {R"({"manufacturer_id": 1, "pid": 2, "version": 1.0})",
       "invalid type: floating point `1.0`, expected u16"},
      {R"({"manufacturer_id": 1, "pid": null, "version": 1})", "invalid type: null, expected u16"},
      {R"({"manufacturer_id": -1, "pid": 2, "version": 1})",
       "invalid value: integer `-1`, expected u16"},
      {R"({"manufacturer_id": 1, "pid": 2, "Version": 1})",
       "unknown field `Version`, expected " + kDescriptionKeys},
      {R"({"manufacturer_id": 1, "pid": 2})", "missing field `version`"},
      {R"({"version": 1})", "missing field `manufacturer_id`"},
      {R"({"manufacturer_id": 1, "version": 1})", "missing field `pid`"},
      {R"({"manufacturer_id": 1, "pid": "2", "zzz": 1, "version": 1})",
       "invalid type: string \"2\", expected u16"},
      {R"({"manufacturer_id": 1, "pid": "2", "aaa": 1, "version": 1})",
       "unknown field `aaa`, expected " + kDescriptionKeys},
      {"[]", "invalid length 0, expected struct Description with 15 elements"},
      {"[1, 2, 3]", "invalid length 3, expected struct Description with 15 elements"},
      {"[1, 2, 3, null, null, null]",
       "invalid length 7, expected struct Description with 15 elements"},
      {"[1, 2, 3, null, null, null, [], null, null, null, null, null, null, null, null, 0]",
       "invalid length 16, expected fewer elements in array"},
      {"5", "invalid type: integer `5`, expected struct Description"},
      {R"("text")", "invalid type: string \"text\", expected struct Description"},
      {with_response("[]", R"("name": 5, )"), "invalid type: integer `5`, expected a string"},
      {with_response("[]", R"("notes": [], )"), "invalid type: sequence, expected a string"},
      {with_response("[]", R"("resources": null, )"), "invalid type: null, expected a sequence"},
      {with_response("[]", R"("resources": [1], )"),
       "invalid type: integer `1`, expected a string"},
      // Sub-device range lists.
      {with_response("[]", R"("get_request_subdevice_range": "root", )"),
       "invalid type: string \"root\", expected a sequence"},
      {with_response("[]", R"("get_request_subdevice_range": [-1], )"), kNoVariant},
      {with_response("[]", R"("get_request_subdevice_range": [70000], )"), kNoVariant},
      {with_response("[]", R"("get_request_subdevice_range": ["Root"], )"), kNoVariant},
      {with_response("[]", R"("get_request_subdevice_range": [{"minimum": 1}], )"), kNoVariant},
      {with_response("[]", R"("get_request_subdevice_range": [{"root": 1}], )"), kNoVariant},
      // Commands.
      {with_response(R"("GET_REQUEST")"),
       "unknown variant `GET_REQUEST`, expected one of `get_request`, `get_response`, "
       "`set_request`, `set_response`"},
      {with_response("5"),
       "a command is a list of fields, one field, or the name of a command it duplicates"},
      {with_response("true"),
       "a command is a list of fields, one field, or the name of a command it duplicates"},
      // Fields.
      {with_response("[5]"), "invalid type: integer `5`, expected a map"},
      {with_field(R"({"name": "", "type": "uint8"})"), "\"name\" must be a non-empty string"},
      {with_field(R"({"name": "\u200B", "type": "uint8"})"), "\"name\" must be a non-empty string"},
      {with_field(R"({"name": null, "type": "uint8"})"), "\"name\" must be a non-empty string"},
      {with_field(R"({"displayName": 3, "type": "uint8"})"),
       "\"displayName\" must be a non-empty string"},
      {with_field(R"({"notes": null, "type": "uint8"})"), "\"notes\" must be a string"},
      {with_field(R"({"resources": "x", "type": "uint8"})"),
       "invalid type: string \"x\", expected a sequence"},
      {with_field(R"({"$ref": "#/x", "name": "a", "type": "uint8", "labels": []})"),
       "a $ref field allows no other keys (labels, type)"},
      {with_field(R"({"$ref": 5})"), "\"$ref\" must be a string"},
      {with_field(R"({"name": "a"})"), "missing field `type`"},
      {with_field(R"({"type": 5})"), "\"type\" must be a string"},
      {with_field(R"({"type": "float"})"), "\"float\" is not a Parameter Metadata Language type"},
      {with_field(R"({"type": "UINT8"})"), "\"UINT8\" is not a Parameter Metadata Language type"},
      // The type records' own keys.
      {with_field(R"({"type": "uint8", "format": "x"})"),
       "unknown field `format`, expected one of `type`, `labels`, `restrictToLabeled`, `ranges`, "
       "`units`, `prefixPower`, `prefixBase`"},
      {with_field(R"({"type": "boolean", "format": "x"})"),
       "unknown field `format`, expected `labels`"},
      {with_field(R"({"type": "pdEnvelope", "size": 1})"),
       "unknown field `size`, expected `length`"},
      {with_field(R"({"type": "list", "itemType": {"type": "uint8"}, "maxitems": 1})"),
       "unknown field `maxitems`, expected one of `itemType`, `minItems`, `maxItems`"},
      {with_field(R"({"type": "pdEnvelope", "length": 256})"),
       "invalid value: integer `256`, expected u8"},
      {with_field(R"({"type": "uint8", "units": -1})"), "invalid value: integer `-1`, expected u8"},
      {with_field(R"({"type": "uint8", "prefixPower": 2147483648})"),
       "invalid value: integer `2147483648`, expected i32"},
      {with_field(R"({"type": "uint8", "prefixBase": 9223372036854775808})"),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {with_field(R"({"type": "uint8", "restrictToLabeled": "yes"})"),
       "invalid type: string \"yes\", expected a boolean"},
      {with_field(R"({"type": "string", "minLength": -1})"),
       "invalid value: integer `-1`, expected usize"},
      {with_field(R"({"type": "bytes", "maxLength": 2.5})"),
       "invalid type: floating point `2.5`, expected usize"},
      {with_field(R"({"type": "string", "pattern": 1})"),
       "invalid type: integer `1`, expected a string"},
      {with_field(R"({"type": "uint8", "labels": null})"),
       "invalid type: null, expected a sequence"},
      {with_field(R"({"type": "uint8", "ranges": {}})"), "invalid type: map, expected a sequence"},
      // Labels, ranges and bits.
      {with_field(R"({"type": "uint8", "labels": [{"name": "a", "value": 1.0}]})"),
       "invalid type: floating point `1.0`, expected i128"},
      {with_field(R"({"type": "uint8", "labels": [{"name": "a", "value": "1"}]})"),
       "invalid type: string \"1\", expected i128"},
      {with_field(R"({"type": "uint8", "labels": [{"name": "a", "value": true}]})"),
       "invalid type: boolean `true`, expected i128"},
      {with_field(R"({"type": "uint8", "labels": [{"name": "a", "value": 18446744073709551616}]})"),
       "invalid type: floating point `18446744073709552000.0`, expected i128"},
      {with_field(R"({"type": "uint8", "labels": [{"value": 1}]})"), "missing field `name`"},
      {with_field(R"({"type": "uint8", "labels": [{"name": null, "value": 1}]})"),
       "invalid type: null, expected a string"},
      {with_field(R"({"type": "uint8", "labels": [{"name": "a"}]})"), "missing field `value`"},
      {with_field(R"({"type": "uint8", "labels": [{"name": "a", "value": 1, "x": 1}]})"),
       "unknown field `x`, expected one of `name`, `displayName`, `notes`, `resources`, `value`"},
      {with_field(R"({"type": "uint8", "labels": [5]})"),
       "invalid type: integer `5`, expected struct LabeledInteger"},
      {with_field(R"({"type": "uint8", "labels": [["off", null, null]]})"),
       "invalid length 4, expected struct LabeledInteger with 5 elements"},
      {with_field(R"({"type": "uint8", "labels": [["off"]]})"),
       "invalid length 1, expected struct LabeledInteger with 5 elements"},
      {with_field(R"({"type": "uint8", "labels": [["off", null, null, [], 0, 1]]})"),
       "invalid length 6, expected fewer elements in array"},
      {with_field(R"({"type": "uint8", "labels": [)" + kLabel + ", " + kLabel + "]}"), kUnique},
      {with_field(R"({"type": "uint8", "labels": [{"name": "a", "value": 1, "notes": null},
                                                  {"name": "a", "value": 1}]})"),
       kUnique},
      {with_field(R"({"type": "boolean", "labels": [{"name": "a", "value": 1}]})"),
       "invalid type: integer `1`, expected a boolean"},
      {with_field(R"({"type": "boolean", "labels": [5]})"),
       "invalid type: integer `5`, expected struct LabeledBoolean"},
      {with_field(R"({"type": "boolean", "labels": [["on"]]})"),
       "invalid length 1, expected struct LabeledBoolean with 5 elements"},
      {with_field(R"({"type": "boolean", "labels": [{"name": "on", "value": true},
                                                    {"name": "on", "value": true}]})"),
       kUnique},
      {with_field(R"({"type": "uint8", "ranges": [{"minimum": 0, "step": 1}]})"),
       "unknown field `step`, expected `minimum` or `maximum`"},
      {with_field(R"({"type": "uint8", "ranges": [[0]]})"),
       "invalid length 1, expected struct Range with 2 elements"},
      {with_field(R"({"type": "uint8", "ranges": [[0, 100, 200]]})"),
       "invalid length 3, expected fewer elements in array"},
      {with_field(R"({"type": "uint8", "ranges": ["x"]})"),
       "invalid type: string \"x\", expected struct Range"},
      {with_field(R"({"type": "uint8", "ranges": [{"maximum": 0.5}]})"),
       "invalid type: floating point `0.5`, expected i128"},
      {with_field(R"({"type": "bitField", "size": 8, "bits": [1,2,3,4,5,6,7,8,9]})"),
       "invalid type: integer `1`, expected struct Bit"},
      {with_field(R"({"type": "bitField", "size": 8, "bits": [)" + kBit + "," +
                  R"({"index": 2}, {"index": 3}, {"index": 4}, {"index": 5}, {"index": 6},
                     {"index": 7}, {"index": 8}, {"index": 9}]})"),
       "a 8-bit bitField defines 9 bits"},
      {with_field(R"({"type": "bitField", "size": 0})"), "missing field `bits`"},
      {with_field(R"({"type": "bitField"})"), "missing field `size`"},
      {with_field(R"({"type": "bitField", "size": 8, "bits": [{"name": "a"}]})"),
       "missing field `index`"},
      {with_field(R"({"type": "bitField", "size": 8, "bits": [{"index": -1}]})"),
       "invalid value: integer `-1`, expected u32"},
      {with_field(R"({"type": "bitField", "size": 8, "bits": [["a", null, null, [], 1]]})"),
       "invalid length 5, expected struct Bit with 7 elements"},
      {with_field(R"({"type": "bitField", "size": 8, "bits": [)" + kBit + "," + kBit + "]}"),
       kUnique},
      {with_field(R"({"type": "bitField", "size": 8, "bits": [{"index": 1, "reserved": 1}]})"),
       "invalid type: integer `1`, expected a boolean"},
      {with_field(R"({"type": "compound"})"), "missing field `subtypes`"},
      {with_field(R"({"type": "compound", "subtypes": [{"type": "int9"}]})"),
       "\"int9\" is not a Parameter Metadata Language type"},
      {with_field(R"({"type": "list"})"), "missing field `itemType`"},
      {with_field(R"({"type": "list", "itemType": [{"type": "uint8"}]})"),
       "invalid type: sequence, expected a map"},
      {with_field(R"({"type": "list", "itemType": {"type": "uint8", "labels": [1]}})"),
       "invalid type: integer `1`, expected struct LabeledInteger"},
  };
  // The documents go through the same entry point one by one, so a case needs nothing but its text
  // and its sentence.
  for (const auto& c : cases) {
    // Adds the document to every failure message below; without it a failing row could not be told
    // from the others.
    SCOPED_TRACE(c.document);
    auto d = Description::parse(c.document);
    // A document that is wrongly accepted ends the whole test here, because error() below needs a
    // failed result. The rows after it are then not run.
    ASSERT_FALSE(d.ok());
    // Broken rules of the language, such as nine bits in an 8-bit field, share this kind with
    // plain type errors; only the sentence tells them apart.
    EXPECT_EQ(d.error().kind(), MetadataError::Kind::Unreadable);
    // The match is exact, down to backticks and quotes, so rewording a sentence in the reader
    // means changing its row here.
    EXPECT_EQ(d.error().message(), c.sentence);
  }
}

// Text that fails as JSON is refused with a place. Lines count from 1, and the column is that of
// the character at which reading stopped: in {"pid": 1,} the closing brace after the comma is
// character 11. Empty text has no character to name and gives column 0.
TEST(MetadataDocument, TextThatIsNotJsonIsPlacedByLineAndColumn) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{\"pid\": 1,}", "trailing comma at line 1 column 11"},
      {"[1] 2", "trailing characters at line 1 column 5"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\n \"pid\": 1,\n \"pid\": tru}", "expected ident at line 3 column 12"},
      // At most 128 arrays and objects nest.
      {std::string(129, '[') + std::string(129, ']'),
       "recursion limit exceeded at line 1 column 128"},
  };
  for (const auto& [text, sentence] : cases) {
    SCOPED_TRACE(text);
    auto d = Description::parse(text);
    ASSERT_FALSE(d.ok());
    // Comparing whole errors checks the kind together with the sentence.
    EXPECT_EQ(d.error(), MetadataError::unreadable(sentence));
  }
}

// One document holds the forms a command can take: an empty list, null, the name of another
// command, and a lone field object.
TEST(MetadataDocument, CommandsAbsentEmptyNullSingleAndDuplicate) {
  auto d = parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
      "get_request": [], "set_request": null,
      "get_response": "get_request", "set_response": {"type": "uint8"}})");
  // The empty list must come back as a Fields command without fields, and not as an absent
  // optional.
  EXPECT_EQ(d.get_request, (Command{Command::Kind::Fields, CommandKey::GetRequest, {}}));
  // A command given as null reads the same as one that is left out.
  EXPECT_FALSE(d.set_request.has_value());
  ASSERT_TRUE(d.get_response && d.set_response);
  // Parsing only records which command is named. The fields of the named command are fetched
  // later, when command() is asked for them.
  EXPECT_EQ(d.get_response->kind, Command::Kind::Duplicate);
  EXPECT_EQ(d.get_response->duplicate_of, CommandKey::GetRequest);
  // A lone object keeps its own kind, so it stays distinguishable from a list of one field, though
  // both hold exactly one entry in `fields`.
  EXPECT_EQ(d.set_response->kind, Command::Kind::Single);
  EXPECT_EQ(d.set_response->fields.size(), 1u);
}

// The entries cover a number, a word, a range and the {"word": null} spelling, with 0 and 65535 as
// the two ends of the number range.
TEST(MetadataDocument, SubDeviceEntriesReadAsWordNumberOrRange) {
  auto d = parse_ok(with_response("[]", R"("get_request_subdevice_range":
      [1, "root", {"minimum": 1, "maximum": 512, "step": 2}, {"match": null}, 0, 65535], )"));
  // {"match": null} equals the plain word "match". The range's extra "step" is dropped without
  // complaint, whereas an integer field's range with a "step" is refused. The explicit
  // std::uint16_t makes each bare number an entry of the exact width.
  const SubDeviceList expected = {std::uint16_t{1},     SubDeviceWord::Root, SubDeviceRange{1, 512},
                                  SubDeviceWord::Match, std::uint16_t{0},    std::uint16_t{65535}};
  EXPECT_EQ(d.get_request_subdevice_range, expected);
}

// One response holds nine fields that between them use the types and their optional keys. Several
// entries are written as arrays, in which each position stands for a key and null stands for an
// absent value.
TEST(MetadataDocument, FieldsOfEveryTypeRead) {
  auto d = parse_ok(with_response(R"([
    {"$ref": "#/get_request/0", "name": "r", "notes": "", "resources": ["x"]},
    {"type": "int16", "ranges": [{}, [0, 100], {"minimum": -5}], "units": 1,
     "prefixPower": -2, "prefixBase": 2,
     "labels": [["off", null, null, [], 0], {"name": "", "value": 0},
                {"name": "lo", "value": -9223372036854775808},
                {"name": "hi", "value": 18446744073709551615}]},
    {"type": "boolean", "labels": [{"name": "on", "value": true}]},
    {"type": "bytes", "format": "uid", "minLength": 6, "maxLength": 6},
    {"type": "string", "pattern": "^.*$", "restrictToASCII": true, "minBytes": 4, "maxBytes": 4},
    {"type": "bitField", "size": 8, "valueForUnspecified": false,
     "bits": [{"index": 8}, {"index": 8, "reserved": false}, ["b", null, null, [], 9, null, null]]},
    {"type": "compound", "subtypes": []},
    {"type": "list", "itemType": {"$ref": "#/get_request/0"}, "minItems": 1},
    {"type": "pdEnvelope", "length": null}
  ])"));
  // A reference into `d`, which must stay unchanged and alive for the rest of the test.
  const auto& f = d.get_response->fields;
  // Guards the fixed indexes 0 to 8 used below.
  ASSERT_EQ(f.size(), 9u);
  // Reading does not follow references. This one points into get_request, which with_response
  // leaves empty, and the document still parses; the text is kept as it stands for resolve() to
  // deal with later.
  EXPECT_EQ(f[0].type, FieldType{RefType{"#/get_request/0"}});
  EXPECT_EQ(f[0].name, "r");
  // A field's notes may be empty, while its name and displayName may not.
  EXPECT_EQ(f[0].notes, "");
  const auto& i = std::get<IntegerType>(f[1].type);
  EXPECT_EQ(i.kind, IntKind::S16);
  // Covers the ways to write a range: {} is open at both ends, [0, 100] gives minimum then
  // maximum, and {"minimum": -5} leaves the upper end open.
  EXPECT_EQ(i.ranges, (std::vector<Range>{{}, {0, 100}, {-5, std::nullopt}}));
  // The second label has an empty name, which a label may have and a field may not. It shares the
  // value 0 with "off" but differs in name, so the two are no duplicates.
  ASSERT_EQ(i.labels.size(), 4u);
  // The array form ["off", null, null, [], 0] fills name, displayName, notes, resources and value
  // in that order.
  EXPECT_EQ(i.labels[0].name, "off");
  // Label values are not held to the field's own width at reading: this int16 field accepts -2^63
  // and 2^64 - 1. No 64-bit type holds both, hence Int128. One more, 2^64, is no longer an integer
  // to the JSON reader and is refused as floating point.
  EXPECT_EQ(i.labels[2].value, -(Int128{1} << 63));
  EXPECT_EQ(i.labels[3].value, (Int128{1} << 64) - 1);
  EXPECT_EQ(i.prefix_power, -2);
  EXPECT_EQ(i.prefix_base, 2);
  // at() throws on an empty list, where an index would be undefined behaviour.
  EXPECT_EQ(std::get<BooleanType>(f[2].type).labels.at(0).value, true);
  EXPECT_EQ(std::get<BytesType>(f[3].type).format, "uid");
  EXPECT_EQ(std::get<StringType>(f[4].type).min_bytes, 4u);
  const auto& b = std::get<BitFieldType>(f[5].type);
  // Two bits share index 8 and the third has index 9, although the size is 8. Reading compares the
  // number of bits with the size, here 3 against 8, and does not refuse these indexes.
  ASSERT_EQ(b.bits.size(), 3u);  // "reserved": false differs from no "reserved"
  EXPECT_EQ(b.bits[2].name, "b");
  EXPECT_TRUE(std::get<CompoundType>(f[6].type).subtypes.empty());
  // The item is a reference itself and, like the field at index 0, stays unresolved after reading.
  EXPECT_TRUE(std::get<ListType>(f[7].type).item_type->is_ref());
  // "length": null means no length was given. Null is not accepted everywhere: "labels": null and
  // a field's "notes": null are refused.
  EXPECT_FALSE(std::get<PdEnvelopeType>(f[8].type).length.has_value());
  // Copies are deep and equal.
  Field copy = f[7];
  // The list field is the telling one to copy, because its item is reached through a pointer.
  // Equality has to compare the items behind the pointers, since a deep copy holds a different
  // address.
  EXPECT_EQ(copy, f[7]);
}

// Uniqueness covers the whole entry. Two names for the value 1 are both kept, so code that looks
// up a label by value may find more than one.
TEST(MetadataDocument, LabelsSharingAValueButNotANameAreDistinct) {
  auto d = parse_ok(with_field(R"({"type": "uint8", "labels": [{"name": "a", "value": 1},
                                                              {"name": "b", "value": 1}]})"));
  EXPECT_EQ(std::get<IntegerType>(only_field(d).type).labels.size(), 2u);
}

TEST(MetadataDocument, CleaningTakesLayoutControlsOutOfTextsAndKeys) {
  // A repeated key keeps its later value.
  EXPECT_EQ(parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3, "version": 4})").version, 4);
  // "na<SHY>me" cleans to "name" and, sorting after "name", keeps its value.
  auto d = parse_ok(with_field(R"({"name": "plain", "na\u00ADme": "shy", "type": "uint8"})"));
  // Keys are visited in byte order. After the common "na", the soft hyphen starts with byte 0xC2
  // and "m" is 0x6D, so the key with the hyphen comes second and overwrites "plain".
  EXPECT_EQ(only_field(d).name, "shy");
  // A line feed becomes a space; a tab right after a space is dropped.
  d = parse_ok(with_response("[]", R"("notes": "two\nwords \tthen", "name": "", )"));
  EXPECT_EQ(d.notes, "two words then");
  // The description's own name may be empty, unlike the name of a field.
  EXPECT_EQ(d.name, "");
  // A key with a zero width space inside reads as the clean key.
  d = parse_ok(with_field(R"({"dis\u200BplayName": "Level", "ty\u200Bpe": "uint8"})"));
  EXPECT_EQ(only_field(d).display_name, "Level");
  // The kept document holds the clean key as well, not just the field that was read from it.
  EXPECT_TRUE(d.document()["get_response"][0].contains("displayName"));
}

// Every public E1.37-5 example reads, or fails with a sentence of the reader.
TEST(MetadataDocument, PublicExamplesRead) {
  // The folder is fixed at build time through VELTRIX_SHARED_DATA_DIR.
  const std::filesystem::path dir =
      std::filesystem::path(VELTRIX_SHARED_DATA_DIR) / "e1.37-5-examples" / "examples";
  // Without the examples the test is skipped, not failed. Leaving here also matters for the
  // directory iterator below, whose constructor throws on a missing folder.
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no E1.37-5 examples at " << dir;
  // The sentence forms a reading failure may take.
  const std::regex reader_sentence(
      "invalid (type|value): .*, expected .*|invalid length [0-9]+, expected .*|"
      "missing field `[^`]*`|unknown (field|variant) `.*`, expected .*|"
      "data did not match any variant of untagged enum SubDeviceSel|"
      "a command is a list of fields, one field, or the name of a command it duplicates|"
      "\"[^\"]*\" must be a (non-empty )?string|a \\$ref field allows no other keys \\(.*\\)|"
      "\"[^\"]*\" is not a Parameter Metadata Language type|"
      "the same entry appears twice in a list of unique items|a [0-9]+-bit bitField defines [0-9]+ "
      "bits");
  int read = 0, refused = 0;
  // The schema lies one level above the examples, so the directory walk would not find it and it
  // is added by hand. It counts towards the refusals.
  std::vector<std::filesystem::path> files = {dir.parent_path() / "rdm-schema.json"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    // Subfolders are walked too; files with other extensions are passed over.
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    // A file that cannot be opened yields empty text. That is refused with an "EOF while parsing"
    // sentence, which no alternative of the pattern covers, so the test fails and does not count
    // it as a normal refusal.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto d = Description::parse(text.str());
    if (!d.ok()) {
      // regex_match needs the whole message to fit. Sentences about broken JSON syntax are left
      // out of the pattern on purpose of this check: an example must at least be well-formed JSON.
      EXPECT_TRUE(std::regex_match(d.error().message(), reader_sentence)) << d.error().message();
      ++refused;
      continue;
    }
    ++read;
    // Every command lays out and every field resolves.
    for (CommandKey key : kCommandKeys) {
      // Commands the description lacks are skipped, because command() answers those with an error.
      if (!d->command_at(key)) continue;
      // command() follows duplicates, so a command that only names another yields the fields of
      // that other one.
      auto fields = d->command(key);
      ASSERT_TRUE(fields.ok()) << fields.error().message();
      for (const auto& f : *fields) {
        // Only the fields at the top of a command are passed in; those nested in compounds and
        // lists are not visited by this loop.
        auto r = d->resolve(f);
        EXPECT_TRUE(r.ok()) << r.error().message();
      }
    }
  }
  // Seven examples describe standard PIDs with "pid": -1 and QUEUED_MESSAGE
  // answers with "different_pid", no command name; the schema is no description.
  EXPECT_GT(read, 100);
  EXPECT_LE(refused, 9);
}

}  // namespace document_test
}  // namespace veltrix::rdm::pid::metadata
