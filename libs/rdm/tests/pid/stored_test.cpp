/*
 * Checks the rules that read stored text back from JSON: text that is too long or holds unwanted
 * characters is cut, cleaned or dropped, while a value of the wrong JSON type is an error. A rule
 * can read from JSON text or from an already parsed value, and read_both runs the two and demands
 * the same outcome, so most tests cover both paths at once. The last test places rules in a record
 * and checks writing, reading and the schema.
 */
#include "veltrix/rdm/pid/text/stored.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace stored_test {

using namespace veltrix::rdm::pid::text;
using veltrix::Result;
namespace json = veltrix::json;
using Json = nlohmann::json;

// Reads `value` by `rule` from its JSON text and from its parsed form, and
// checks that both paths agree.
template <class T>
Result<T, json::Error> read_both(const json::Codec& rule, const Json& value) {
  // T must be the very type the rule fills in. The codec writes through an untyped pointer, as the
  // void* in WrongTypesFail shows, so the compiler cannot catch a mismatch.
  T from_text{};
  const auto status = json::read_with(rule, value.dump(), &from_text);
  auto from_value = stored::read<T>(rule, value);
  EXPECT_EQ(status.ok(), from_value.ok()) << value.dump().substr(0, 60);
  // Values are compared only when both reads succeeded, and errors only when both failed. A split
  // outcome is already reported above, and reading the absent side would be invalid.
  if (status.ok() && from_value.ok()) {
    EXPECT_EQ(from_text, *from_value);
  }
  if (!status.ok() && !from_value.ok()) {
    EXPECT_EQ(status.error().sentence(), from_value.error().sentence());
  }
  // Either result would do when the paths agree; callers get the one from the parsed value.
  return from_value;
}

template <class T>
T read_ok(const json::Codec& rule, const Json& value) {
  auto r = read_both<T>(rule, value);
  // The streamed text is evaluated only when the expectation fails, so error() is not called on a
  // successful result.
  EXPECT_TRUE(r.ok()) << value.dump().substr(0, 60) << ": " << r.error().message();
  // Falls back to an empty value, so a failed read is reported and the caller's comparison still
  // runs without touching a missing result.
  return r.ok() ? *r : T{};
}

TEST(Stored, Verbatim) {
  // Outer spaces survive here, while tabs and non-ASCII bytes vanish without a replacement:
  // "warm\twhite" closes up to "warmwhite".
  EXPECT_EQ(stored::verbatim("  warm white  "), "  warm white  ");
  EXPECT_EQ(stored::verbatim("warm\twhite"), "warmwhite");
  EXPECT_EQ(stored::verbatim("caf\xC3\xA9"), "caf");
  EXPECT_EQ(stored::verbatim(std::string(9000, 't')).size(), 7623u);
  EXPECT_EQ(stored::verbatim(""), "");
}

TEST(Stored, Hex) {
  // Digits of either case and spaces pass, and the text comes back unchanged. 22869 is odd, so the
  // digits need not form pairs.
  for (const std::string& ok : {std::string("43 48 31 32 B0 B0"), std::string("4a4b"),
                                std::string(""), std::string(22869, 'f')})
    EXPECT_EQ(stored::read_back_hex(ok), ok);
  // One foreign character, or one character over the limit, rejects the whole text. Hex is not
  // cut, unlike the other kinds of text.
  for (const std::string& bad :
       {std::string("43 4G"), std::string("0x43"), std::string("4\t3"), std::string(22870, 'f')})
    EXPECT_EQ(stored::read_back_hex(bad), std::nullopt) << bad.substr(0, 10);
}

using OptStr = std::optional<std::string>;
using Strs = std::vector<std::string>;

