// Reading from JSON text and from parsed values: every refusal sentence with
// its position, on both paths, for the same documents.
//
// The expected sentences of the table below were generated once from the
// serde_json reference behaviour that the reading rules follow (whole floats
// named with ".0"); the test compares this toolkit against them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fixtures.hpp"
#include "veltrix/json/json.hpp"

namespace json = veltrix::json;

namespace reading_test {

// Takes the length from the literal's array size, less its terminator, so zero bytes inside the
// text survive. S("\x00") is one byte long and is refused with "expected value" at column 1; a
// view built from the bare pointer would stop at the zero and be empty, which reads as end of
// input at column 0. It works on literals only, since sizeof on a pointer gives the size of the
// pointer.
#define S(lit) std::string_view(lit, sizeof(lit) - 1)

// One input and what both paths must say about it. The members point into string literals, which
// live as long as the program, so rows can be copied freely.
struct Case {
  // Must be one of the names run() compares against; any other fails the test.
  const char* type;
  // A view and not a C string, because some inputs hold zero bytes that must reach the readers.
  std::string_view input;
  // For the fields of Point, a scalar of the wrong type is placed at its last byte and an array or
  // object just before its opening bracket: {"x":true,"y":0} gives column 9, the end of the word,
  // and {"x":[],"y":0} gives column 5, the colon. Text that ends too early is placed at its last
  // byte.
  const char* from_text;   // json::read<T>
  // A sentence without the prefix has no place, because a parsed value no longer knows where its
  // parts stood. One with the prefix keeps the place the parser gave it.
  const char* from_value;  // json::parse, then json::from_value<T> ("parse: " when parse refuses)
};

// Gives "ok" or the full message, so a table can hold one string per outcome. "ok" says only that
// the input was accepted; what was read has to be checked separately, as the later tests do.
template <class T>
std::string outcome(const veltrix::Result<T, json::Error>& r) {
  return r ? "ok" : r.error().message();
}

// Sends the same bytes down two roads, straight from text into T and through a parsed value into
// T, and returns the text outcome first. run() and the table rely on that order.
template <class T>
std::pair<std::string, std::string> both(std::string_view input) {
  std::string text = outcome(json::read<T>(input));
  auto parsed = json::parse(input);
  // When parsing fails there is no value to convert, so the parser's own message stands in for the
  // second outcome. The prefix keeps it apart from a refusal by from_value, which would otherwise
  // be easy to confuse with it.
  if (!parsed) return {text, "parse: " + parsed.error().message()};
  return {text, outcome(json::from_value<T>(*parsed))};
}

// A template argument must be known at compile time, while the table names its type in a string,
// so each name is tied to its type here. A new fixture type needs a line here before a row can use
// it.
std::pair<std::string, std::string> run(std::string_view type, std::string_view input) {
  // The rows for Point show where the paths part. In {"x":1,"x":2} the text reader refuses the
  // second key at its closing quote, column 10, while the parsed value has folded both into one,
  // so y is found missing instead. Numbers are typed before their range is checked: 256 is an
  // integer outside u8, but 1.0, 1e2, -0 and 18446744073709551616, which is 2^64 and too large for
  // a 64-bit integer, count as floating point and are refused by type.
  if (type == "Point") return both<fixture::Point>(input);
  // With one field the sentence says "1 element", not "elements". For [1,2] the text reader has
  // filled the record when it meets the second number and calls it trailing characters at column
  // 4; the value reader can see the size of the array and says length 2.
  if (type == "Wrap") return both<fixture::Wrap>(input);
  // The length in a refusal counts defaults already filled in. [1,"T",null,"ok"] gives four
  // elements; points and stuck take their defaults, code has none by position, so the sentence
  // says 6. With three elements severity itself is lacking and it says 3. By key, code may be
  // absent, so the two forms differ. A severity that is neither string nor object stops the text
  // reader at its first byte with "expected value", where the value reader names the type it
  // found.
  if (type == "Reading") return both<fixture::Reading>(input);
  // The limit on universe is checked after the type: 70000 fails as u16 at its last digit, column
  // 64, while 40000 fits and fails the limit at the brace after it, column 65. A repeated "list"
  // is refused on text but accepted from the parsed value, where only one is left. counters is a
  // map and not a record, so a key repeated inside it is accepted on both paths.
  if (type == "Doc") return both<fixture::Doc>(input);
  // The pair needs exactly two elements. In [1,2,3] the text reader stops at the third, column 15,
  // as trailing characters, while the value reader reports length 3. unit may be left out by key
  // and by position, as {"range":[1,2.5]} and [[-0.5,1e3]] show.
  if (type == "Limits") return both<fixture::Limits>(input);
  // raw takes the full signed 128-bit range from text, up to
  // 170141183460469231731687303715884105727, and one more is out of range. A parsed value has
  // already turned anything past 64 bits into a double, so that path refuses it by type. The text
  // reader takes an integer here and stops at what cannot belong to one: for 1.5 it reads the 1
  // and then wants a comma or brace at column 29. The fields of an alternative may be an array on
  // text, but not in a parsed value.
  if (type == "Holder") return both<fixture::Holder>(input);
  // Reading into a plain JSON value leaves only grammar and number range to fail, so in these rows
  // the two outcomes differ at most by the prefix. After a complete value only blanks may follow:
  // "1 2" is refused at the second number, column 3.
  if (type == "value") return both<nlohmann::json>(input);
  // The refusal names the number as a double and not as a float, which is why 3.4028236e38 appears
  // with all its zeros and ".0". -1e39 is an ordinary double, so parsing it succeeds and the
  // refusal comes from the narrower type, on both paths.
  if (type == "f32") return both<float>(input);
  // Records a failure without stopping the test. The two empty strings returned below then fail
  // the comparisons as well, so a misspelt type name cannot pass unnoticed.
  ADD_FAILURE() << "no such fixture " << type;
  return {};
}

const Case kCases[] = {
    {"Point", S(""), "EOF while parsing a value at line 1 column 0",
     "parse: EOF while parsing a value at line 1 column 0"},
    {"Point", S("   "), "EOF while parsing a value at line 1 column 3",
     "parse: EOF while parsing a value at line 1 column 3"},
    {"Point", S("5"), "invalid type: integer `5`, expected struct Point at line 1 column 1",
     "invalid type: integer `5`, expected struct Point"},
    {"Point", S("null"), "invalid type: null, expected struct Point at line 1 column 4",
     "invalid type: null, expected struct Point"},
    {"Point", S("true"), "invalid type: boolean `true`, expected struct Point at line 1 column 4",
     "invalid type: boolean `true`, expected struct Point"},
    {"Point", S("\"p\""), "invalid type: string \"p\", expected struct Point at line 1 column 3",
     "invalid type: string \"p\", expected struct Point"},
    {"Point", S("{\"x\":1}"), "missing field `y` at line 1 column 7", "missing field `y`"},
    {"Point", S("{}"), "missing field `x` at line 1 column 2", "missing field `x`"},
    {"Point", S("{\"x\":1,\"x\":2}"), "duplicate field `x` at line 1 column 10",
     "missing field `y`"},
    {"Point", S("{\"x\" :1,\"x\" :2}"), "duplicate field `x` at line 1 column 12",
     "missing field `y`"},
    {"Point", S("{\"x\":null,\"x\":2}"), "invalid type: null, expected u8 at line 1 column 9",
     "missing field `y`"},
    {"Point", S("{\"x\":256,\"y\":0}"),
     "invalid value: integer `256`, expected u8 at line 1 column 8",
     "invalid value: integer `256`, expected u8"},
    {"Point", S("{\"x\":-1,\"y\":0}"),
     "invalid value: integer `-1`, expected u8 at line 1 column 7",
     "invalid value: integer `-1`, expected u8"},
    {"Point", S("{\"x\":1.5,\"y\":0}"),
     "invalid type: floating point `1.5`, expected u8 at line 1 column 8",
     "invalid type: floating point `1.5`, expected u8"},
    {"Point", S("{\"x\":1.0,\"y\":0}"),
     "invalid type: floating point `1.0`, expected u8 at line 1 column 8",
     "invalid type: floating point `1.0`, expected u8"},
    {"Point", S("{\"x\":1e2,\"y\":0}"),
     "invalid type: floating point `100.0`, expected u8 at line 1 column 8",
     "invalid type: floating point `100.0`, expected u8"},
    {"Point", S("{\"x\":-0,\"y\":0}"),
     "invalid type: floating point `-0.0`, expected u8 at line 1 column 7",
     "invalid type: floating point `-0.0`, expected u8"},
    {"Point", S("{\"x\":18446744073709551616,\"y\":0}"),
     "invalid type: floating point `18446744073709552000.0`, expected u8 at line 1 column 25",
     "invalid type: floating point `18446744073709552000.0`, expected u8"},
    {"Point", S("{\"x\":\"5\",\"y\":0}"),
     "invalid type: string \"5\", expected u8 at line 1 column 8",
     "invalid type: string \"5\", expected u8"},
    {"Point", S("{\"x\":[],\"y\":0}"), "invalid type: sequence, expected u8 at line 1 column 5",
     "invalid type: sequence, expected u8"},
    {"Point", S("{\"x\":{},\"y\":0}"), "invalid type: map, expected u8 at line 1 column 5",
     "invalid type: map, expected u8"},
    {"Point", S("{\"x\":true,\"y\":0}"),
     "invalid type: boolean `true`, expected u8 at line 1 column 9",
     "invalid type: boolean `true`, expected u8"},
    {"Point", S("{\"x\":1,\"y\":32768}"),
     "invalid value: integer `32768`, expected i16 at line 1 column 16",
     "invalid value: integer `32768`, expected i16"},
    {"Point", S("{\"x\":1,\"y\":-32769}"),
     "invalid value: integer `-32769`, expected i16 at line 1 column 17",
     "invalid value: integer `-32769`, expected i16"},
    {"Point", S("{\"x\":1,\"y\":-32768}"), "ok", "ok"},
    {"Point", S("{\"x\":null,\"y\":0}"), "invalid type: null, expected u8 at line 1 column 9",
     "invalid type: null, expected u8"},
    {"Point", S("[1]"),
     "invalid length 1, expected struct Point with 2 elements at line 1 column 3",
     "invalid length 1, expected struct Point with 2 elements"},
    {"Point", S("[]"), "invalid length 0, expected struct Point with 2 elements at line 1 column 2",
     "invalid length 0, expected struct Point with 2 elements"},
    {"Point", S("[1,2]"), "ok", "ok"},
    {"Point", S("[1,2,3]"), "trailing characters at line 1 column 6",
     "invalid length 3, expected fewer elements in array"},
    {"Point", S("[1,2,]"), "trailing comma at line 1 column 6",
     "parse: trailing comma at line 1 column 6"},
    {"Point", S("[1,2 3]"), "trailing characters at line 1 column 6",
     "parse: expected `,` or `]` at line 1 column 6"},
    {"Point", S("[1,]"), "trailing comma at line 1 column 4",
     "parse: trailing comma at line 1 column 4"},
    {"Point", S("[,1]"), "expected value at line 1 column 2",
     "parse: expected value at line 1 column 2"},
    {"Point", S("[1"), "EOF while parsing a list at line 1 column 2",
     "parse: EOF while parsing a list at line 1 column 2"},
    {"Point", S("[1,"), "EOF while parsing a value at line 1 column 3",
     "parse: EOF while parsing a value at line 1 column 3"},
    {"Point", S("{\"x\":1,\"y\":2} x"), "trailing characters at line 1 column 15",
     "parse: trailing characters at line 1 column 15"},
    {"Point", S("{\"x\":1,\"y\":2}{\"x\":1,\"y\":2}"), "trailing characters at line 1 column 14",
     "parse: trailing characters at line 1 column 14"},
    {"Point", S(" {\"x\":1,\"y\":2}\n\t "), "ok", "ok"},
    {"Point", S("{\"x\":1,}"), "trailing comma at line 1 column 8",
     "parse: trailing comma at line 1 column 8"},
    {"Point", S("{\"x\" 1}"), "expected `:` at line 1 column 6",
     "parse: expected `:` at line 1 column 6"},
    {"Point", S("{\"x\":1 \"y\":2}"), "expected `,` or `}` at line 1 column 8",
     "parse: expected `,` or `}` at line 1 column 8"},
    {"Point", S("{x:1}"), "key must be a string at line 1 column 2",
     "parse: key must be a string at line 1 column 2"},
    {"Point", S("{,\"x\":1}"), "key must be a string at line 1 column 2",
     "parse: key must be a string at line 1 column 2"},
    {"Point", S("{\"x\":1,\"y\":2"), "EOF while parsing an object at line 1 column 12",
     "parse: EOF while parsing an object at line 1 column 12"},
    {"Point", S("{\"x\":1,\"y\":"), "EOF while parsing a value at line 1 column 11",
     "parse: EOF while parsing a value at line 1 column 11"},
    {"Point", S("{\"x\":1,\"y\""), "EOF while parsing an object at line 1 column 10",
     "parse: EOF while parsing an object at line 1 column 10"},
    {"Point", S("{\"x"), "EOF while parsing a string at line 1 column 3",
     "parse: EOF while parsing a string at line 1 column 3"},
    {"Point", S("{"), "EOF while parsing an object at line 1 column 1",
     "parse: EOF while parsing an object at line 1 column 1"},
    {"Point", S("{\"x\":nul}"), "expected ident at line 1 column 9",
     "parse: expected ident at line 1 column 9"},
    {"Point", S("{\"x\":nul"), "EOF while parsing a value at line 1 column 8",
     "parse: EOF while parsing a value at line 1 column 8"},
    {"Point", S("{\"x\":tru,\"y\":0}"), "expected ident at line 1 column 9",
     "parse: expected ident at line 1 column 9"},
    {"Point", S("{\"x\":01}"), "invalid number at line 1 column 7",
     "parse: invalid number at line 1 column 7"},
    {"Point", S("{\"x\":-}"), "invalid number at line 1 column 7",
     "parse: invalid number at line 1 column 7"},
    {"Point", S("{\"x\":-"), "EOF while parsing a value at line 1 column 6",
     "parse: EOF while parsing a value at line 1 column 6"},
    {"Point", S("{\"x\":1.}"), "invalid number at line 1 column 8",
     "parse: invalid number at line 1 column 8"},
    {"Point", S("{\"x\":1."), "EOF while parsing a value at line 1 column 7",
     "parse: EOF while parsing a value at line 1 column 7"},
    {"Point", S("{\"x\":1e}"), "invalid number at line 1 column 8",
     "parse: invalid number at line 1 column 8"},
    {"Point", S("{\"x\":1e+}"), "invalid number at line 1 column 9",
     "parse: invalid number at line 1 column 9"},
    {"Point", S("{\"x\":1e"), "EOF while parsing a value at line 1 column 7",
     "parse: EOF while parsing a value at line 1 column 7"},
    {"Point", S("{\"x\":1e999,\"y\":0}"), "number out of range at line 1 column 10",
     "parse: number out of range at line 1 column 10"},
    {"Point", S("{\"x\":-1e999,\"y\":0}"), "number out of range at line 1 column 11",
     "parse: number out of range at line 1 column 11"},
    {"Point", S("{\"x\":1e-999,\"y\":0}"),
     "invalid type: floating point `0.0`, expected u8 at line 1 column 11",
     "invalid type: floating point `0.0`, expected u8"},
    {"Point", S("{\"x\":+1}"), "expected value at line 1 column 6",
     "parse: expected value at line 1 column 6"},
    {"Point", S("{\"x\":.5}"), "expected value at line 1 column 6",
     "parse: expected value at line 1 column 6"},
    {"Point", S("{'x':1}"), "key must be a string at line 1 column 2",
     "parse: key must be a string at line 1 column 2"},
    {"Point", S("{\"x\":1,\"y\":2,/*c*/}"), "key must be a string at line 1 column 14",
     "parse: key must be a string at line 1 column 14"},
    {"Point", S("{\"x\\q\":1}"), "invalid escape at line 1 column 5",
     "parse: invalid escape at line 1 column 5"},
    {"Point", S("{\"\\ud800\":1}"), "unexpected end of hex escape at line 1 column 9",
     "parse: unexpected end of hex escape at line 1 column 9"},
    {"Point", S("{\"\\udc00\":1}"), "lone leading surrogate in hex escape at line 1 column 8",
     "parse: lone leading surrogate in hex escape at line 1 column 8"},
    {"Point", S("{\"\\ud800\\u0041\":1}"),
     "lone leading surrogate in hex escape at line 1 column 14",
     "parse: lone leading surrogate in hex escape at line 1 column 14"},
    {"Point", S("{\"\\ud800\\x\":1}"), "unexpected end of hex escape at line 1 column 10",
     "parse: unexpected end of hex escape at line 1 column 10"},
    {"Point", S("{\"\\u12\":1}"), "invalid escape at line 1 column 7",
     "parse: invalid escape at line 1 column 7"},
    {"Point", S("{\"\\u12G4\":1}"), "invalid escape at line 1 column 7",
     "parse: invalid escape at line 1 column 7"},
    // Fewer than four characters after \u: the text ends inside the string.
    {"Point", S("{\"\\u1\"}"), "EOF while parsing a string at line 1 column 7",
     "parse: EOF while parsing a string at line 1 column 7"},
    {"value", S("\"\\u\""), "EOF while parsing a string at line 1 column 4",
     "parse: EOF while parsing a string at line 1 column 4"},
    {"value", S("\"\\u\"12"), "EOF while parsing a string at line 1 column 6",
     "parse: EOF while parsing a string at line 1 column 6"},
    {"value", S("\"\\uD800\\u12\""), "EOF while parsing a string at line 1 column 12",
     "parse: EOF while parsing a string at line 1 column 12"},
    {"Point", S("{\"\\ud83d\\ude00\":1,\"x\":1,\"y\":2}"), "ok", "ok"},
    {"Point", S("{\"a\x01\":1}"),
     "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4",
     "parse: control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
    {"Point", S("{\"a\x00\":1}"),
     "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4",
     "parse: control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
    {"Point", S("\x00"), "expected value at line 1 column 1",
     "parse: expected value at line 1 column 1"},
    {"Point", S("{\"x\":1,\"y\":2}\x00"), "trailing characters at line 1 column 14",
     "parse: trailing characters at line 1 column 14"},
    {"Point", S("{\"\\u0078\":1,\"y\":2}"), "ok", "ok"},
    {"Point", S("{\"X\":1,\"y\":2}"), "missing field `x` at line 1 column 13", "missing field `x`"},
    {"Point", S("{\"x\":1,\"y\":2,\"x \":3}"), "ok", "ok"},
    {"Point", S("{\"x\":1,\"y\":2,\"z\":[[["), "EOF while parsing a list at line 1 column 20",
     "parse: EOF while parsing a list at line 1 column 20"},
    {"Point", S("{\"x\":1,\"y\":2,\"z\":{\"a\":[1,2,{\"b\":null}]},\"w\":\"\\u0041\"}"), "ok",
     "ok"},
    {"Point", S("{\"z\":[1,],\"x\":1,\"y\":2}"), "trailing comma at line 1 column 9",
     "parse: trailing comma at line 1 column 9"},
    {"Point", S("{\"z\":{\"a\":1,},\"x\":1,\"y\":2}"), "trailing comma at line 1 column 13",
     "parse: trailing comma at line 1 column 13"},
    {"Point", S("{\"z\":{\"a\" 1},\"x\":1,\"y\":2}"), "expected `:` at line 1 column 11",
     "parse: expected `:` at line 1 column 11"},
    {"Point", S("{\"z\":[1 2],\"x\":1,\"y\":2}"), "expected `,` or `]` at line 1 column 9",
     "parse: expected `,` or `]` at line 1 column 9"},
    {"Point", S("{\"z\":{1:2},\"x\":1,\"y\":2}"), "key must be a string at line 1 column 7",
     "parse: key must be a string at line 1 column 7"},
    {"Point", S("{\"z\":-,\"x\":1,\"y\":2}"), "invalid number at line 1 column 7",
     "parse: invalid number at line 1 column 7"},
    {"Point", S("{\"z\":01,\"x\":1,\"y\":2}"), "invalid number at line 1 column 7",
     "parse: invalid number at line 1 column 7"},
    {"Point", S("{\"z\":1.e5,\"x\":1,\"y\":2}"), "invalid number at line 1 column 8",
     "parse: invalid number at line 1 column 8"},
    {"Point", S("{\"z\":1e,\"x\":1,\"y\":2}"), "invalid number at line 1 column 8",
     "parse: invalid number at line 1 column 8"},
    {"Point", S("{\"z\":1e999,\"x\":1,\"y\":2}"), "number out of range at line 1 column 10",
     "parse: number out of range at line 1 column 10"},
    {"Point", S("{\"z\":\"\\q\",\"x\":1,\"y\":2}"), "invalid escape at line 1 column 8",
     "parse: invalid escape at line 1 column 8"},
    {"Point", S("{\"z\":\"\\ud800\",\"x\":1,\"y\":2}"),
     "unexpected end of hex escape at line 1 column 13",
     "parse: unexpected end of hex escape at line 1 column 13"},
    {"Point", S("{\"z\":\"\\u1\"}"), "EOF while parsing a string at line 1 column 11",
     "parse: EOF while parsing a string at line 1 column 11"},
    {"Point", S("{\"z\":\"\\ud800\\u1\"}"), "EOF while parsing a string at line 1 column 17",
     "parse: EOF while parsing a string at line 1 column 17"},
    {"Point", S("{\"z\":\"\\u12\"}"), "invalid escape at line 1 column 11",
     "parse: invalid escape at line 1 column 11"},
    {"Point", S("{\"z\":\"a\x01\",\"x\":1,\"y\":2}"),
     "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8",
     "parse: control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
    {"Point", S("{\"z\":nul,\"x\":1,\"y\":2}"), "expected ident at line 1 column 9",
     "parse: expected ident at line 1 column 9"},
    {"Point", S("{\"z\":]"), "expected value at line 1 column 6",
     "parse: expected value at line 1 column 6"},
    {"Point", S("{\"z\":"), "EOF while parsing a value at line 1 column 5",
     "parse: EOF while parsing a value at line 1 column 5"},
    {"Point", S("{\n  \"x\": 1,\n  \"y\": true\n}"),
     "invalid type: boolean `true`, expected i16 at line 3 column 11",
     "invalid type: boolean `true`, expected i16"},
    {"Point", S("{\n  \"x\": 1\n}"), "missing field `y` at line 3 column 1", "missing field `y`"},
    {"Point", S("{\r\n\"x\":1,\r\n\"x\":2}"), "duplicate field `x` at line 3 column 3",
     "missing field `y`"},
    {"Wrap", S("[]"), "invalid length 0, expected struct Wrap with 1 element at line 1 column 2",
     "invalid length 0, expected struct Wrap with 1 element"},
    {"Wrap", S("[1,2]"), "trailing characters at line 1 column 4",
     "invalid length 2, expected fewer elements in array"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1}"),
     "ok", "ok"},
    {"Reading", S("[1,\"T\",null,\"ok\"]"),
     "invalid length 6, expected struct Reading with 8 elements at line 1 column 17",
     "invalid length 6, expected struct Reading with 8 elements"},
    {"Reading", S("[1,\"T\",null,\"ok\",[],false,null,1]"), "ok", "ok"},
    {"Reading", S("[1,\"T\",null,\"ok\",[],false,null,1,2]"),
     "trailing characters at line 1 column 34",
     "invalid length 9, expected fewer elements in array"},
    {"Reading", S("[1,\"T\",null]"),
     "invalid length 3, expected struct Reading with 8 elements at line 1 column 12",
     "invalid length 3, expected struct Reading with 8 elements"},
    {"Reading", S("[1,\"T\"]"),
     "invalid length 2, expected struct Reading with 8 elements at line 1 column 7",
     "invalid length 2, expected struct Reading with 8 elements"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"Warning\",\"scale\":1}"),
     "unknown variant `Warning`, expected one of `ok`, `warning`, `error` at line 1 column 57",
     "unknown variant `Warning`, expected one of `ok`, `warning`, `error`"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":{\"warning\":null},\"scale\":1}"),
     "ok", "ok"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":{\"warning\":{}},\"scale\":1}"),
     "invalid type: map, expected unit at line 1 column 59", "invalid type: map, expected unit"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":{\"warning\":0},\"scale\":1}"),
     "invalid type: integer `0`, expected unit at line 1 column 60",
     "invalid type: integer `0`, expected unit"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":{},\"scale\":1}"),
     "expected value at line 1 column 50", "invalid value: map, expected map with a single key"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":{\"ok\":null,\"error\":null},"
       "\"scale\":1}"),
     "expected value at line 1 column 58", "invalid value: map, expected map with a single key"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":null,\"scale\":1}"),
     "expected value at line 1 column 49", "invalid type: null, expected string or map"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":3,\"scale\":1}"),
     "expected value at line 1 column 49", "invalid type: integer `3`, expected string or map"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":[],\"scale\":1}"),
     "expected value at line 1 column 49", "invalid type: sequence, expected string or map"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":true,\"scale\":1}"),
     "expected value at line 1 column 49", "invalid type: boolean `true`, expected string or map"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":{\"bad\":null},\"scale\":1}"),
     "unknown variant `bad`, expected one of `ok`, `warning`, `error` at line 1 column 54",
     "unknown variant `bad`, expected one of `ok`, `warning`, `error`"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":{\"ok\":null},\"scale\":1"),
     "EOF while parsing an object at line 1 column 69",
     "parse: EOF while parsing an object at line 1 column 69"},
    {"Reading", S("{\"severity\":{\"ok\":null"), "EOF while parsing an object at line 1 column 22",
     "parse: EOF while parsing an object at line 1 column 22"},
    {"Reading", S("{\"severity\":{\"ok\"}}"), "expected `:` at line 1 column 18",
     "parse: expected `:` at line 1 column 18"},
    {"Reading", S("{\"severity\":{\"ok\":nul}}"), "expected ident at line 1 column 22",
     "parse: expected ident at line 1 column 22"},
    {"Reading", S("{\"severity\":\"ok"), "EOF while parsing a string at line 1 column 15",
     "parse: EOF while parsing a string at line 1 column 15"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1,\"points\":"
       "null}"),
     "invalid type: null, expected a sequence at line 1 column 76",
     "invalid type: null, expected a sequence"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1,\"points\":[["
       "1]]}"),
     "invalid length 1, expected struct Point with 2 elements at line 1 column 76",
     "invalid length 1, expected struct Point with 2 elements"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1,\"points\":{"
       "\"x\":1}}"),
     "invalid type: map, expected a sequence at line 1 column 72",
     "invalid type: map, expected a sequence"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1,\"points\":[{"
       "\"x\":1,\"y\":2},{\"x\":300,\"y\":2}]}"),
     "invalid value: integer `300`, expected u8 at line 1 column 95",
     "invalid value: integer `300`, expected u8"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":65536,\"severity\":\"ok\",\"scale\":1}"),
     "invalid value: integer `65536`, expected u16 at line 1 column 37",
     "invalid value: integer `65536`, expected u16"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1}"),
     "ok", "ok"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":\"1\",\"severity\":\"ok\",\"scale\":1}"),
     "invalid type: string \"1\", expected u16 at line 1 column 35",
     "invalid type: string \"1\", expected u16"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1,\"code\":"
       "\"0001:0000000G\"}"),
     "invalid code text \"0001:0000000G\" at line 1 column 86",
     "invalid code text \"0001:0000000G\""},
    {"Reading", S("{\"code\":\"bad\" ,\"number\":1}"),
     "invalid code text \"bad\" at line 1 column 14", "invalid code text \"bad\""},
    {"Reading", S("{\"number\":1,\"code\":\"bad\"}"),
     "invalid code text \"bad\" at line 1 column 25", "invalid code text \"bad\""},
    {"Reading", S("{\"number\":1,\"code\":\"bad\"  }"),
     "invalid code text \"bad\" at line 1 column 27", "invalid code text \"bad\""},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1,\"code\":"
       "null}"),
     "ok", "ok"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":1,\"code\":5}"),
     "invalid type: integer `5`, expected a string at line 1 column 71",
     "invalid type: integer `5`, expected a string"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":\"x\"}"),
     "invalid type: string \"x\", expected f64 at line 1 column 64",
     "invalid type: string \"x\", expected f64"},
    {"Reading",
     S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":null}"),
     "invalid type: null, expected f64 at line 1 column 65", "invalid type: null, expected f64"},
    {"Reading", S("{\"number\":1,\"label\":\"T\",\"value\":null,\"severity\":\"ok\",\"scale\":12}"),
     "ok", "ok"},
    {"Reading", S("{\"number\":1,\"label\":5,\"value\":null,\"severity\":\"ok\",\"scale\":1}"),
     "invalid type: integer `5`, expected a string at line 1 column 21",
     "invalid type: integer `5`, expected a string"},
    {"Reading",
     S("{\"number\":1,\"label\":\"a\\tb\\\"\\\\\\u0007\\u00e9\\u001b\",\"value\":null,\"severity\":"
       "\"ok\",\"scale\":1}"),
     "ok", "ok"},
    {"Reading", S("{\"number\":1,\"number\":1}"), "duplicate field `number` at line 1 column 20",
     "missing field `label`"},
    {"Reading", S("{\"value\":null,\"value\":null}"), "duplicate field `value` at line 1 column 21",
     "missing field `number`"},
    {"Reading", S("{\"stuck\":1}"),
     "invalid type: integer `1`, expected a boolean at line 1 column 10",
     "invalid type: integer `1`, expected a boolean"},
    {"Reading", S("{\"label\":\"\xff\xfe\"}"), "invalid unicode code point at line 1 column 13",
     "parse: invalid unicode code point at line 1 column 13"},
    {"Reading", S("{\"q\":\"\xff\xfe\",\"number\":1}"),
     "invalid unicode code point at line 1 column 9",
     "parse: invalid unicode code point at line 1 column 9"},
    {"Reading", S("{\"number\":300,\"label\":5}"),
     "invalid value: integer `300`, expected u8 at line 1 column 13",
     "invalid type: integer `5`, expected a string"},
    {"Reading", S("{\"label\":5,\"number\":300}"),
     "invalid type: integer `5`, expected a string at line 1 column 10",
     "invalid type: integer `5`, expected a string"},
    {"Reading", S("{}"), "missing field `number` at line 1 column 2", "missing field `number`"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[]}"), "ok", "ok"},
    {"Doc", S("[1,\"0001:00000002\"]"),
     "invalid length 5, expected struct Doc with 10 elements at line 1 column 19",
     "invalid length 5, expected struct Doc with 10 elements"},
    {"Doc", S("[1]"), "invalid length 1, expected struct Doc with 10 elements at line 1 column 3",
     "invalid length 1, expected struct Doc with 10 elements"},
    {"Doc", S("[1,\"0001:00000002\",null,\"fixture\",null,[]]"),
     "invalid length 9, expected struct Doc with 10 elements at line 1 column 42",
     "invalid length 9, expected struct Doc with 10 elements"},
    {"Doc", S("[1,\"0001:00000002\",null,\"fixture\",null,[],{},null,0,null]"), "ok", "ok"},
    {"Doc", S("[1,\"0001:00000002\",null,\"fixture\",null,[],{},null,0,null,1]"),
     "trailing characters at line 1 column 58",
     "invalid length 11, expected fewer elements in array"},
    {"Doc", S("[1,\"0001:00000002\",40000]"),
     "Port-Address 40000 is above 32767 at line 1 column 25", "Port-Address 40000 is above 32767"},
    {"Doc", S("[1,\"bad\",40000]"), "invalid code text \"bad\" at line 1 column 9",
     "invalid code text \"bad\""},
    {"Doc", S("[1,\"bad\" , 40000]"), "invalid code text \"bad\" at line 1 column 11",
     "invalid code text \"bad\""},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"universe\":40000}"),
     "Port-Address 40000 is above 32767 at line 1 column 65", "Port-Address 40000 is above 32767"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"universe\":70000}"),
     "invalid value: integer `70000`, expected u16 at line 1 column 64",
     "invalid value: integer `70000`, expected u16"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"universe\":-1}"),
     "invalid value: integer `-1`, expected u16 at line 1 column 61",
     "invalid value: integer `-1`, expected u16"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"universe\":\"1\"}"),
     "invalid type: string \"1\", expected u16 at line 1 column 62",
     "invalid type: string \"1\", expected u16"},
    {"Doc", S("{\"universe\":40000 }"), "Port-Address 40000 is above 32767 at line 1 column 19",
     "Port-Address 40000 is above 32767"},
    {"Doc", S("{\"readings\":[{\"code\":\"x\"}]}"), "invalid code text \"x\" at line 1 column 25",
     "invalid code text \"x\""},
    {"Doc", S("{\"readings\":[{\"code\":\"x\"} ] , \"taken\":1}"),
     "invalid code text \"x\" at line 1 column 25", "invalid code text \"x\""},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"source\":\"Fixture\"}"),
     "unknown variant `Fixture`, expected one of `fixture`, `registry`, `unknown` at line 1 column "
     "66",
     "unknown variant `Fixture`, expected one of `fixture`, `registry`, `unknown`"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"source\":null}"),
     "expected value at line 1 column 58", "invalid type: null, expected string or map"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"list\":\"x\"}"),
     "unknown variant `x`, expected `enhanced` or `standard` at line 1 column 58",
     "unknown variant `x`, expected `enhanced` or `standard`"},
    {"Doc",
     S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"list\":null,\"list\":null}"),
     "duplicate field `list` at line 1 column 66", "ok"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"lone\":\"x\"}"),
     "unknown variant `x`, expected `only-one` at line 1 column 58",
     "unknown variant `x`, expected `only-one`"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"lone\":\"only-one\"}"),
     "ok", "ok"},
    {"Doc",
     S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"counters\":{\"a\":1,\"a\":2}}"),
     "ok", "ok"},
    {"Doc",
     S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"counters\":{\"a\":\"1\"}}"),
     "invalid type: string \"1\", expected i64 at line 1 column 67",
     "invalid type: string \"1\", expected i64"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"counters\":[]}"),
     "invalid type: sequence, expected a map at line 1 column 59",
     "invalid type: sequence, expected a map"},
    {"Doc",
     S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"extra\":{\"deep\":[1,{\"x\":null}"
       "],\"n\":-0}}"),
     "ok", "ok"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"leftover\":-1}"),
     "invalid value: integer `-1`, expected usize at line 1 column 61",
     "invalid value: integer `-1`, expected usize"},
    {"Doc", S("{\"taken\":1,\"code\":\"0001:00000002\",\"readings\":[],\"leftover\":1.5}"),
     "invalid type: floating point `1.5`, expected usize at line 1 column 62",
     "invalid type: floating point `1.5`, expected usize"},
    {"Doc", S("{\"taken\":1,\"code\":\"x\",\"readings\":[],\"taken\":2}"),
     "invalid code text \"x\" at line 1 column 21", "invalid code text \"x\""},
    {"Doc", S("{\"taken\":1}"), "missing field `code` at line 1 column 11", "missing field `code`"},
    {"Doc", S("{\"code\":\"0001:00000002\",\"readings\":[]}"),
     "missing field `taken` at line 1 column 38", "missing field `taken`"},
    {"value", S("{\"a\":1,\"a\":2}"), "ok", "ok"},
    {"value", S("-0"), "ok", "ok"},
    {"value", S(""), "EOF while parsing a value at line 1 column 0",
     "parse: EOF while parsing a value at line 1 column 0"},
    {"value", S("[1,2"), "EOF while parsing a list at line 1 column 4",
     "parse: EOF while parsing a list at line 1 column 4"},
    {"value", S("\"abc"), "EOF while parsing a string at line 1 column 4",
     "parse: EOF while parsing a string at line 1 column 4"},
    {"value", S("{\"a\":1"), "EOF while parsing an object at line 1 column 6",
     "parse: EOF while parsing an object at line 1 column 6"},
    {"value", S("nulll"), "trailing characters at line 1 column 5",
     "parse: trailing characters at line 1 column 5"},
    {"value", S("[1]]"), "trailing characters at line 1 column 4",
     "parse: trailing characters at line 1 column 4"},
    {"value", S("1 2"), "trailing characters at line 1 column 3",
     "parse: trailing characters at line 1 column 3"},
    // Deliberately unlike the reference reader, which refuses it: a number
    // just above the largest finite double that rounds to it is that double.
    {"value", S("1.7976931348623158e308"), "ok", "ok"},
    {"value", S("-1.7976931348623158e308"), "ok", "ok"},
    {"value", S("1.7976931348623159e308"), "number out of range at line 1 column 22",
     "parse: number out of range at line 1 column 22"},
    // A 32-bit float refuses what lies beyond its range rather than reading
    // it as infinity, which would be written as null; too small reads as 0.
    {"f32", S("3.4028235e38"), "ok", "ok"},
    {"f32", S("3.40282356e38"), "ok", "ok"},  // just below the halfway point to 2^128
    {"f32", S("3.4028236e38"),
     "invalid value: floating point `340282360000000000000000000000000000000.0`, expected f32 at "
     "line 1 column 12",
     "invalid value: floating point `340282360000000000000000000000000000000.0`, expected f32"},
    {"f32", S("-1e39"),
     "invalid value: floating point `-1000000000000000000000000000000000000000.0`, expected f32 at "
     "line 1 column 5",
     "invalid value: floating point `-1000000000000000000000000000000000000000.0`, expected f32"},
    {"f32", S("1e-50"), "ok", "ok"},
    {"f32", S("-1e-400"), "ok", "ok"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":170141183460469231731687303715884105727}}}"),
     "ok",
     "invalid type: floating point `170141183460469230000000000000000000000.0`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":170141183460469231731687303715884105728}}}"),
     "number out of range at line 1 column 66",
     "invalid type: floating point `170141183460469230000000000000000000000.0`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":-170141183460469231731687303715884105728}}}"),
     "ok",
     "invalid type: floating point `-170141183460469230000000000000000000000.0`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":-170141183460469231731687303715884105729}}}"),
     "number out of range at line 1 column 67",
     "invalid type: floating point `-170141183460469230000000000000000000000.0`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":18446744073709551615}}}"), "ok", "ok"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":18446744073709551616}}}"), "ok",
     "invalid type: floating point `18446744073709552000.0`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":-9223372036854775808}}}"), "ok", "ok"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":-9223372036854775809}}}"), "ok",
     "invalid type: floating point `-9223372036854776000.0`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":1.5}}}"),
     "expected `,` or `}` at line 1 column 29",
     "invalid type: floating point `1.5`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":1e3}}}"),
     "expected `,` or `}` at line 1 column 29",
     "invalid type: floating point `1000.0`, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":\"1\"}}}"), "invalid number at line 1 column 28",
     "invalid type: string \"1\", expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":null}}}"), "invalid number at line 1 column 28",
     "invalid type: null, expected i128"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":-}}}"), "invalid number at line 1 column 29",
     "parse: invalid number at line 1 column 29"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":01}}}"), "invalid number at line 1 column 29",
     "parse: invalid number at line 1 column 29"},
    {"Holder", S("{\"value\":{\"integer\":[1,null,2.5]}}"), "ok",
     "invalid type: sequence, expected struct variant"},
    {"Holder", S("{\"value\":{\"integer\":[1,2.5]}}"),
     "invalid type: floating point `2.5`, expected a string at line 1 column 26",
     "invalid type: sequence, expected struct variant"},
    {"Holder", S("{\"value\":{\"integer\":[1.5]}}"), "expected `,` or `]` at line 1 column 23",
     "invalid type: sequence, expected struct variant"},
    {"Holder", S("{\"value\":{\"integer\":[1,\"a\",null,4]}}"),
     "trailing characters at line 1 column 33", "invalid type: sequence, expected struct variant"},
    {"Holder", S("{\"value\":{\"integer\":5}}"),
     "invalid type: integer `5`, expected struct variant Value::Integer at line 1 column 21",
     "invalid type: integer `5`, expected struct variant"},
    {"Holder", S("{\"value\":{\"integer\":null}}"),
     "invalid type: null, expected struct variant Value::Integer at line 1 column 24",
     "invalid type: null, expected struct variant"},
    {"Holder", S("{\"value\":\"integer\"}"),
     "invalid type: unit variant, expected struct variant at line 1 column 19",
     "invalid type: unit variant, expected struct variant"},
    {"Holder", S("{\"value\":\"decimal\"}"),
     "unknown variant `decimal`, expected `integer` or `text` at line 1 column 18",
     "unknown variant `decimal`, expected `integer` or `text`"},
    {"Holder", S("{\"value\":{\"decimal\":{}}}"),
     "unknown variant `decimal`, expected `integer` or `text` at line 1 column 19",
     "unknown variant `decimal`, expected `integer` or `text`"},
    {"Holder", S("{\"value\":{}}"), "expected value at line 1 column 11",
     "invalid value: map, expected map with a single key"},
    {"Holder", S("{\"value\":{\"text\":{\"text\":\"a\"},\"integer\":{\"raw\":1}}}"),
     "expected value at line 1 column 29", "invalid value: map, expected map with a single key"},
    {"Holder", S("{\"value\":{\"text\":{\"text\":\"a\"}}}"), "ok", "ok"},
    {"Holder", S("{\"value\":{\"text\":{}}}"), "missing field `text` at line 1 column 19",
     "missing field `text`"},
    {"Holder", S("{\"value\":{\"text\":{\"text\":null}}}"),
     "invalid type: null, expected a string at line 1 column 29",
     "invalid type: null, expected a string"},
    {"Holder", S("{\"value\":{\"text\":[\"a\"]}}"), "ok",
     "invalid type: sequence, expected struct variant"},
    {"Holder", S("{\"value\":{\"text\":[\"a\",\"b\"]}}"), "trailing characters at line 1 column 23",
     "invalid type: sequence, expected struct variant"},
    {"Holder", S("{\"value\":5}"), "expected value at line 1 column 10",
     "invalid type: integer `5`, expected string or map"},
    {"Holder", S("{\"value\":[]}"), "expected value at line 1 column 10",
     "invalid type: sequence, expected string or map"},
    {"Holder", S("{\"value\":null}"), "ok", "ok"},
    {"Holder", S("{}"), "ok", "ok"},
    {"Holder", S("{\"bytes\":[0,255]}"), "ok", "ok"},
    {"Holder", S("{\"bytes\":[256]}"),
     "invalid value: integer `256`, expected u8 at line 1 column 13",
     "invalid value: integer `256`, expected u8"},
    {"Holder", S("{\"bytes\":[-1]}"),
     "invalid value: integer `-1`, expected u8 at line 1 column 12",
     "invalid value: integer `-1`, expected u8"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":1,\"label\":\"x\",\"scaled\":3}}}"), "ok", "ok"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":1} ,}}"), "expected value at line 1 column 30",
     "parse: trailing comma at line 1 column 32"},
    {"Holder", S("{\"value\":{\"integer\":{\"raw\":1}}"),
     "EOF while parsing an object at line 1 column 30",
     "parse: EOF while parsing an object at line 1 column 30"},
    {"Limits", S("{\"range\":[1,2.5]}"), "ok", "ok"},
    {"Limits", S("{\"range\":[1]}"),
     "invalid length 1, expected a tuple of size 2 at line 1 column 12",
     "invalid length 1, expected a tuple of size 2"},
    {"Limits", S("{\"range\":[]}"),
     "invalid length 0, expected a tuple of size 2 at line 1 column 11",
     "invalid length 0, expected a tuple of size 2"},
    {"Limits", S("{\"range\":[1,2,3]}"), "trailing characters at line 1 column 15",
     "invalid length 3, expected fewer elements in array"},
    {"Limits", S("{\"range\":null}"),
     "invalid type: null, expected a tuple of size 2 at line 1 column 13",
     "invalid type: null, expected a tuple of size 2"},
    {"Limits", S("{\"range\":{\"a\":1}}"),
     "invalid type: map, expected a tuple of size 2 at line 1 column 9",
     "invalid type: map, expected a tuple of size 2"},
    {"Limits", S("{\"range\":[1,\"2\"]}"),
     "invalid type: string \"2\", expected f64 at line 1 column 15",
     "invalid type: string \"2\", expected f64"},
    {"Limits", S("{\"range\":[1,2,]}"), "trailing comma at line 1 column 15",
     "parse: trailing comma at line 1 column 15"},
    {"Limits", S("{\"range\":[1 2]}"), "expected `,` or `]` at line 1 column 13",
     "parse: expected `,` or `]` at line 1 column 13"},
    {"Limits", S("[[-0.5,1e3]]"), "ok", "ok"},
};

