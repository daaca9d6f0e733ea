// Duplicated commands, "$ref" resolution and the error sentences.

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"

namespace veltrix::rdm::pid::metadata {
namespace references_test {

// Returns the description, or records a failure and returns a default one so that the test can go
// on. Tests that then dereference a command rely on the text having parsed.
Description parse_ok(const std::string& text) {
  auto d = Description::parse(text);
  EXPECT_TRUE(d.ok()) << (d.ok() ? "" : d.error().message());
  return d.ok() ? std::move(d).value() : Description{};
}

// A description whose "get_request" holds `fields` and whose "defs"-like
// storage lives in "set_request" (any key of the document can be pointed at).
std::string with_commands(const std::string& get_request, const std::string& set_request) {
  // Both arguments are pasted in as raw JSON, so each must be a complete value; "[]" stands for a
  // command without fields.
  return R"({"manufacturer_id": 1, "pid": 2, "version": 3, "get_request": )" + get_request +
         R"(, "set_request": )" + set_request + "}";
}

// Builds a reference that is not part of any document. Its four leading members stay empty, so
// what resolve() returns shows the target's own name.
Field ref(std::string text) {
  return Field{{}, {}, {}, {}, RefType{std::move(text)}};
}

// Checks the wording of each error apart from the code that raises it. The limits 32, 65536 and
// 1024 KiB are written into the sentences, so changing one means changing its text here.
TEST(MetadataErrors, SentencesCarryTheirValues) {
  const std::vector<std::pair<MetadataError, std::string>> cases = {
      {MetadataError::unreadable("missing field `pid`"), "missing field `pid`"},
      {MetadataError::bad_ref("#/x"), "$ref \"#/x\" does not point at a field in this description"},
      {MetadataError::circular_ref("get_request"), "circular reference at \"get_request\""},
      {MetadataError::too_deep(),
       "fields nest more than 32 deep (a field that contains itself, through a $ref)"},
      {MetadataError::too_many_fields(), "the description expands to more than 65536 fields"},
      {MetadataError::too_much_text(),
       "the description, read, comes to more than 1024 KiB of text"},
      {MetadataError::endless_list("items"),
       "list \"items\" has an item that takes no bytes, so the list never ends"},
      {MetadataError::missing_command(CommandKey::SetResponse),
       "the description has no set_response"},
      {MetadataError::short_data("level", 2, 1), "field \"level\" needs 2 more byte(s), 1 left"},
  };
  // A plain EXPECT lets the remaining rows run after a mismatch.
  for (const auto& [error, sentence] : cases) EXPECT_EQ(error.message(), sentence);
}

// command() follows a chain of command names until it meets fields. In a loop, the sentence names
// the command that points back at the start: asked for get_request, it goes to set_request, which
// names get_request again, so set_request is reported. Started from the other side, the names
// swap.
TEST(MetadataCommands, DuplicatesAreFollowedAndLoopsRefused) {
  auto d = parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
      "get_request": "set_request", "set_request": "get_request",
      "get_response": "set_response",
      "set_response_subdevice_range": null})");
  auto a = d.command(CommandKey::GetRequest);
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error().message(), "circular reference at \"set_request\"");
  auto b = d.command(CommandKey::SetRequest);
  ASSERT_FALSE(b.ok());
  EXPECT_EQ(b.error().message(), "circular reference at \"get_request\"");
  // get_response is present but names a command that is not, and the error speaks of the missing
  // one. The null sub-device range for set_response does not bring that command into being.
  auto c = d.command(CommandKey::GetResponse);
  ASSERT_FALSE(c.ok());
  EXPECT_EQ(c.error(), MetadataError::missing_command(CommandKey::SetResponse));

  d = parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
      "get_request": "get_request", "get_response": {"name": "x", "type": "uint8"},
      "set_request": "get_response", "set_response": []})");
  EXPECT_EQ(d.command(CommandKey::GetRequest).error().message(),
            "circular reference at \"get_request\"");
  // set_request names get_response, which is a single object; the caller still receives a list,
  // here of one field.
  auto one = d.command(CommandKey::SetRequest);
  ASSERT_TRUE(one.ok());
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].name, "x");
  EXPECT_TRUE(d.command(CommandKey::SetResponse)->empty());
}