TEST(StoredRules, DeviceText) {
  EXPECT_EQ(read_ok<std::string>(stored::one(), "Truss 2 #4   "), "Truss 2 #4");
  // The cut comes before the trim. It falls inside the run of spaces, and the spaces left at the
  // end are then removed. Trimming first would find no space at the end and leave some behind
  // after the cut.
  EXPECT_EQ(read_ok<std::string>(stored::one(), std::string(30, 'x') + "   yyyyyyy"),
            std::string(30, 'x'));
  EXPECT_EQ(read_ok<std::string>(stored::one(), "Caf\xC3\xA9"), "Caf");

  const std::string p231(231, 'p');
  EXPECT_EQ(read_ok<OptStr>(stored::opt(231), p231), p231);
  EXPECT_EQ(read_ok<OptStr>(stored::opt(231), p231 + "q"), p231);
  // Null means absent, while the empty string on the next line is a present, empty value. The two
  // must not be merged.
  EXPECT_EQ(read_ok<OptStr>(stored::opt(231), nullptr), std::nullopt);
  EXPECT_EQ(read_ok<OptStr>(stored::opt(231), ""), "");
  EXPECT_EQ(read_ok<OptStr>(stored::opt(7623), std::string(7700, 'u'))->size(), 7623u);
  // WrongTypesFail depends on this too, since it recognises a rule by its address.
  EXPECT_EQ(&stored::opt(231), &stored::opt(231));  // one codec per cap

  using OptText = std::optional<Text>;
  EXPECT_EQ(read_ok<OptText>(stored::opt_text(32), "Dimmer"), (Text{"Dimmer", std::nullopt}));
  const std::string forty(40, 'L');
  const auto cut = read_ok<OptText>(stored::opt_text(32), forty);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->shown, std::string(32, 'L'));
  // When the text is cut, raw keeps all 40 original bytes, so nothing is lost. Text that fits,
  // like "Dimmer" above, has no raw.
  EXPECT_EQ(cut->raw, std::vector<std::uint8_t>(forty.begin(), forty.end()));
}

TEST(StoredRules, TagsAndNotes) {
  EXPECT_EQ(read_ok<std::string>(stored::tag(), "  warm white  "), "  warm white  ");
  EXPECT_EQ(read_ok<std::string>(stored::tag(), "warm\twhite"), "warmwhite");
  EXPECT_EQ(read_ok<std::string>(stored::tag(), std::string(9000, 't')).size(), 7623u);
  // Cleaning applies to each entry, and an empty entry stays in the list instead of being removed.
  EXPECT_EQ(read_ok<Strs>(stored::vec_tag(), Json::array({"", "a\x01"})), (Strs{"", "a"}));

  struct Case {
    std::string in, out;
  };
  // CR LF becomes one LF, each form feed becomes an LF, tabs stay and a zero-width space
  // disappears. The literal holding it is split because "b" would otherwise be read as part of the
  // hex escape. The limit is 8192 bytes: 8191 plus a two-byte character makes 8193, and the result
  // holds neither byte of it.
  const Case notes[] = {
      {"line 1\r\nline 2", "line 1\nline 2"},
      {"a\tb", "a\tb"},
      {"a\f\fb", "a\n\nb"},
      {"a\xE2\x80\x8B"
       "b",
       "ab"},
      {std::string(8192, 'n'), std::string(8192, 'n')},
      {std::string(8193, 'n'), std::string(8192, 'n')},
      {std::string(8191, 'n') + "\xC3\xA9", std::string(8191, 'n')},
  };
  for (const auto& c : notes) {
    EXPECT_EQ(read_ok<std::string>(stored::note(), c.in), c.out);
    EXPECT_EQ(read_ok<OptStr>(stored::opt_note(), c.in), c.out);
  }
  EXPECT_EQ(read_ok<OptStr>(stored::opt_note(), nullptr), std::nullopt);

  using Notes = std::vector<stored::NumberedNote>;
  // In the raw string \r\n is a JSON escape, so the reader receives a real CR LF. 65535 is the
  // highest number a note can have.
  EXPECT_EQ(read_ok<Notes>(stored::numbered_notes(),
                           Json::parse(R"([[1, "Fan noisy\r\n"], [65535, ""]])")),
            (Notes{{1, "Fan noisy\n"}, {65535, ""}}));
}