// Compares whole messages, so a change of wording or of place by one column fails the row. Failed
// comparisons do not end the loop, and one run reports each row that differs.
TEST(Reading, SentencesAndPositionsOnBothPaths) {
  for (const Case& c : kCases) {
    // Names the row in any failure below. Building the string from the view keeps zero bytes
    // inside the input.
    SCOPED_TRACE(std::string(c.type) + " " + std::string(c.input));
    // The order matches both(): the text outcome first, then that of the parsed value.
    const auto [text, value] = run(c.type, c.input);
    EXPECT_EQ(text, c.from_text);
    EXPECT_EQ(value, c.from_value);
  }
}

// Numbers of more digits than any exponent cap: the digits and the written
// exponent together decide whether one is too large or too small.
TEST(Reading, LongNumbersTellTooLargeFromTooSmall) {
  // Neither the digits nor the exponent can decide alone. "1", the zeros and "e-149000" has a
  // large negative exponent yet is 10^(150000-149000), or 10^1000, and is refused. "0.", the zeros
  // and "1e149000" has a large positive one yet is 10^(149000-150001), or 10^-1001, and reads as
  // 0. Where the two nearly cancel, an ordinary number must come out: "1" with "e-149990" is
  // 10^10.
  constexpr std::size_t kZeros = 150000;
  const struct {
    const char* head;
    const char* tail;  // around kZeros zeros
    std::optional<double> value;  // none: refused as out of range
  } cases[] = {
      {"0.", "1e200000", std::nullopt},   // 10^49999
      {"-0.", "1e200000", std::nullopt},  // -10^49999
      {"1", "e-200000", 0.0},             // 10^-49999
      {"-1", "e-200000", -0.0},
      {"1", "e-149000", std::nullopt},    // 10^1000
      {"0.", "1e149000", 0.0},            // 10^-1001
      {"1", "e-149990", 1e10},
      {"0.", "1e150000", 0.1},
  };
  for (const auto& c : cases) {
    // The zeros sit between head and tail, so for "0." they push the final 1 to decimal place
    // 150001, and for "1" they multiply it by 10^150000.
    const std::string text = c.head + std::string(kZeros, '0') + c.tail;
    // Prints a marker for the zeros; the full text would put 150000 digits into each failure
    // message.
    SCOPED_TRACE(std::string(c.head) + "<zeros>" + c.tail);
    const auto read = json::read<double>(text);
    const auto parsed = json::parse(text);
    if (!c.value) {
      // The text is one line holding nothing but the number, so its length is the column of its
      // last byte. The refusal is expected there, after the exponent has been read, and not at the
      // digit where the number first looks too large.
      const std::string refusal = "number out of range at line 1 column " + std::to_string(text.size());
      EXPECT_EQ(outcome(read), refusal);
      EXPECT_EQ(outcome(parsed), refusal);
      continue;
    }
    // Stops the test here on a refusal, since the lines below take the value out of the result.
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, *c.value);
    // -0.0 and 0.0 compare equal, so the comparison above cannot see a lost sign. The row "-1"
    // with "e-200000" underflows to zero and must keep its minus.
    EXPECT_EQ(std::signbit(*read), std::signbit(*c.value));
    ASSERT_TRUE(parsed) << parsed.error().message();
    EXPECT_EQ(parsed->get<double>(), *c.value);
  }
}