// Pins the limit on hops. With 15 references, fields 0 to 14 each point one further and field 15
// is the integer. A sixteenth reference is refused although the chain does end, and the error
// quotes the first reference followed, "#/get_request/1", not the one where resolving stopped.
TEST(MetadataReferences, ChainsOfFifteenResolveAndSixteenFail) {
  // get_request holds a chain: field i points at field i+1; the last is an integer.
  auto chain = [](int refs) {
    std::string fields = "[";
    // Each reference brings its own trailing comma, which the closing "end" field makes valid
    // JSON. chain(1) gives a reference to index 1, then the integer at index 1.
    for (int i = 0; i < refs; ++i)
      fields += R"({"$ref": "#/get_request/)" + std::to_string(i + 1) + R"("},)";
    return fields + R"({"name": "end", "type": "uint16"}])";
  };
  auto d = parse_ok(with_commands(chain(15), "[]"));
  auto r = d.resolve(d.get_request->fields[0]);
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(r->name, "end");
  EXPECT_EQ(std::get<IntegerType>(r->type).kind, IntKind::U16);

  d = parse_ok(with_commands(chain(16), "[]"));
  EXPECT_EQ(d.resolve(d.get_request->fields[0]).error().message(),
            "circular reference at \"#/get_request/1\"");
  // A field that points at itself gives up after sixteen hops.
  d = parse_ok(with_commands(R"([{"$ref": "#/get_request/0"}])", "[]"));
  EXPECT_EQ(d.resolve(d.get_request->fields[0]).error(),
            MetadataError::circular_ref("#/get_request/0"));
}

// Covers the ways a reference can miss: no leading "#", no slash after it, a whole list, an absent
// key, an index past the end, and a string inside a field. An index must be written in its plain
// form, so "01", "-0" and "+0" fail even where the number would fit, and one too large for any
// integer type is a bad reference, not an overflow.
TEST(MetadataReferences, TargetsThatAreNoFieldAreBadRefs) {
  auto d = parse_ok(
      with_commands(R"([{"name": "a", "type": "uint8"}])",
                    R"([{"name": "a/b", "type": "uint8"}, {"name": "~", "type": "int8"}])"));
  for (const char* text :
       {"", "get_request/0", "#/get_request", "#/name", "#/get_request/1", "#/get_request/01",
        "#/get_request/-0", "#/get_request/+0", "#/get_request/99999999999999999999999",
        "#get_request/0", "#/get_request/0/name", "#/%"}) {
    SCOPED_TRACE(text);
    // The error must carry the reference exactly as it was written, before any decoding.
    EXPECT_EQ(d.resolve(ref(text)).error(), MetadataError::bad_ref(text));
  }
  // The empty pointer is the whole document, which is no field either.
  EXPECT_EQ(d.resolve(ref("#")).error(), MetadataError::bad_ref("#"));
}

TEST(MetadataReferences, PointersDecodePercentEscapesBeforeSplitting) {
  auto d = parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
      "get_request": [{"name": "plain", "type": "uint8"}],
      "set_request": {"name": "single", "type": "int8"},
      "notes": "x"})");
  struct Case {
    const char* ref;
    const char* name;
  };
  // "%2F" and "%2f" both become a slash that separates keys, so "#%2Fget_request%2f0" means
  // "/get_request/0". "#/set_request" works without an index because that command is a single
  // object; with a list it would be refused.
  for (const Case c : {Case{"#/get_request/0", "plain"}, Case{"#%2Fget_request%2f0", "plain"},
                       Case{"#/set_request", "single"}, Case{"#/set%5Frequest", "single"}}) {
    SCOPED_TRACE(c.ref);
    auto r = d.resolve(ref(c.ref));
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r->name, c.name);
  }
  // "~1" keeps a slash inside one key; a stray "%" stays as written.
  auto doc = parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
      "get_request": [], "set_request": [{"type": "uint8"}], "notes": "%"})");
  // The split comes before "~1" is turned into a slash. The pointer therefore asks for one key
  // named "set_request/0", which does not exist. Decoding first would wrongly reach the field at
  // index 0.
  EXPECT_EQ(doc.resolve(ref("#/set_request~10")).error().kind(), MetadataError::Kind::BadRef);
  // "%2r" is no pair of hex digits, so the percent sign stays and the key "set%2request" is not
  // found.
  EXPECT_EQ(doc.resolve(ref("#/set%2request/0")).error().kind(), MetadataError::Kind::BadRef);
}

TEST(MetadataReferences, KeysInsideOneTokenUseTheEscapes) {
  // References reach into any part of the document, here a label list's
  // sibling: a key holding "/" and "~" is reached through ~1 and ~0.
  auto d = parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
      "get_request": [{"type": "compound", "subtypes": [{"name": "deep", "type": "uint32"}]}]})");
  // A pointer may go deeper than a command's own list, here to the first member of a compound.
  auto r = d.resolve(ref("#/get_request/0/subtypes/0"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->name, "deep");
  EXPECT_EQ(d.resolve(ref("#/get_request~10")).error().kind(), MetadataError::Kind::BadRef);
}

// resolve() returns the target's type with the names of the references laid over it; where several
// references in a chain set the same member, the one nearest the start wins.
TEST(MetadataReferences, ReferencesLayTheirNamesOverTheTarget) {
  auto d = parse_ok(with_commands(
      R"([{"name": "target", "displayName": "Target", "notes": "t", "resources": ["r"], "type": "uint8"},
          {"displayName": "Shown", "resources": [], "$ref": "#/get_request/0"},
          {"notes": "inner", "$ref": "#/get_request/0"},
          {"name": "outer", "$ref": "#/get_request/2"},
          {"notes": "outer", "$ref": "#/get_request/2"}])",
      "[]"));
  const auto& f = d.get_request->fields;
  auto one = d.resolve(f[1]);
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one->name, "target");
  EXPECT_EQ(one->display_name, "Shown");
  // The reference's empty "resources" list counts as not given and leaves the target's list in
  // place.
  EXPECT_EQ(one->resources, std::vector<std::string>{"r"});
  EXPECT_TRUE(std::holds_alternative<IntegerType>(one->type));
  // Two hops: field 3 sets the name, field 2 the notes, and each replaces the target's value.
  // Field 4 sets notes itself, so its "outer" beats the "inner" of field 2.
  auto two = d.resolve(f[3]);
  EXPECT_EQ(two->name, "outer");
  EXPECT_EQ(two->notes, "inner");
  EXPECT_EQ(d.resolve(f[4])->notes, "outer");
  // A field that is no reference comes back unchanged.
  EXPECT_EQ(*d.resolve(f[0]), f[0]);
}

}  // namespace references_test
}  // namespace veltrix::rdm::pid::metadata