TEST(StoredRules, ProseHexAndJson) {
  // A line break turns into one space, so prose stays on a single line; CR LF does not give two.
  // The space made from a trailing tab is not trimmed.
  EXPECT_EQ(read_ok<std::string>(stored::prose(), "a\r\nb"), "a b");
  EXPECT_EQ(read_ok<std::string>(stored::prose(), "end\t"), "end ");
  EXPECT_EQ(read_ok<std::string>(stored::prose(), std::string(7624, 'p')).size(), 7623u);
  // 7622 plus 2 bytes is one over the limit, and the result ends before the two-byte character
  // instead of splitting it.
  EXPECT_EQ(read_ok<std::string>(stored::prose(), std::string(7622, 'p') + "\xC3\xA9").size(),
            7622u);
  EXPECT_EQ(read_ok<OptStr>(stored::opt_prose(), "\x01"), "");  // present even when emptied
  EXPECT_EQ(read_ok<Strs>(stored::vec_prose(), Json::array({"a\nb", ""})), (Strs{"a b", ""}));
  EXPECT_EQ(read_ok<std::optional<Strs>>(stored::opt_vec_prose(), nullptr), std::nullopt);
  EXPECT_EQ(read_ok<std::optional<Strs>>(stored::opt_vec_prose(), Json::array()), Strs{});

  for (const char* ok : {"43 48 31 32 B0 B0", "4a4b", ""}) {
    EXPECT_EQ(read_ok<std::string>(stored::hex(), ok), ok);
    EXPECT_EQ(read_ok<OptStr>(stored::opt_hex(), ok), ok);
  }
  for (const char* bad : {"43 4G", "0x43"}) {
    // Bad hex is not a read error. The required form falls back to an empty string and the
    // optional form to absent, so a caller of the required form cannot tell bad hex from empty.
    EXPECT_EQ(read_ok<std::string>(stored::hex(), bad), "");
    EXPECT_EQ(read_ok<OptStr>(stored::opt_hex(), bad), std::nullopt);
  }
  EXPECT_EQ(read_ok<std::string>(stored::hex(), std::string(22869, 'a')).size(), 22869u);
  EXPECT_EQ(read_ok<std::string>(stored::hex(), std::string(22870, 'a')), "");

  const std::string tokens = "{\n\t\"a\": 1\r\n}";
  // Line breaks and tabs between JSON tokens are kept, unlike in prose; a leading byte order mark,
  // as in the next check, is removed.
  EXPECT_EQ(read_ok<OptStr>(stored::opt_json(), tokens), tokens);
  EXPECT_EQ(read_ok<OptStr>(stored::opt_json(), "\xEF\xBB\xBF{}"), "{}");
  // 1 + 7622 = 7623 bytes is just within the limit. The control character is removed only after
  // the length check, which leaves 7622 spaces.
  const std::string at_limit = "\x01" + std::string(7622, ' ');
  EXPECT_EQ(read_ok<OptStr>(stored::opt_json(), at_limit), std::string(7622, ' '));
  // Over the limit the text is dropped whole, even when cleaning would shorten it.
  EXPECT_EQ(read_ok<OptStr>(stored::opt_json(), "\x01" + std::string(7623, ' ')), std::nullopt);
  EXPECT_EQ(read_ok<OptStr>(stored::opt_json(), nullptr), std::nullopt);
}

TEST(StoredRules, WrongTypesFail) {
  struct Case {
    // A reference, not a copy, because the loop below finds the matching output object by
    // comparing addresses.
    const json::Codec& rule;
    Json value;
    std::string sentence;
  };
  // Null fails for a plain rule, though the optional ones accept it. For any other wrong type an
  // optional rule still names the string it expects, with no mention of null.
  const Case cases[] = {
      {stored::one(), 5, "invalid type: integer `5`, expected a string"},
      {stored::one(), nullptr, "invalid type: null, expected a string"},
      {stored::opt(32), true, "invalid type: boolean `true`, expected a string"},
      {stored::prose(), Json::array(), "invalid type: sequence, expected a string"},
      {stored::opt_prose(), Json::object(), "invalid type: map, expected a string"},
      {stored::hex(), 1.5, "invalid type: floating point `1.5`, expected a string"},
      {stored::vec_prose(), "x", "invalid type: string \"x\", expected a sequence"},
      {stored::vec_prose(), nullptr, "invalid type: null, expected a sequence"},
      {stored::vec_tag(), Json::array({1}), "invalid type: integer `1`, expected a string"},
      {stored::numbered_notes(), Json::parse("[[1]]"),
       "invalid length 1, expected a tuple of size 2"},
      {stored::numbered_notes(), Json::parse("[[]]"),
       "invalid length 0, expected a tuple of size 2"},
      {stored::numbered_notes(), Json::parse("[\"x\"]"),
       "invalid type: string \"x\", expected a tuple of size 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    json::ValueReader in;
    std::vector<stored::NumberedNote> notes;
    std::optional<std::string> opt;
    std::string str;
    std::vector<std::string> list;
    // Must point to an object of the type the rule fills in. The plain string is the default, so a
    // new case with another type needs its own line below.
    void* out = &str;
    if (&c.rule == &stored::numbered_notes()) out = &notes;
    if (&c.rule == &stored::opt(32) || &c.rule == &stored::opt_prose()) out = &opt;
    if (&c.rule == &stored::vec_prose() || &c.rule == &stored::vec_tag()) out = &list;
    // Stops the test when a read succeeds, because there would be no error to take.
    ASSERT_FALSE(c.rule.read_value(in, c.value, out));
    EXPECT_EQ(in.take_error().sentence(), c.sentence);
    // The same value as text must fail with the same sentence, so the wording cannot depend on the
    // path taken.
    const auto text = json::read_with(c.rule, c.value.dump(), out);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().sentence(), c.sentence);
  }
}