// Builds n empty arrays, one inside the other: deep(2) is "[[]]". The innermost holds nothing, so
// only the depth can be refused.
std::string deep(std::size_t n) {
  return std::string(n, '[') + std::string(n, ']');
}
// An unfinished Doc of 47 bytes with its three required fields. The caller adds further fields,
// each with its leading comma, and the closing brace; adding the brace alone gives the smallest
// valid document.
const std::string kDocStart = R"({"taken":1,"code":"0001:00000002","readings":[])";

// Open levels are limited to 127, counting the outermost, but only where a value is really built.
// What stands under an unknown key is not kept and does not use up the budget.
TEST(Reading, NestingBudgetCountsOpenLevelsButNotSkippedValues) {
  // The document's own object is the first level: 126 more arrays are 127.
  EXPECT_EQ(outcome(json::read<fixture::Doc>(kDocStart + R"(,"extra":)" + deep(126) + "}")), "ok");
  // The start is 47 bytes and the text ,"extra": another 9, so the arrays begin at column 57. The
  // 127th of them, at column 183, would be level 128 together with the document's own object.
  EXPECT_EQ(outcome(json::read<fixture::Doc>(kDocStart + R"(,"extra":)" + deep(127) + "}")),
            "recursion limit exceeded at line 1 column 183");
  // Under an unknown key any depth is skipped, iteratively.
  EXPECT_EQ(outcome(json::read<fixture::Doc>(kDocStart + R"(,"zzz":)" + deep(200000) + "}")), "ok");
  // The lambda runs at once and yields 100000 nested objects around a single 1. They hang under
  // "z", which Point does not know, and go far past the budget; the arrays above covered the other
  // kind of bracket.
  const std::string objects = R"({"z":)" + [] {
    std::string s;
    // Only the openings are added here; the matching braces follow in one piece after the 1, so
    // both counts must stay the same.
    for (int i = 0; i < 100000; ++i) s += R"({"a":)";
    return s + "1" + std::string(100000, '}');
  }() + R"(,"x":1,"y":2})";
  // x and y come after the deep value, so success also shows that the reader finds its way back to
  // the right level once the skipping is done.
  EXPECT_EQ(outcome(json::read<fixture::Point>(objects)), "ok");
  // A parse stops at the budget whatever the depth of the input.
  EXPECT_EQ(outcome(json::parse(std::string(1000000, '['))),
            "recursion limit exceeded at line 1 column 128");
  // Here the outermost array is the first level, so 127 arrays just fit. The parse above is
  // stopped at the 128th bracket.
  EXPECT_EQ(outcome(json::parse(deep(127))), "ok");
}

