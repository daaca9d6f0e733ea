// Checking descriptions: the ordered sentences each description gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"

namespace veltrix::rdm::pid::metadata {
namespace checking_test {

// Wraps extra members in the three that each document here carries. The comma is added only when
// there is something to follow it, since JSON allows no trailing comma.
std::string doc(const std::string& members) {
  return R"({"manufacturer_id": 1, "pid": 2, "version": 3)" +
         (members.empty() ? "" : ", " + members) + "}";
}
// Puts fields into get_response beside an empty get_request. Without that request the check would
// add its own sentence, "get_response is given without get_request", to each case.
std::string gets(const std::string& response) {
  return doc(R"("get_request": [], "get_response": [)" + response + "]");
}

// The whole list is compared, so a missing, extra or reordered sentence fails. Order follows the
// walk: sentences about a compound's parts (c.#2, c.#3) come before those about the compound
// itself.
TEST(MetadataCheck, SentencesInTheOrderFound) {
  using Sentences = std::vector<std::string>;
  // An unnamed field of unbounded size. With no name to show, sentences call it by its zero-based
  // place, as in "field #0".
  const std::string str = R"({"type": "string"})";
  struct Case {
    // Paths in the sentences grow with nesting: a compound's part is added after a dot and a
    // list's item as "[]", so "l[]" is the item of list l.
    std::string document;
    // An empty list means the check has nothing to say. The same int8 field accepts -128 and
    // refuses 128, and a uint128 accepts 18446744073709551615 and refuses only the negative label.
    Sentences sentences;
  };
  // Repeats are reported against the previous holder, not the first: labels a, b and c on one
  // value give a with b, then b with c. Top-level unbounded fields behave alike: A, B and C give
  // one "not last" for A and then the pairs A-B and B-C. Inside a compound there are no pair
  // sentences; each unbounded part that is not last gets its own. "match" used twice in one
  // request range is reported once.
  const std::vector<Case> cases = {
      {std::string(testing::kDimmer), {}},
      {doc(""), {}},
      {doc(R"("get_response": [])"), {"get_response is given without get_request"}},
      {doc(R"("set_request": [], "get_request": [])"),
       {"get_request is given without get_response", "set_request is given without set_response"}},
      {doc(R"("get_request_subdevice_range": ["match", "root", "match"], "set_response_subdevice_range": ["match"])"),
       {"get_request_subdevice_range uses \"match\", which only a response range may"}},
      {doc(R"("get_response_subdevice_range": [0, 512, 513, {"minimum": 10, "maximum": 5}, {"minimum": 1, "maximum": 512}],
              "set_request_subdevice_range": [{"minimum": 0, "maximum": 3}, "broadcast"])"),
       {"sub-device 0 is outside 1–512", "sub-device 513 is outside 1–512",
        "sub-device range 10–5 is not within 1–512", "sub-device range 0–3 is not within 1–512"}},
      {doc(R"("set_request": [], "set_response": "set_response")"),
       {"set_response duplicates itself"}},
      {doc(R"("get_request": "set_request", "get_response": [])"),
       {"get_request: the description has no set_request"}},
      // A duplicate's fields are checked again under its own key.
      {doc(R"("get_request": [], "get_response": [{"name": "s", "type": "string"}, {"type": "uint8"}],
              "set_request": [], "set_response": "get_response")"),
       {"get_response: field s is of unbounded size but is not last (§5.1.5.1)",
        "set_response: field s is of unbounded size but is not last (§5.1.5.1)"}},
      {gets(
           R"({"name": "A", "type": "string"}, {"name": "B", "type": "bytes"}, {"name": "C", "type": "string"})"),
       {"get_response: field A is of unbounded size but is not last (§5.1.5.1)",
        "get_response: fields A and B are both of unbounded size (§5.1.5.1 allows one)",
        "get_response: fields B and C are both of unbounded size (§5.1.5.1 allows one)"}},
      {gets(str + "," + str),
       {"get_response: field #0 is of unbounded size but is not last (§5.1.5.1)",
        "get_response: fields #0 and #1 are both of unbounded size (§5.1.5.1 allows one)"}},
      {gets(str), {}},
      {gets(
           R"({"name": "n", "type": "uint8", "labels": [{"name": "big", "value": 256}, {"name": "neg", "value": -1},
                                                         {"name": "ok", "value": 255}]})"),
       {"get_response field n: label \"big\" = 256 does not fit a uint8",
        "get_response field n: label \"neg\" = -1 does not fit a uint8"}},
      {gets(
           R"({"name": "n", "type": "int8", "labels": [{"name": "lo", "value": -128}, {"name": "hi", "value": 128}]})"),
       {"get_response field n: label \"hi\" = 128 does not fit a int8"}},
      {gets(
           R"({"name": "n", "type": "uint128", "labels": [{"name": "a", "value": 18446744073709551615},
                                                          {"name": "b", "value": -1}]})"),
       {"get_response field n: label \"b\" = -1 does not fit a uint128"}},
      {gets(
           R"({"name": "n", "type": "uint8", "labels": [{"name": "a", "value": 1}, {"name": "b", "value": 1},
                                                         {"name": "c", "value": 1}]})"),
       {"get_response field n: value 1 is labeled twice (\"a\" and \"b\")",
        "get_response field n: value 1 is labeled twice (\"b\" and \"c\")"}},
      {gets(
           R"({"name": "n", "type": "uint8", "restrictToLabeled": true, "ranges": [{"minimum": 5, "maximum": 1}, {"minimum": 9}]})"),
       {"get_response field n: has ranges as well as restrictToLabeled",
        "get_response field n: restrictToLabeled with no labels allows nothing",
        "get_response field n: range minimum 5 is above maximum 1"}},
      {gets(
           R"({"name": "b", "type": "boolean", "labels": [{"name": "x", "value": true}, {"name": "y", "value": false},
                                                           {"name": "z", "value": true}]})"),
       {"get_response field b: 3 labels for a boolean"}},
      {gets(R"({"name": "b", "type": "bytes", "minLength": 4, "maxLength": 2})"),
       {"get_response field b: minLength 4 is above maxLength 2"}},
      {gets(
           R"({"name": "s", "type": "string", "minLength": 4, "maxLength": 2, "minBytes": 9, "maxBytes": 8})"),
       {"get_response field s: minLength 4 is above maxLength 2",
        "get_response field s: minBytes 9 is above maxBytes 8"}},
      {gets(R"({"name": "f", "type": "bitField", "size": 12, "bits": [{"name": "a", "index": 12},
               {"displayName": "B", "index": 3}, {"index": 3, "reserved": true}, {"name": "d", "index": 3}]})"),
       {"get_response field f: size 12 is not a multiple of 8",
        "get_response field f: bit 12 is outside the 12-bit field",
        "get_response field f: bit 3 is defined twice (\"B\" and \"?\")",
        "get_response field f: bit 3 is defined twice (\"?\" and \"d\")"}},
      {gets(
           R"({"name": "c", "type": "compound", "subtypes": [{"name": "a", "type": "uint8"}, {"name": "s", "type": "string"},
               {"type": "bytes", "minLength": 2, "maxLength": 1}, {"$ref": "#/nowhere"}, {"type": "string"}]})"),
       {"get_response field c.#2: minLength 2 is above maxLength 1",
        "get_response field c.#3: $ref \"#/nowhere\" does not point at a field in this description",
        "get_response field c: part s is of unbounded size but is not last",
        "get_response field c: part #2 is of unbounded size but is not last"}},
      {gets(R"({"name": "l", "type": "list", "itemType": {"type": "compound", "subtypes": []}})"),
       {"get_response field l: items take no bytes, so a list of them never ends"}},
      {gets(
           R"({"name": "l", "type": "list", "minItems": 3, "maxItems": 2, "itemType": {"name": "i", "type": "string"}})"),
       {"get_response field l: minItems 3 is above maxItems 2",
        "get_response field l: items are of unbounded size, so they cannot be told apart"}},
      {gets(
           R"({"name": "l", "type": "list", "itemType": {"type": "int8", "labels": [{"name": "x", "value": 200}]}})"),
       {"get_response field l[]: label \"x\" = 200 does not fit a int8"}},
      {gets(R"({"name": "l", "type": "list", "itemType": {"$ref": "#/x"}})"),
       {"get_response field l[]: $ref \"#/x\" does not point at a field in this description"}},
      {gets(R"({"$ref": "#/get_response/9"}, {"name": "named", "$ref": "#/get_request"})"),
       {"get_response field #0: $ref \"#/get_response/9\" does not point at a field in this "
        "description",
        "get_response field named: $ref \"#/get_request\" does not point at a field in this "
        "description"}},
      {gets(
           R"({"name": "alias", "$ref": "#/get_response/2"}, {"$ref": "#/get_response/2"}, {"type": "uint8"})"),
       {}},
      // A field that contains itself stops its own command only.
      {doc(R"("get_request": [{"name": "loop", "type": "compound", "subtypes": [{"$ref": "#/get_request/0"}]}],
              "get_response": [{"name": "s", "type": "string"}, {"type": "uint8"}])"),
       {"get_request: fields nest more than 32 deep (a field that contains itself, through a $ref)",
        "get_response: field s is of unbounded size but is not last (§5.1.5.1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    auto d = Description::parse(c.document);
    // Parsing has to succeed for each document, even those full of contradictions: these faults
    // are for check() to report. The assertion also guards the dereference below.
    ASSERT_TRUE(d.ok()) << d.error().message();
    EXPECT_EQ(d->check(), c.sentences);
  }
}

TEST(MetadataCheck, TheTextBudgetDropsTheSentenceThatPassesIt) {
  // Each of 1100 labels repeats the value 1 under a name of 1000 bytes: every
  // sentence carries two names, so the budget ends the command after about 500.
  std::string labels;
  // The number at the end keeps the names distinct while the value stays 1, so each label after
  // the first clashes with the one before it: 1099 sentences if nothing stopped them.
  for (int i = 0; i < 1100; ++i) {
    if (i) labels += ",";
    labels += R"({"name": ")" + std::string(1000, 'a') + std::to_string(i) + R"(", "value": 1})";
  }
  // One sentence is about 2064 bytes: two names of 1000 letters, their digits and some 58 bytes of
  // wording. 1024 KiB is 1048576 bytes, so about 508 fit.
  auto d =
      Description::parse(gets(R"({"name": "n", "type": "uint8", "labels": [)" + labels + "]}"));
  ASSERT_TRUE(d.ok());
  auto problems = d->check();
  // Shows that many sentences came before the stop, and makes the index size() - 2 used below
  // valid.
  ASSERT_GT(problems.size(), 400u);
  // The closing sentence names the command only, not a field, and stands in place of the sentence
  // that did not fit.
  EXPECT_EQ(problems.back(),
            "get_response: the description, read, comes to more than 1024 KiB of text");
  std::uint64_t total = 0;
  // Leaves out the last entry, which reports the budget and is not one of the sentences held to
  // it.
  for (std::size_t i = 0; i + 1 < problems.size(); ++i) total += problems[i].size();
  EXPECT_LE(total, MAX_TEXT_BYTES);
  // A lower bound, so that stopping far too early fails too: adding one more sentence must bring
  // the total to within 2100 bytes of the budget, a little more than one sentence's length.
  EXPECT_GT(total + problems[problems.size() - 2].size(), MAX_TEXT_BYTES - 2100);
}

TEST(MetadataCheck, PublicExamplesCheckLayOutAndDecodeWithoutFault) {
  const std::filesystem::path dir =
      std::filesystem::path(VELTRIX_SHARED_DATA_DIR) / "e1.37-5-examples" / "examples";
  // The examples are optional data, so a checkout without them skips the test and does not fail
  // it.
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no E1.37-5 examples at " << dir;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    auto d = Description::parse(text.str());
    // A file that does not parse as a description is passed over; the rest of the loop says
    // nothing about it.
    if (!d) continue;
    // Sentences are allowed here, since the examples may have faults of their own. Only an empty
    // one fails.
    for (const auto& sentence : d->check()) EXPECT_FALSE(sentence.empty());
    for (CommandKey key : kCommandKeys) {
      // layout and decode are tried only for commands the description gives.
      if (!d->command_at(key)) continue;
      EXPECT_TRUE(d->layout(key).ok());
      // Decoding never reads past the data, whatever it is given.
      std::vector<std::vector<std::uint8_t>> datas = {{}, std::vector<std::uint8_t>(40, 0x41)};
      // Declared inside the command loop, so each command starts from the same seed and sees the
      // same bytes.
      std::uint32_t seed = 12345;  // fixed: the same bytes every run
      // Lengths from a single byte up to 231, beside the empty and the 40-byte inputs already in
      // the list.
      for (std::size_t length : {1, 7, 64, 231}) {
        std::vector<std::uint8_t> data(length);
        // A linear congruential step: the unsigned multiplication wraps at 32 bits, which is well
        // defined, and the byte is taken from bits 16 to 23 because the lowest bits of such a
        // generator repeat after short periods.
        for (auto& b : data)
          b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
        datas.push_back(std::move(data));
      }
      for (const auto& data : datas) {
        auto r = d->decode(key, data);
        // Refusing the data is a fine answer. When decoding succeeds, the bytes it reports as
        // unused cannot outnumber those it was given.
        if (r) {
          EXPECT_LE(r->left_over, data.size());
        }
      }
    }
  }
}

}  // namespace checking_test
}  // namespace veltrix::rdm::pid::metadata