TEST(StoredRules, NumberedNoteBounds) {
  using Notes = std::vector<stored::NumberedNote>;
  // One input for each way out of range: above 65535, negative, fractional, and a second element
  // that is not a string.
  for (const char* bad : {"[[70000, \"x\"]]", "[[-1, \"x\"]]", "[[1.5, \"x\"]]", "[[1, 2]]"})
    EXPECT_FALSE((read_both<Notes>(stored::numbered_notes(), Json::parse(bad)).ok())) << bad;

  // A third element: the value reader names the length, the text reader
  // stops at the extra element.
  Notes out;
  // The two paths are read separately here because read_both demands equal sentences, and for this
  // input they differ.
  const auto text = json::read_with(stored::numbered_notes(), R"([[1, "x", 2]])", &out);
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().sentence(), "trailing characters");
  EXPECT_EQ(stored::read<Notes>(stored::numbered_notes(), Json::parse(R"([[1, "x", 2]])"))
                .error()
                .sentence(),
            "invalid length 3, expected fewer elements in array");
}

// A stored record naming its rules, read and written through the toolkit.
struct Stored {
  std::optional<Text> label;
  std::optional<std::string> serial;
  std::vector<std::string> tags;
  friend bool operator==(const Stored&, const Stored&) = default;
};

// The pointer only selects the overload for the record type; it is unnamed and never read.
const json::Codec& json_codec(const Stored*) {
  // Static, so the record is built once and the returned reference stays valid.
  static const auto record = json::Record<Stored>("Stored")
                                 .field("label", &Stored::label, stored::opt_text(32))
                                 .field("serial", &Stored::serial, stored::opt(231))
                                 .field("tags", &Stored::tags, stored::vec_tag());
  return record;
}

TEST(StoredRules, InARecord) {
  const Stored s{Text{"Dimmer", std::vector<std::uint8_t>{0x01}}, std::nullopt, {" a "}};
  // The raw byte is not written: a label goes out as its shown text alone. An absent serial is
  // written as null, not left out.
  EXPECT_EQ(json::write(s), R"({"label":"Dimmer","serial":null,"tags":[" a "]})");
  // The keys come in another order than the fields. In the serial, the escaped character is
  // dropped and the outer spaces are trimmed, which gives "SN1".
  const auto back = json::read<Stored>(R"({"serial":" SN\u00e91 ","tags":["\tx"],"label":null})");
  ASSERT_TRUE(back.ok()) << back.error().message();
  EXPECT_EQ(back->serial, "SN1");
  EXPECT_EQ(back->tags, Strs{"x"});
  EXPECT_EQ(back->label, std::nullopt);

  const auto schema = json::schema_document<Stored>(json::SchemaForm::Written);
  // The comparison is exact, so the schema must not mention the cleaning or the length limit of
  // tags.
  EXPECT_EQ(schema["properties"]["tags"],
            Json::parse(R"({"type":"array","items":{"type":"string"}})"));
  EXPECT_EQ(schema["properties"]["label"]["type"], Json::parse(R"(["string","null"])"));
}

}  // namespace stored_test