// Skipping a value must still check it fully. Without that, a document could be accepted by read()
// and refused by parse(), depending only on whether the record knows the key.
TEST(Reading, ASkippedValueIsRefusedAsParseRefusesIt) {
  // Under a key the record does not know, every fault reads as parse() gives
  // it: same sentence, same place.
  const std::vector<std::string> values = {
      "[1,]",  // trailing comma
      "\"a\x01"
      "b\"",                // a control character
      "\"\xC3\"",           // a UTF-8 sequence cut short
      "\"\xFF\"",           // a byte that starts no character
      "\"\xED\xA0\x80\"",   // a surrogate encoded as UTF-8
      R"("\uDC00")",        // a lone trailing surrogate
      R"("\uD800x")",       // a leading surrogate with nothing after it
      R"("\uD800\u0041")",  // a leading surrogate before no trailing one
      R"("\q")",            // an unknown escape
      "{\"k\xFF\":1}",      // a key that is not UTF-8
      R"({"k":1,})",        // trailing comma in an object
      R"({"k" 1})",         // no colon
      R"({,})",
      "[1 2]",
      "1e999",  // out of range
      "01",
      "-",
      "1.",
      "tru",
      "[",
      "{\"k\":",
  };
  for (const std::string& value : values) {
    // x and y come first and are valid, so only the value under "z" can be at fault. The closing
    // brace also matters for the short values: "-" is followed by } and is an invalid number, not
    // an early end of the text.
    const std::string doc = R"({"x":1,"y":2,"z":)" + value + "}";
    SCOPED_TRACE(doc);
    // The expected message comes from parse() on the same document and not from a table, so the
    // two stay tied together if a sentence changes.
    const std::string parsed = outcome(json::parse(doc));
    // Without this check the comparison below would also hold if both readers accepted a faulty
    // value.
    EXPECT_NE(parsed, "ok");
    EXPECT_EQ(outcome(json::read<fixture::Point>(doc)), parsed);
  }
  // The two that read differently before.
  EXPECT_EQ(outcome(json::read<fixture::Point>(R"({"z":[1,]})")),
            "trailing comma at line 1 column 9");
  // The literal is split after \x01 because b is a hex digit: written together, \x01b would be one
  // byte of value 0x1B. The control character is the eighth byte of the document, which is the
  // column expected.
  EXPECT_EQ(outcome(json::read<fixture::Point>("{\"z\":\"a\x01"
                                               "b\"}")),
            "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8");
}

