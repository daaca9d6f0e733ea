/*
 * Declares the plain value types the JSON tests read and write, with a json_codec overload for
 * each type that has its own JSON form. An overload is picked by the type of the pointer passed to
 * it and returns the codec for that type. The records nest, so one document can exercise several
 * codecs: Doc holds Readings, which hold Points and an optional Code. The defaulted equality of
 * the records lets a test compare a whole value after a round trip.
 */
#pragma once
// Small records declared with the toolkit, used by the tests.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/json/codec.hpp"

namespace fixture {

enum class Severity { Ok, Warning, Error };
enum class Source { Fixture, Registry, Unknown };
enum class ListKind { Enhanced, Standard };
enum class Lone { Only };

// An identifier carried as the text "MMMM:DDDDDDDD".
struct Code {
  // The text "0001:00000002" reads as maker 1 and device 2.
  std::uint16_t maker = 0;
  std::uint32_t device = 0;
  friend bool operator==(const Code&, const Code&) = default;
};

// A 15-bit universe number carried as a u16.
struct Universe {
  // Reading refuses more than 32767 although the type could hold it: 40000 fails that limit, 70000
  // already fails as a u16.
  std::uint16_t value = 0;
  friend bool operator==(const Universe&, const Universe&) = default;
};

struct Point {
  std::uint8_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Wrap {
  std::uint8_t v = 0;
  friend bool operator==(const Wrap&, const Wrap&) = default;
};

struct Reading {
  // Declaration order is also the order of elements when a reading is given as an array.
  std::uint8_t number = 0;
  std::string label;
  std::optional<std::uint16_t> value;
  Severity severity = Severity::Ok;
  std::vector<Point> points;
  bool stuck = false;
  std::optional<Code> code;
  double scale = 0;
  friend bool operator==(const Reading&, const Reading&) = default;
};

struct Doc {
  std::uint64_t taken = 0;
  Code code;
  std::optional<Universe> universe;
  Source source = Source::Unknown;
  std::optional<ListKind> list;
  std::vector<Reading> readings;
  std::map<std::string, std::int64_t> counters;
  nlohmann::json extra;
  std::size_t leftover = 0;
  std::optional<Lone> lone;
  friend bool operator==(const Doc&, const Doc&) = default;
};

// A value with data, externally tagged.
struct IntegerValue {
  // Wider than 64 bits, so text can carry integers that a parsed JSON value holds only as a
  // double.
  __int128 raw = 0;
  std::optional<std::string> label;
  std::optional<double> scaled;
  friend bool operator==(const IntegerValue&, const IntegerValue&) = default;
};
struct TextValue {
  std::string text;
  friend bool operator==(const TextValue&, const TextValue&) = default;
};
using Value = std::variant<IntegerValue, TextValue>;

struct Holder {
  std::optional<Value> value;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const Holder&, const Holder&) = default;
};

struct Limits {
  // Read from a JSON array of exactly two numbers.
  std::pair<double, double> range;
  std::string unit;
  friend bool operator==(const Limits&, const Limits&) = default;
};

const veltrix::json::Codec& json_codec(const Limits*);
const veltrix::json::Codec& json_codec(const IntegerValue*);
const veltrix::json::Codec& json_codec(const TextValue*);
const veltrix::json::Codec& json_codec(const Value*);  // found through the variant's alternatives
const veltrix::json::Codec& json_codec(const Holder*);
const veltrix::json::Codec& json_codec(const Severity*);
const veltrix::json::Codec& json_codec(const Source*);
const veltrix::json::Codec& json_codec(const ListKind*);
const veltrix::json::Codec& json_codec(const Lone*);
const veltrix::json::Codec& json_codec(const Code*);
const veltrix::json::Codec& json_codec(const Universe*);
const veltrix::json::Codec& json_codec(const Point*);
const veltrix::json::Codec& json_codec(const Wrap*);
const veltrix::json::Codec& json_codec(const Reading*);
const veltrix::json::Codec& json_codec(const Doc*);

}  // namespace fixture
