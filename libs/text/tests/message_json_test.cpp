/*
 * Pins how Message, Sentence and their arguments look as JSON, in both directions: the exact bytes
 * written, the exact sentences of refusals, and the schemas that describe the types. Reading goes
 * over two paths, straight from text and from an already parsed value. The two must agree except
 * where a parsed value has lost what the text still showed, such as a repeated member, or where
 * surplus array elements are worded differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "veltrix/text/read_back_args.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"

namespace veltrix::text {
namespace message_json_test {

TEST(MessageJson, WritesMembersInOrderWithArgsAlways) {
  EXPECT_EQ(json::write(Message("x")), R"({"id":"x","args":{}})");
  EXPECT_EQ(
      json::write(
          Message("config-address-fits").arg("address", 1).arg("footprint", 12).arg("last", 12)),
      R"({"id":"config-address-fits","args":{"address":1,"footprint":12,"last":12}})");
  // This Sentence gets its text by rendering the message for the locale, so the case also depends
  // on the wording in the message resource. The one with three arguments below is handed its text.
  EXPECT_EQ(json::write(Sentence(Message("config-no-footprint"), Locale())),
            R"({"id":"config-no-footprint","args":{},"text":"Device has no DMX footprint."})");
  // Arguments come out in byte order of their names, not in the order they were added: "B" sorts
  // before "a" because capitals have lower codes.
  EXPECT_EQ(json::write(Message("x").arg("b", 1).arg("a", 2).arg("B", 3)),
            R"({"id":"x","args":{"B":3,"a":2,"b":1}})");
  // An empty map stays on one line as {} even in the pretty form, while a filled one gets a line
  // per member, indented by two more blanks.
  EXPECT_EQ(json::write_pretty(Sentence("x", {}, "t")),
            "{\n  \"id\": \"x\",\n  \"args\": {},\n  \"text\": \"t\"\n}");
  EXPECT_EQ(json::write_pretty(Message("x").arg("n", 1)),
            "{\n  \"id\": \"x\",\n  \"args\": {\n    \"n\": 1\n  }\n}");
  // Strings escape only the quote, the backslash and controls.
  EXPECT_EQ(json::write(Message("q").arg("t", "\"\\\b\t\n\f\r\x01\x7f/é")),
            "{\"id\":\"q\",\"args\":{\"t\":\"\\\"\\\\\\b\\t\\n\\f\\r\\u0001\x7f/é\"}}");
}

TEST(MessageJson, WritesEachArgumentInItsOwnNumberForm) {
  struct Case {
    Arg arg;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A finite float is written with a point or an exponent, so that it does not read back as an
  // integer: 2.0 against 2. Plain digits are used from 0.00001 and still at 1e15; 0.000001 and
  // 1e16 go over to an exponent. The digits are the shortest that give the same double, so 2^63
  // becomes 9.223372036854776e+18. JSON has no token for NaN, hence null.
  const Case cases[] = {
      {Arg(2), "2"},
      {Arg(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Arg(2.0), "2.0"},
      {Arg(0.5), "0.5"},
      {Arg(1e15), "1000000000000000.0"},
      {Arg(1e16), "1e+16"},
      {Arg(0.00001), "0.00001"},
      {Arg(0.000001), "1e-6"},
      {Arg(1.5e-7), "1.5e-7"},
      {Arg(0.0), "0.0"},
      {Arg(-0.0), "-0.0"},
      {Arg(5e-324), "5e-324"},
      {Arg(1.7976931348623157e308), "1.7976931348623157e+308"},
      {Arg(9223372036854775808.0), "9.223372036854776e+18"},
      {Arg(nan), "null"},
      {Arg("yes"), "\"yes\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The closing braces end first args and then the message.
    EXPECT_EQ(json::write(Message("x").arg("v", c.arg)),
              std::string(R"({"id":"x","args":{"v":)") + c.text + "}}");
  }
}

TEST(MessageJson, BuildsValueTreesWithKindsKept) {
  const Sentence s(Message("x").arg("f", 2.0).arg("i", 2), Locale());
  const nlohmann::json v = json::to_value(s);
  // The tree must keep 2.0 and 2 apart, because Arg(2.0) and Arg(2) are unequal and the Sentence
  // read back below would otherwise differ.
  EXPECT_TRUE(v.at("args").at("f").is_number_float());
  EXPECT_TRUE(v.at("args").at("i").is_number_integer());
  const std::string written = json::write(v);
  EXPECT_EQ(written.substr(0, 7), R"({"args")");  // members by name: args, id, text
  // Reading does not depend on member order: args now stands before id, and the same Sentence
  // comes back.
  auto back = json::read<Sentence>(written);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, s);
}

// Reads `text` as a Sentence both from text and from a parsed value; returns
// the error sentence (without position) or "" on success.
template <class T>
std::string refusal(std::string_view text, std::optional<T>* out = nullptr) {
  // The text path gives the result; the value path serves as a cross-check. If the text is not
  // JSON, parsed holds no value and the cross-check is skipped.
  auto r = json::read<T>(text);
  auto parsed = json::parse(text);
  // A parsed value cannot hold a member twice, so only the text path sees those.
  if (parsed && std::string(r ? "" : r.error().sentence()).find("duplicate") == std::string::npos) {
    auto v = json::from_value<T>(*parsed);
    EXPECT_EQ(bool(v), bool(r)) << text;
    // For surplus array elements the text reader says "trailing characters" and the value reader
    // gives a length, so there only the refusal itself is compared, not its wording.
    if (!v && !r && r.error().sentence().find("trailing") == std::string::npos) {
      EXPECT_EQ(v.error().sentence(), r.error().sentence()) << text;
    }
  }
  if (!r) {
    // Errors from text must carry a position. sentence() leaves it out, which lets the two paths
    // be compared word for word.
    EXPECT_TRUE(r.error().position().has_value());
    return r.error().sentence();
  }
  // out is written only on success. After a refusal it still holds its earlier value, so a caller
  // that reuses it has to check the returned string.
  if (out) *out = *r;
  return "";
}

TEST(MessageJson, ReadsSentencesAndRefusesWithTheReadersWords) {
  struct Case {
    const char* text;
    const char* error;
  };
  // args may be left out but not be null, unknown members are skipped at any depth, and an array
  // gives the fields by position. When several fields are missing the first is named: {"args":{}}
  // lacks id and text and reports id. In ["x"] the missing args is filled in, so the reader only
  // stops at text, with two fields behind it, and reports length 2 although the array holds one
  // element.
  const Case cases[] = {
      {R"({"id":"x","text":"y"})", ""},
      {R"({"text":"y","id":"x","args":{"n":1}})", ""},
      {R"({"severity":"ok","id":"x","args":{},"text":"y","deep":[{"a":[1,{"b":null}]}]})", ""},
      {R"(["x",{},"t"])", ""},
      {R"({"id":"x","args":null,"text":"y"})", "invalid type: null, expected a map"},
      {R"({"id":"x","args":[],"text":"y"})", "invalid type: sequence, expected a map"},
      {R"({"id":"x","args":{"flag":true},"text":"y"})",
       "data did not match any variant of untagged enum Arg"},
      {R"({"id":"x","args":{"n":null},"text":"y"})",
       "data did not match any variant of untagged enum Arg"},
      {R"({"id":"x","args":{"n":[1]},"text":"y"})",
       "data did not match any variant of untagged enum Arg"},
      {R"({"id":"x","args":{"n":{}},"text":"y"})",
       "data did not match any variant of untagged enum Arg"},
      {R"({"id":"x","text":"y","text":"y"})", "duplicate field `text`"},
      {R"({"id":"x","args":{},"args":{},"text":"y"})", "duplicate field `args`"},
      {R"({"text":"y"})", "missing field `id`"},
      {R"({"args":{}})", "missing field `id`"},
      {R"({"Id":"x","text":"y"})", "missing field `id`"},
      {R"({"id":"x"})", "missing field `text`"},
      {R"({"id":1,"text":"y"})", "invalid type: integer `1`, expected a string"},
      {R"("x")", "invalid type: string \"x\", expected struct Sentence"},
      {"null", "invalid type: null, expected struct Sentence"},
      {"[]", "invalid length 0, expected struct Sentence with 3 elements"},
      {R"(["x"])", "invalid length 2, expected struct Sentence with 3 elements"},
      {R"(["x",{}])", "invalid length 2, expected struct Sentence with 3 elements"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(refusal<Sentence>(c.text), c.error);
  }
  // The same four elements are refused on both paths, each in its own words.
  EXPECT_EQ(json::read<Sentence>(R"(["x",{},"t",1])").error().sentence(), "trailing characters");
  EXPECT_EQ(
      json::from_value<Sentence>(nlohmann::json::parse(R"(["x",{},"t",1])")).error().sentence(),
      "invalid length 4, expected fewer elements in array");
  // find gives the offset where the position begins. Being equal to the length of the sentence, it
  // shows that message() is the sentence followed directly by the position.
  EXPECT_EQ(json::read<Sentence>(R"({"id":"x","args":null,"text":"y"})")
                .error()
                .message()
                .find(" at line 1 column "),
            std::string("invalid type: null, expected a map").size());
}

TEST(MessageJson, ReadsMessagesInBothForms) {
  std::optional<Message> m;
  // args is the last field of a Message and may be left out of the array form too, so one element
  // is enough.
  EXPECT_EQ(refusal<Message>(R"(["x"])", &m), "");
  EXPECT_EQ(m, Message("x"));
  // A Message skips the text member like any unknown one, so the JSON of a Sentence can be read as
  // a Message.
  EXPECT_EQ(refusal<Message>(R"({"id":"x","args":{"n":2},"text":"ignored"})", &m), "");
  EXPECT_EQ(m, Message("x").arg("n", 2));
  EXPECT_EQ(refusal<Message>("[]"), "invalid length 0, expected struct Message with 2 elements");
  EXPECT_EQ(refusal<Message>("3"), "invalid type: integer `3`, expected struct Message");
}

TEST(MessageJson, ReadsArgumentsByTheirJsonForm) {
  struct Case {
    const char* value;
    Arg arg;
  };
  // A point or an exponent makes a float, even for whole values such as 3.0 and 2.5e3. Digits
  // alone stay an integer while they fit 64 signed bits: 9223372036854775807 does, and one more
  // turns into a float. -0 becomes a float as well, since an integer could not keep the sign.
  const Case cases[] = {
      {"3", Arg(3)},
      {"21.5", Arg(21.5)},
      {"3.0", Arg(3.0)},
      {"2.5e3", Arg(2500.0)},
      {"9223372036854775807", Arg(std::numeric_limits<std::int64_t>::max())},
      {"9223372036854775808", Arg(9223372036854775808.0)},
      {"18446744073709551615", Arg(18446744073709551615.0)},
      {"-9223372036854775808", Arg(std::numeric_limits<std::int64_t>::min())},
      {"-9223372036854775809", Arg(-9223372036854775809.0)},
      {"-0", Arg(-0.0)},
      {"\"°C\"", Arg("°C")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string text = std::string(R"({"n":)") + c.value + "}";
    auto r = read_back_args_text(text);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->at("n"), c.arg);
    // The parsed value must lead to the same kinds as the text, so the tree in between may not
    // lose the sign of -0 or the size of the large integers.
    auto v = read_back_args(*json::parse(text));
    ASSERT_TRUE(v) << v.error().message();
    EXPECT_EQ(v->at("n"), c.arg);
  }
  // Written back: the big unsigned as the float it became, -0 as -0.0.
  auto big = read_back_args_text(R"({"a":9223372036854775808,"b":-0})");
  ASSERT_TRUE(big);
  EXPECT_EQ(json::write(Message("x", *big)),
            R"({"id":"x","args":{"a":9.223372036854776e+18,"b":-0.0}})");
  // A name given twice keeps the later value; an empty object is an empty map.
  EXPECT_EQ(read_back_args_text(R"({"n":1,"n":"two"})")->at("n"), Arg("two"));
  EXPECT_TRUE(read_back_args_text("{}")->empty());
  // Arguments have no fixed fields that could be given by position, so an array is refused here
  // although Message and Sentence take one.
  EXPECT_EQ(read_back_args_text("[]").error().sentence(), "invalid type: sequence, expected a map");
  EXPECT_EQ(read_back_args_text(R"("x")").error().sentence(),
            "invalid type: string \"x\", expected a map");
}

TEST(MessageJson, CleansStoredTextsAsProse) {
  const std::string long_text(5000, 'x');
  std::string accents;
  for (int i = 0; i < 5000; ++i) accents += "é";  // 10,000 bytes
  // In each braced list of pairs the first item is a string, so nlohmann builds objects here and
  // not arrays.
  const nlohmann::json doc = {
      {"id", "a\nb"},
      {"args", {{"t", "one\t\ntwo"}, {"c", "x\x01y"}, {"long", accents}, {"n\x01m", 1}}},
      {"text", "line\r\nbreak"}};
  for (int path = 0; path < 2; ++path) {
    SCOPED_TRACE(path);
    // Path 0 writes the document and reads the text back, path 1 takes the value as it is;
    // cleaning has to happen on both.
    auto r = path == 0 ? json::read<Sentence>(json::write(doc)) : json::from_value<Sentence>(doc);
    ASSERT_TRUE(r) << r.error().message();
    // A run of tabs and line breaks becomes a single blank, as \r\n and \t\n show, while \x01
    // vanishes with nothing in its place.
    EXPECT_EQ(r->id(), "a b");
    EXPECT_EQ(r->text(), "line break");
    EXPECT_EQ(r->args().at("t"), Arg("one two"));
    EXPECT_EQ(r->args().at("c"), Arg("xy"));
    const std::string& cut = r->args().at("long").as_text();
    // The 10,000 bytes are cut, not refused. As é takes two bytes and the limit is odd, a cut
    // between characters leaves 7,622 bytes at most.
    EXPECT_LE(cut.size(), 7623u);
    EXPECT_EQ(cut.size() % 2, 0u);           // never inside a two-byte character
    EXPECT_TRUE(r->args().count("n\x01m"));  // names are taken unchanged
  }
}

// Puts a Sentence in three positions, plain, optional and in a list, with a Message beside them,
// so that the schema has to refer to shared definitions from several places.
struct Holder {
  Sentence first;
  std::optional<Sentence> maybe;
  std::vector<Sentence> many;
  Message message;
};
// The pointer is unnamed and only selects the overload for Holder. The record is static because a
// reference to it is returned; it is built on the first call.
const json::Codec& json_codec(const Holder*) {
  static const auto record = json::Record<Holder>("Holder")
                                 .field("first", &Holder::first)
                                 .field("maybe", &Holder::maybe)
                                 .field("many", &Holder::many)
                                 .defaulted()
                                 .field("message", &Holder::message);
  return record;
}

TEST(MessageJson, DescribesItselfInSchemas) {
  for (auto form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const nlohmann::json doc = json::schema_document<Holder>(form);
    const auto& defs = doc.at("$defs");
    std::vector<std::string> names;
    for (const auto& [name, _] : defs.items()) names.push_back(name);
    // Each type is defined once however often it is used, and the names come out sorted because
    // nlohmann orders object keys.
    EXPECT_EQ(names, (std::vector<std::string>{"Arg", "Message", "Sentence"}));
    const auto& s = defs.at("Sentence");
    // A reader lets args be left out while the writer puts it in each time, so it is required in
    // the written form only.
    EXPECT_EQ(s.at("required"), form == json::SchemaForm::Read
                                    ? nlohmann::json({"id", "text"})
                                    : nlohmann::json({"id", "args", "text"}));
    EXPECT_EQ(defs.at("Message").at("required"), form == json::SchemaForm::Read
                                                     ? nlohmann::json({"id"})
                                                     : nlohmann::json({"id", "args"}));
    // json::object() is needed for the default, since a bare {} would make a null.
    EXPECT_EQ(s.at("properties").at("args"),
              nlohmann::json({{"type", "object"},
                              {"additionalProperties", {{"$ref", "#/$defs/Arg"}}},
                              {"default", nlohmann::json::object()}}));
    // The lengths of the descriptions are pinned, so rewording one usually means adjusting its
    // count here.
    EXPECT_EQ(s.at("description").get<std::string>().size(), 223u);
    EXPECT_EQ(defs.at("Message").at("description").get<std::string>().size(), 200u);
    EXPECT_EQ(defs.at("Arg").at("description").get<std::string>().size(), 199u);
    // A non-finite float is written as null, which no reader takes.
    EXPECT_EQ(defs.at("Arg").at("anyOf").size(), form == json::SchemaForm::Read ? 3u : 4u);
    // The outer braces make an array of two schemas: an optional field is either the shared
    // definition or null.
    EXPECT_EQ(doc.at("properties").at("maybe"),
              nlohmann::json({{"anyOf", {{{"$ref", "#/$defs/Sentence"}}, {{"type", "null"}}}}}));
  }
}

}  // namespace message_json_test
}  // namespace veltrix::text