// An enumeration may be written as an object with the name as its only key and null as its value.
// The first two checks cover a key that is not a string and a comma after the single entry.
TEST(Reading, EnumerationObjectForms) {
  // severity is put last, so a case only adds its value and the closing brace. The text is 58
  // bytes long, so an added object opens at column 59 and its first key stands at column 60.
  const std::string head = R"({"number":1,"label":"T","value":null,"scale":1,"severity":)";
  EXPECT_EQ(outcome(json::read<fixture::Reading>(head + "{5:null}}")),
            "key must be a string at line 1 column 60");
  // Not a trailing comma error, as it would be in a record: after one entry the reader wants the
  // closing brace. The null ends at column 68, and the place given is that byte, just before the
  // comma.
  EXPECT_EQ(outcome(json::read<fixture::Reading>(head + R"({"ok":null,}})")),
            "expected value at line 1 column 68");

  // A buffered value also takes {} as the unit; a parsed one does not.
  const auto v = nlohmann::json::parse(head + R"({"warning":{}}})");
  EXPECT_EQ(outcome(json::from_value<fixture::Reading>(v)), "invalid type: map, expected unit");
  // The mode is the only difference from the line above: the same parsed value is refused without
  // it and accepted with it.
  auto buffered = json::from_value<fixture::Reading>(v, json::ValueMode::Buffered);
  // Ends the test on a refusal, before the value is used below, and prints the reason.
  ASSERT_TRUE(buffered) << buffered.error().message();
  EXPECT_EQ(buffered->severity, fixture::Severity::Warning);
  // The leniency covers the empty object only: one with a member is still refused as the unit,
  // even in buffered mode.
  EXPECT_EQ(
      outcome(json::from_value<fixture::Reading>(
          nlohmann::json::parse(head + R"({"warning":{"a":1}}})"), json::ValueMode::Buffered)),
      "invalid type: map, expected unit");
}

// An event gives its body in one of two shapes. In an object the kind is a key the record ignores;
// in an array it is the first element, which is skipped before the rest fill the fields in order.
TEST(Reading, BufferedEventBodies) {
  using fixture::Point;
  using fixture::Wrap;
  // The body is the event object itself (its kind one more unknown key), or
  // the elements after the kind; the same on text and on the value.
  const struct {
    const char* event;
    // Too many elements are reported with the full count after the kind, here the same on both
    // roads: ["p",1,-2,3,[4,{}]] gives length 4, so the surplus is counted and not just met. A
    // plain read of an array stops at the first surplus element instead.
    const char* outcome;  // of both roads, errors without a position
  } cases[] = {
      {R"({"kind":"p","x":1,"y":-2})", "ok"},
      {R"(["p",1,-2])", "ok"},
      {R"(["p",1])", "invalid length 1, expected struct Point with 2 elements"},
      {R"(["p",1,-2,3])", "invalid length 3, expected 2 elements in sequence"},
      {R"(["p",1,-2,3,[4,{}]])", "invalid length 4, expected 2 elements in sequence"},
      {R"(["p",1,40000])", "invalid value: integer `40000`, expected i16"},
  };
  for (const auto& c : cases) {
    // Both calls are compared with the same string, so a place in the message on either road would
    // fail the row.
    EXPECT_EQ(outcome(json::read_event_body<Point>(c.event)), c.outcome) << c.event;
    EXPECT_EQ(outcome(json::event_body_from_value<Point>(nlohmann::json::parse(c.event))), c.outcome)
        << c.event;
  }
  // The table checks only acceptance; this confirms that the element after the kind goes to x and
  // the next to y, not shifted by one.
  EXPECT_EQ(json::read_event_body<Point>(R"(["p",1,-2])").value(), (Point{1, -2}));
  // With a single field the noun is singular here too. The two surplus-counting elements are 1 and
  // 2; the kind "w" is not among them.
  EXPECT_EQ(outcome(json::read_event_body<Wrap>(R"(["w",1,2])")),
            "invalid length 2, expected 1 element in sequence");
  // Document order and repeated keys are kept on the text road.
  EXPECT_EQ(outcome(json::read_event_body<Point>(R"({"x":1,"x":2,"y":0})")),
            "duplicate field `x`");
  // Both fields are wrong, so the sentence shows which was met first: y comes first in the text
  // and is refused as i16.
  EXPECT_EQ(outcome(json::read_event_body<Point>(R"({"y":"a","x":"b"})")),
            "invalid type: string \"a\", expected i16");
  // The same document as a parsed value gives the other field, because nlohmann::json keeps object
  // members sorted by key and x comes before y.
  EXPECT_EQ(outcome(json::event_body_from_value<Point>(nlohmann::json::parse(R"({"y":"a","x":"b"})"))),
            "invalid type: string \"b\", expected u8");
  // An enumeration's member may be {} in a body, on both roads.
  const std::string reading = R"({"number":1,"label":"T","value":null,"scale":1,"severity":{"error":{}}})";
  // Accepting {} for null here matches what from_value does in buffered mode.
  EXPECT_EQ(json::read_event_body<fixture::Reading>(reading).value().severity, fixture::Severity::Error);
  // The plain reader refuses the same text. The severity object opens at column 59 and its key
  // ends at 66, so column 67 is the colon just before the inner {}.
  EXPECT_EQ(outcome(json::read<fixture::Reading>(reading)),
            "invalid type: map, expected unit at line 1 column 67");
  // A variant's content may be positional in a buffered value.
  const auto content = nlohmann::json::parse("[5,null,null]");
  // The three elements are raw, label and scaled in that order. Buffered mode takes the array, as
  // the text reader does for the alternatives of Holder.
  EXPECT_EQ(json::from_value<fixture::IntegerValue>(content, json::ValueMode::Buffered).value().raw, 5);
  // Without the mode the same array is refused, though its elements are fine: it is the shape that
  // is not allowed.
  EXPECT_EQ(outcome(json::from_value<fixture::IntegerValue>(content)),
            "invalid type: sequence, expected struct variant");
}

// Covers what lands in the fields, which the table of sentences does not: values changed after
// reading, fields left out of the document, and defaults in the array form.
TEST(Reading, DefaultsNoneAndCleaning) {
  auto r = json::read<fixture::Reading>(
      R"({"number":7,"label":"  Temp ","value":5,"severity":{"error":null},"scale":2.5})");
  // The checks below look inside the result, so a refusal must end the test here.
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->label, "Temp");  // cleaned after reading
  EXPECT_EQ(r->value, 5);
  EXPECT_EQ(r->severity, fixture::Severity::Error);
  // points is not in the document and starts empty; with "points":null the read would be refused
  // instead, as a row of the table shows.
  EXPECT_TRUE(r->points.empty());
  // code is absent as well, and an absent optional reads as no value and not as a Code of zeros.
  EXPECT_FALSE(r->code.has_value());

  // Absent defaulted and optional fields; positional defaults fill the tail.
  auto d = json::read<fixture::Doc>(R"([9,"00A1:0000BEEF",null,"registry",null,[]])"
                                    "  ");
  // Six elements are given, and counters, extra and leftover fill up by default, which makes 9.
  // lone, the tenth, has no default by position although it may be absent by key, so the array is
  // refused. The place is the closing bracket, column 43; the two blanks after it do not count.
  EXPECT_EQ(outcome(d),
            "invalid length 9, expected struct Doc with 10 elements at line 1 column 43");
  // The closing brace alone completes the document, so the fields checked below can only hold
  // their defaults or what the start text gave.
  auto o = json::read<fixture::Doc>(kDocStart + "}");
  ASSERT_TRUE(o) << o.error().message();
  EXPECT_EQ(o->source, fixture::Source::Unknown);
  // The text "0001:00000002" splits at the colon into maker 1 and device 2.
  EXPECT_EQ(o->code, (fixture::Code{1, 2}));
  EXPECT_FALSE(o->universe.has_value());
  // A JSON member that was not given stays null; it does not become an empty object.
  EXPECT_TRUE(o->extra.is_null());
}

TEST(Reading, ParsedValuesKeepIntegersAndLastDuplicate) {
  auto v = json::parse(
      R"({"a":1,"a":-2,"u":18446744073709551615,"i":-9223372036854775808,"f":-0,"big":18446744073709551616})");
  ASSERT_TRUE(v) << v.error().message();
  // The key "a" is given twice and the later value wins. The text reader of a record would refuse
  // the repeat.
  EXPECT_EQ((*v)["a"], -2);
  // 18446744073709551615 is 2^64-1, the largest unsigned 64-bit integer, and must not pass through
  // a double, which could not hold it exactly.
  EXPECT_TRUE((*v)["u"].is_number_unsigned());
  // The lower end is -9223372036854775808, or -2^63, and is still kept as an integer.
  EXPECT_TRUE((*v)["i"].is_number_integer());
  // An integer zero has no sign, so -0 is stored as a floating point number to keep it.
  EXPECT_TRUE((*v)["f"].is_number_float());
  // Checks the sign bit itself, as comparing with 0 would succeed for either zero.
  EXPECT_TRUE(std::signbit((*v)["f"].get<double>()));
  // One above the largest unsigned value: it fits no 64-bit integer, so it becomes a double and is
  // not refused.
  EXPECT_TRUE((*v)["big"].is_number_float());
  // Correct rounding: just above the largest double still rounds to it.
  auto top = json::read<double>("-1.7976931348623158e308");
  // A refusal here would mean the reader had treated the number as infinite before rounding it.
  ASSERT_TRUE(top) << top.error().message();
  // The negative side is checked by value; the table only shows that such a number is accepted.
  EXPECT_EQ(*top, -std::numeric_limits<double>::max());
  // Parsed objects are met in key order: the first bad value by key is named.
  EXPECT_EQ(outcome(json::from_value<fixture::Point>(nlohmann::json{{"y", "b"}, {"x", "a"}})),
            "invalid type: string \"a\", expected u8");
}

// Refused, a key named twice in any object is an error placed after the
// second key; keys repeated in different objects are not.
TEST(Reading, ParsedValuesCanRefuseRepeatedKeys) {
  // The object under "a" has "b" at its start and again at its end, with another "b" inside the
  // array between them. That inner one belongs to a different object and must neither be refused
  // nor make the reader forget the first. The last "b" ends at column 29, and the refusal stands
  // at its colon, column 30.
  auto nested = json::parse(R"({"a":{"b":1,"c":[{"b":2}],"b":3}})", json::RepeatedKeys::Refused);
  ASSERT_FALSE(nested);
  EXPECT_EQ(nested.error().message(), "duplicate field `b` at line 1 column 30");
  // The kind lets a caller tell a repeated key from broken JSON without comparing sentences.
  EXPECT_EQ(nested.error().kind(), json::Error::Kind::DuplicateField);
  // Here "a" appears three times, in two neighbouring objects and in one nested inside the second.
  // No single object has it twice, so the strict setting accepts the text.
  auto apart = json::parse(R"([{"a":1},{"a":2,"b":{"a":3}}])", json::RepeatedKeys::Refused);
  ASSERT_TRUE(apart) << apart.error().message();
  // The nested member is intact, so the inner "a" has not replaced the outer one or been lost.
  EXPECT_EQ((*apart)[1]["b"]["a"], 3);
}

}  // namespace reading_test
