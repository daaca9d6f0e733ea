// Reading a large record document: the toolkit's reader (straight into the
// records, one pass) against nlohmann::json::parse of the same bytes (a DOM
// only), and against the peers reading the same records as their own users
// write it: RapidJSON (its DOM at full precision with UTF-8 checked, then each
// object's members iterated once and dispatched on the key) and simdjson
// On-Demand at its default flags (find_field in the written order). Each peer
// has a second form beside it (RapidJSON's FindMember per field, simdjson's
// members iterated once) so that a slow way of using it shows; every form's
// records are checked against the toolkit's before it is timed. Each peer's
// rows are there when its package was found. All report bytes per second;
// the toolkit should not be slower than RapidJSON nor take more than twice
// simdjson's time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

#if VELTRIX_BENCH_RAPIDJSON
#include <rapidjson/document.h>
#endif
#if VELTRIX_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace bench_records {

namespace json = veltrix::json;

// The enumerators must keep the values 0, 1 and 2: document() casts `s % 3` straight to this type.
enum class Level { Ok, Warning, Error };

// The member widths set the limits that the peers' readers check by hand: 0 to 255 for `sensor`,
// 16 signed bits for the three optional readings.
struct Sample {
  std::uint8_t sensor = 0;
  std::string name;
  std::optional<std::int16_t> present;
  std::optional<std::int16_t> lowest;
  std::optional<std::int16_t> highest;
  double scaled = 0;
  Level level = Level::Ok;
  std::vector<std::string> notes;
  // Compares every member, `scaled` bit for bit in effect, so a peer that rounds one number
  // differently fails the check made before its timing.
  friend bool operator==(const Sample&, const Sample&) = default;
};

// One element of the document's top-level array. The peers' readers append to both vectors, so
// they expect a freshly made Unit.
struct Unit {
  std::uint64_t taken_at_unix_ms = 0;
  std::string uid;
  std::optional<std::string> manufacturer;
  bool stuck = false;
  std::vector<Sample> samples;
  std::vector<std::uint16_t> parameters;
  friend bool operator==(const Unit&, const Unit&) = default;
};

// The pointer parameter is unnamed and unread: its type alone picks the overload. The codec is a
// function static, built at the first call and shared afterwards.
const json::Codec& json_codec(const Level*) {
  static const json::Enumeration<Level> e(
      "Level", "", {{Level::Ok, "ok"}, {Level::Warning, "warning"}, {Level::Error, "error"}});
  return e;
}
const json::Codec& json_codec(const Sample*) {
  // The order of these fields is the order in the document, and sample_in_order depends on it.
  // Moving a field here means moving its lookup there. `notes` alone is marked as defaulted, and
  // the readers that take keys in any order let it be absent.
  static const auto r = json::Record<Sample>("Sample")
                            .field("sensor", &Sample::sensor)
                            .field("name", &Sample::name)
                            .field("present", &Sample::present)
                            .field("lowest", &Sample::lowest)
                            .field("highest", &Sample::highest)
                            .field("scaled", &Sample::scaled)
                            .field("level", &Sample::level)
                            .field("notes", &Sample::notes)
                            .defaulted();
  return r;
}
const json::Codec& json_codec(const Unit*) {
  // A modifier applies to the field before it: omit_when_none to `manufacturer`, defaulted to
  // `stuck`. The peers' readers accordingly accept a unit without these two and demand the other
  // four, so a change here has to be repeated in each of them.
  static const auto r = json::Record<Unit>("Unit")
                            .field("taken_at_unix_ms", &Unit::taken_at_unix_ms)
                            .field("uid", &Unit::uid)
                            .field("manufacturer", &Unit::manufacturer)
                            .omit_when_none()
                            .field("stuck", &Unit::stuck)
                            .defaulted()
                            .field("samples", &Unit::samples)
                            .field("parameters", &Unit::parameters);
  return r;
}

// Builds the same records on every run, with no random input: 400 units of 24 samples and 60
// parameters, which makes 9,600 samples and 24,000 parameters. They are written in the indented
// form, so whitespace is part of the bytes read.
std::string document() {
  std::vector<Unit> units;
  for (int u = 0; u < 400; ++u) {
    Unit unit;
    unit.taken_at_unix_ms = 1700000000000ULL + static_cast<std::uint64_t>(u);
    unit.uid = "7FF0:" + std::to_string(10000000 + u);
    // Units 0, 3, 6 and so on have no manufacturer, which exercises the left-out member. The
    // others carry quotes that must be escaped and a two-byte UTF-8 character, so reading the
    // string is more than a plain copy.
    if (u % 3) unit.manufacturer = "Example Lighting \"Pro\" \xc3\xa9";
    for (int s = 0; s < 24; ++s) {
      Sample x;
      x.sensor = static_cast<std::uint8_t>(s);
      x.name = "Sensor " + std::to_string(s) + " temperature\tzone";
      // Runs from -40 for sensor 0 to 121 for sensor 23, so negative numbers occur as well.
      x.present = static_cast<std::int16_t>(s * 7 - 40);
      // Even sensors keep an empty `lowest`, so the readers meet both a number and no value in
      // this field.
      if (s % 2) x.lowest = -40;
      x.highest = 120;
      // The first term is exact in binary, the second is not. Sensor 3 of unit 5 gives 0.375 +
      // 0.0000005 = 0.3750005, so many of the numbers need a careful conversion from decimal.
      x.scaled = s * 0.125 + 1e-7 * u;
      x.level = static_cast<Level>(s % 3);
      // Only sensors 0, 5, 10, 15 and 20 have notes; the other 19 have an empty list.
      if (s % 5 == 0) x.notes = {"recalibrated", "fan swapped"};
      unit.samples.push_back(std::move(x));
    }
    // The largest value is 0x8000 + 59 * 37 = 34951, which fits 16 unsigned bits but would not fit
    // signed ones.
    for (int p = 0; p < 60; ++p)
      unit.parameters.push_back(static_cast<std::uint16_t>(0x8000 + p * 37));
    units.push_back(std::move(unit));
  }
  return json::write_pretty(units);
}

const std::string& shared_document() {
  // Built at the first call. The benchmarks fetch it before their loops, so making it is not timed
  // and all of them read identical bytes.
  static const std::string doc = document();
  return doc;
}

// The records as the toolkit reads them, against which every peer's form is
// checked once before it is timed.
const std::vector<Unit>& expected_units() {
  // Read once and kept for the whole process. value() takes the result as a success, so the
  // toolkit has to accept its own document before any peer can be checked.
  static const std::vector<Unit> units =
      veltrix::json::read<std::vector<Unit>>(shared_document()).value();
  return units;
}

}  // namespace bench_records

// The result lives inside the loop, so each iteration pays for allocating the records and for
// freeing them, as the peers' rows do.
static void BM_ToolkitRead(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  for (auto _ : state) {
    auto r = veltrix::json::read<std::vector<bench_records::Unit>>(doc);
    if (!r) state.SkipWithError(r.error().message().c_str());
    benchmark::DoNotOptimize(r);
  }
  // The library divides this total by the elapsed time, so it must be the bytes of all iterations
  // and not of one.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
  state.counters["document_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_ToolkitRead)->Unit(benchmark::kMillisecond);

static void BM_NlohmannParse(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  for (auto _ : state) {
    auto v = nlohmann::json::parse(doc);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

// Parses without naming a record type, which makes it the counterpart of the nlohmann row above;
// BM_ToolkitRead is the one that fills records.
static void BM_ToolkitParse(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  for (auto _ : state) {
    auto v = veltrix::json::parse(doc);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ToolkitParse)->Unit(benchmark::kMillisecond);

// The peers fill the same records, refusing what the toolkit refuses for
// this document's shape (a missing or mistyped field, an integer out of
// range, an unknown level).
namespace peers {

using bench_records::Level;
using bench_records::Sample;
using bench_records::Unit;

// On an unknown name `out` keeps its old value and the caller refuses the record.
bool level_of(std::string_view name, Level& out) {
  if (name == "ok")
    out = Level::Ok;
  else if (name == "warning")
    out = Level::Warning;
  else if (name == "error")
    out = Level::Error;
  else
    return false;
  return true;
}

// Takes the wide value so that the check comes before the narrowing: 40000 is refused here, where
// a cast would have turned it into -25536.
bool in_i16(std::int64_t v) {
  return v >= -32768 && v <= 32767;
}

#if VELTRIX_BENCH_RAPIDJSON
namespace rj = rapidjson;

// As RapidJSON's users read a record: the members once, in the document's
// order, each dispatched on its key.
bool optional_i16(const rj::Value& v, std::optional<std::int16_t>& out) {
  if (v.IsNull()) {
    out.reset();
    return true;
  }
  // IsInt holds only for whole numbers that fit 32 bits, so fractions, strings and larger numbers
  // are refused before GetInt is called on them.
  if (!v.IsInt() || !in_i16(v.GetInt())) return false;
  out = static_cast<std::int16_t>(v.GetInt());
  return true;
}

// The view points into the DOM without copying and is valid only while the document lives. The
// explicit length also keeps a string with an embedded NUL whole. It serves for string values as
// well as for keys.
std::string_view key_of(const rj::Value& name) {
  return {name.GetString(), name.GetStringLength()};
}

bool sample_of(const rj::Value& o, Sample& s) {
  if (!o.IsObject()) return false;
  // One bit per required field: sensor 1, name 2, scaled 4, level 8. A sample without its level
  // ends at 7 and not 15, and is refused.
  int seen = 0;
  s.notes.clear();
  // A reading whose key is absent must end up empty, and no branch below runs for it, so the reset
  // is done up front.
  s.present.reset();
  s.lowest.reset();
  s.highest.reset();
  for (const auto& m : o.GetObject()) {
    const std::string_view key = key_of(m.name);
    const rj::Value& v = m.value;
    if (key == "sensor") {
      // IsUint already refuses negative numbers; the bound then keeps the cast from wrapping 256
      // to 0.
      if (!v.IsUint() || v.GetUint() > 255) return false;
      s.sensor = static_cast<std::uint8_t>(v.GetUint());
      seen |= 1;
    } else if (key == "name") {
      if (!v.IsString()) return false;
      s.name.assign(v.GetString(), v.GetStringLength());
      seen |= 2;
    } else if (key == "present") {
      if (!optional_i16(v, s.present)) return false;
    } else if (key == "lowest") {
      if (!optional_i16(v, s.lowest)) return false;
    } else if (key == "highest") {
      if (!optional_i16(v, s.highest)) return false;
    } else if (key == "scaled") {
      if (!v.IsNumber()) return false;
      s.scaled = v.GetDouble();
      seen |= 4;
    } else if (key == "level") {
      if (!v.IsString() || !level_of(key_of(v), s.level)) return false;
      seen |= 8;
    } else if (key == "notes") {
      if (!v.IsArray()) return false;
      for (const auto& n : v.GetArray()) {
        if (!n.IsString()) return false;
        s.notes.emplace_back(n.GetString(), n.GetStringLength());
      }
    }
  }
  // The optional readings and the notes set no bit, so a sample without them passes. Unknown keys
  // match no branch and are ignored.
  return seen == 15;
}

bool unit_of(const rj::Value& o, Unit& u) {
  if (!o.IsObject()) return false;
  // The same scheme as in sample_of, with the bits for taken_at_unix_ms 1, uid 2, samples 4 and
  // parameters 8.
  int seen = 0;
  // The value a unit keeps when the document has no `stuck` member.
  u.stuck = false;
  u.manufacturer.reset();
  for (const auto& m : o.GetObject()) {
    const std::string_view key = key_of(m.name);
    const rj::Value& v = m.value;
    if (key == "taken_at_unix_ms") {
      if (!v.IsUint64()) return false;
      u.taken_at_unix_ms = v.GetUint64();
      seen |= 1;
    } else if (key == "uid") {
      if (!v.IsString()) return false;
      u.uid.assign(v.GetString(), v.GetStringLength());
      seen |= 2;
    } else if (key == "manufacturer") {
      // A null manufacturer and a missing one give the same empty optional.
      if (v.IsNull()) {
        u.manufacturer.reset();
      } else {
        if (!v.IsString()) return false;
        u.manufacturer.emplace(v.GetString(), v.GetStringLength());
      }
    } else if (key == "stuck") {
      if (!v.IsBool()) return false;
      u.stuck = v.GetBool();
    } else if (key == "samples") {
      if (!v.IsArray()) return false;
      // The DOM knows the array's length, so the vector is allocated once and does not grow while
      // it is filled.
      u.samples.reserve(v.Size());
      // Each sample is filled in place. After a refusal the half-read one stays in the vector, so
      // the output means nothing once false is returned.
      for (const auto& e : v.GetArray())
        if (!sample_of(e, u.samples.emplace_back())) return false;
      seen |= 4;
    } else if (key == "parameters") {
      if (!v.IsArray()) return false;
      u.parameters.reserve(v.Size());
      for (const auto& e : v.GetArray()) {
        if (!e.IsUint() || e.GetUint() > 65535) return false;
        u.parameters.push_back(static_cast<std::uint16_t>(e.GetUint()));
      }
      seen |= 8;
    }
  }
  return seen == 15;
}

// The second form, checked against the first: each field looked up by name
// (FindMember, a linear search of the members).
bool found_i16(const rj::Value& o, const char* key, std::optional<std::int16_t>& out) {
  // The search starts at the first member each time: in a sample as written, finding the eighth
  // key, `notes`, compares up to eight names. That repeated work is what this form shows beside
  // the single pass.
  const auto it = o.FindMember(key);
  if (it == o.MemberEnd() || it->value.IsNull()) {
    out.reset();
    return true;
  }
  // Accepts the same values as optional_i16 despite the wider type test, since the range check
  // decides in both.
  if (!it->value.IsInt64() || !in_i16(it->value.GetInt64())) return false;
  out = static_cast<std::int16_t>(it->value.GetInt64());
  return true;
}

// Needs no mask of seen fields: each required lookup refuses the sample itself when it reaches
// MemberEnd. The end has to be tested first in every condition, because that iterator may not be
// dereferenced.
bool sample_by_lookup(const rj::Value& o, Sample& s) {
  if (!o.IsObject()) return false;
  auto it = o.FindMember("sensor");
  if (it == o.MemberEnd() || !it->value.IsUint() || it->value.GetUint() > 255) return false;
  s.sensor = static_cast<std::uint8_t>(it->value.GetUint());
  it = o.FindMember("name");
  if (it == o.MemberEnd() || !it->value.IsString()) return false;
  s.name.assign(it->value.GetString(), it->value.GetStringLength());
  if (!found_i16(o, "present", s.present) || !found_i16(o, "lowest", s.lowest) ||
      !found_i16(o, "highest", s.highest))
    return false;
  it = o.FindMember("scaled");
  if (it == o.MemberEnd() || !it->value.IsNumber()) return false;
  s.scaled = it->value.GetDouble();
  it = o.FindMember("level");
  if (it == o.MemberEnd() || !it->value.IsString() ||
      !level_of({it->value.GetString(), it->value.GetStringLength()}, s.level))
    return false;
  s.notes.clear();
  it = o.FindMember("notes");
  // Missing notes leave the cleared list, whereas notes of another type refuse the sample.
  if (it != o.MemberEnd()) {
    if (!it->value.IsArray()) return false;
    for (const auto& n : it->value.GetArray()) {
      if (!n.IsString()) return false;
      s.notes.emplace_back(n.GetString(), n.GetStringLength());
    }
  }
  return true;
}

// Follows the same rules as unit_of, so both forms accept the same units as written. Unlike there,
// the two vectors grow as they are filled, with no reserve.
bool unit_by_lookup(const rj::Value& o, Unit& u) {
  if (!o.IsObject()) return false;
  auto it = o.FindMember("taken_at_unix_ms");
  if (it == o.MemberEnd() || !it->value.IsUint64()) return false;
  u.taken_at_unix_ms = it->value.GetUint64();
  it = o.FindMember("uid");
  if (it == o.MemberEnd() || !it->value.IsString()) return false;
  u.uid.assign(it->value.GetString(), it->value.GetStringLength());
  it = o.FindMember("manufacturer");
  if (it == o.MemberEnd() || it->value.IsNull()) {
    u.manufacturer.reset();
  } else {
    if (!it->value.IsString()) return false;
    u.manufacturer.emplace(it->value.GetString(), it->value.GetStringLength());
  }
  it = o.FindMember("stuck");
  // Set before the lookup result is tested, so a missing member leaves false.
  u.stuck = false;
  if (it != o.MemberEnd()) {
    if (!it->value.IsBool()) return false;
    u.stuck = it->value.GetBool();
  }
  it = o.FindMember("samples");
  if (it == o.MemberEnd() || !it->value.IsArray()) return false;
  for (const auto& e : it->value.GetArray())
    if (!sample_by_lookup(e, u.samples.emplace_back())) return false;
  it = o.FindMember("parameters");
  if (it == o.MemberEnd() || !it->value.IsArray()) return false;
  for (const auto& e : it->value.GetArray()) {
    if (!e.IsUint() || e.GetUint() > 65535) return false;
    u.parameters.push_back(static_cast<std::uint16_t>(e.GetUint()));
  }
  return true;
}

// The record reader is a template argument and not a function pointer passed at run time, so the
// compiler knows the callee and can inline it.
template <bool (*unit)(const rj::Value&, Unit&)>
bool rapidjson_read(const std::string& text, std::vector<Unit>& out) {
  rj::Document doc;
  // RapidJSON's default number conversion may be off in the last digits, and the exact comparison
  // with the toolkit's records would then fail on `scaled`. Its default also leaves UTF-8
  // unchecked, which would spare it work.
  doc.Parse<rj::kParseFullPrecisionFlag | rj::kParseValidateEncodingFlag>(text.data(),
                                                                          text.size());
  // The root has to be known as an array before Size and GetArray are called on it.
  if (doc.HasParseError() || !doc.IsArray()) return false;
  out.clear();
  out.reserve(doc.Size());
  for (const auto& e : doc.GetArray())
    if (!unit(e, out.emplace_back())) return false;
  return true;
}
#endif

#if VELTRIX_BENCH_SIMDJSON
namespace od = simdjson::ondemand;

// Written as simdjson's users write it: the values passed on by reference to
// helpers of this file alone, which the compiler sees whole and inlines.
namespace {

// Keys are taken in any order, as the toolkit takes them; unknown ones are
// skipped.
simdjson::error_code optional_i16(od::value& v, std::optional<std::int16_t>& out) {
  // The null test has to come first: asking a null for an integer gives an error, which would
  // refuse a reading that is merely absent.
  bool null = false;
  // This pattern runs through all the simdjson readers: SUCCESS is zero, so the branch is taken
  // only for an error, which is passed up unchanged.
  if (auto e = v.is_null().get(null)) return e;
  if (null) {
    out.reset();
    return simdjson::SUCCESS;
  }
  std::int64_t i = 0;
  if (auto e = v.get_int64().get(i)) return e;
  if (!in_i16(i)) return simdjson::NUMBER_OUT_OF_RANGE;
  out = static_cast<std::int16_t>(i);
  return simdjson::SUCCESS;
}

// The view from get_string points into the parser's own buffer, which is used again for the next
// document, so the characters are copied into the record here.
simdjson::error_code string_of(od::value& v, std::string& out) {
  std::string_view s;
  if (auto e = v.get_string().get(s)) return e;
  out.assign(s);
  return simdjson::SUCCESS;
}

// As simdjson's documentation reads a record: find_field in the order the
// fields are written. A record's object is the one place where the order is
// known; a unit's members (its manufacturer may be left out) are iterated once.
simdjson::error_code sample_in_order(od::value& v, Sample& s) {
  od::object o;
  if (auto e = v.get_object().get(o)) return e;
  std::uint64_t sensor = 0;
  // find_field only searches forward from the current position. Asking for `name` before `sensor`
  // would pass over the sensor, and its lookup would then fail. The lookups therefore have to stay
  // in the order in which the codec lists the fields.
  if (auto e = o.find_field("sensor").get_uint64().get(sensor)) return e;
  if (sensor > 255) return simdjson::NUMBER_OUT_OF_RANGE;
  s.sensor = static_cast<std::uint8_t>(sensor);
  od::value x;
  if (auto e = o.find_field("name").get(x)) return e;
  if (auto e = string_of(x, s.name)) return e;
  if (auto e = o.find_field("present").get(x)) return e;
  if (auto e = optional_i16(x, s.present)) return e;
  if (auto e = o.find_field("lowest").get(x)) return e;
  if (auto e = optional_i16(x, s.lowest)) return e;
  if (auto e = o.find_field("highest").get(x)) return e;
  if (auto e = optional_i16(x, s.highest)) return e;
  if (auto e = o.find_field("scaled").get_double().get(s.scaled)) return e;
  std::string_view name;
  if (auto e = o.find_field("level").get_string().get(name)) return e;
  if (!level_of(name, s.level)) return simdjson::INCORRECT_TYPE;
  s.notes.clear();
  od::array a;
  // This form demands `notes` even when empty, since a missing key is an error for find_field; the
  // iterating form lets it be absent.
  if (auto e = o.find_field("notes").get_array().get(a)) return e;
  // Elements are parsed as the loop reaches them, so a malformed or mistyped note shows up here
  // and not when the array is opened.
  for (auto n : a) {
    std::string_view t;
    if (auto e = n.get_string().get(t)) return e;
    s.notes.emplace_back(t);
  }
  return simdjson::SUCCESS;
}

// The second form, checked against the first: every member iterated once and
// dispatched on its key, in any order.
simdjson::error_code sample_by_iteration(od::value& v, Sample& s) {
  od::object o;
  if (auto e = v.get_object().get(o)) return e;
  // The bits are those of the RapidJSON reader: sensor 1, name 2, scaled 4, level 8.
  int seen = 0;
  s.notes.clear();
  for (auto field : o) {
    const od::raw_json_string key = field.key();  // compared unescaped: the names have no escape
    od::value x = field.value();
    // The branches only record their error; the single test after them returns it. A bit set in
    // `seen` by a failed branch therefore never matters.
    simdjson::error_code e = simdjson::SUCCESS;
    if (key == "sensor") {
      std::uint64_t n = 0;
      e = x.get_uint64().get(n);
      // Tested only when the read succeeded, so that a type error is not replaced by a range
      // error.
      if (!e && n > 255) e = simdjson::NUMBER_OUT_OF_RANGE;
      s.sensor = static_cast<std::uint8_t>(n);
      seen |= 1;
    } else if (key == "name") {
      e = string_of(x, s.name);
      seen |= 2;
    } else if (key == "present") {
      e = optional_i16(x, s.present);
    } else if (key == "lowest") {
      e = optional_i16(x, s.lowest);
    } else if (key == "highest") {
      e = optional_i16(x, s.highest);
    } else if (key == "scaled") {
      e = x.get_double().get(s.scaled);
      seen |= 4;
    } else if (key == "level") {
      std::string_view name;
      e = x.get_string().get(name);
      if (!e && !level_of(name, s.level)) e = simdjson::INCORRECT_TYPE;
      seen |= 8;
    } else if (key == "notes") {
      od::array a;
      e = x.get_array().get(a);
      if (!e)
        for (auto n : a) {
          std::string_view t;
          // An assignment, not a comparison: the break leaves the error in `e` for the test after
          // the branches.
          if ((e = n.get_string().get(t))) break;
          s.notes.emplace_back(t);
        }
    }
    if (e) return e;
  }
  // Reached only when every member was read without error, so what can still be wrong is a
  // required field that never came.
  return seen == 15 ? simdjson::SUCCESS : simdjson::NO_SUCH_FIELD;
}

// Iterates the unit's members in either form. Only the reader of the nested samples is exchanged
// through the template argument, so the difference between the two simdjson rows comes from the
// samples.
template <simdjson::error_code (*sample)(od::value&, Sample&)>
simdjson::error_code unit_of(od::value& v, Unit& u) {
  od::object o;
  if (auto e = v.get_object().get(o)) return e;
  int seen = 0;
  u.stuck = false;
  u.manufacturer.reset();
  for (auto field : o) {
    const od::raw_json_string key = field.key();  // compared unescaped: the names have no escape
    od::value x = field.value();
    simdjson::error_code e = simdjson::SUCCESS;
    if (key == "taken_at_unix_ms") {
      e = x.get_uint64().get(u.taken_at_unix_ms);
      seen |= 1;
    } else if (key == "uid") {
      e = string_of(x, u.uid);
      seen |= 2;
    } else if (key == "manufacturer") {
      bool null = false;
      e = x.is_null().get(null);
      // The optional is given a string only for a value that is not null; otherwise it stays empty
      // from the reset above.
      if (!e && !null) e = string_of(x, u.manufacturer.emplace());
    } else if (key == "stuck") {
      e = x.get_bool().get(u.stuck);
    } else if (key == "samples") {
      od::array a;
      e = x.get_array().get(a);
      if (!e)
        for (auto s : a) {
          od::value sv;
          // The order matters: a sample is appended only once its value has been obtained, and the
          // first error ends the loop with `e` set.
          if ((e = s.get(sv)) || (e = sample(sv, u.samples.emplace_back()))) break;
        }
      seen |= 4;
    } else if (key == "parameters") {
      od::array a;
      e = x.get_array().get(a);
      if (!e)
        for (auto p : a) {
          std::uint64_t n = 0;
          if ((e = p.get_uint64().get(n))) break;
          // Checked before the cast, which would wrap 65536 to 0.
          if (n > 65535) {
            e = simdjson::NUMBER_OUT_OF_RANGE;
            break;
          }
          u.parameters.push_back(static_cast<std::uint16_t>(n));
        }
      seen |= 8;
    }
    if (e) return e;
  }
  return seen == 15 ? simdjson::SUCCESS : simdjson::NO_SUCH_FIELD;
}

// The caller owns the parser and the padded text, and both must outlive the call, because the
// document is read lazily out of them. Passing the parser in lets its buffers be used again for
// the next read.
template <simdjson::error_code (*sample)(od::value&, Sample&)>
simdjson::error_code simdjson_read(od::parser& parser, const simdjson::padded_string& text,
                                   std::vector<Unit>& out) {
  od::document doc;
  // Only the structure is indexed here. The values are parsed as the loops below reach them, once
  // and front to back, so errors in them surface there.
  if (auto e = parser.iterate(text).get(doc)) return e;
  od::array units;
  if (auto e = doc.get_array().get(units)) return e;
  out.clear();
  for (auto u : units) {
    od::value uv;
    if (auto e = u.get(uv)) return e;
    if (auto e = unit_of<sample>(uv, out.emplace_back())) return e;
  }
  return simdjson::SUCCESS;
}

}  // namespace
#endif

}  // namespace peers

#if VELTRIX_BENCH_RAPIDJSON
// Shared by both RapidJSON rows: one untimed read is compared with the toolkit's records, and only
// a form that matches goes on to the timed loop.
template <bool (*unit)(const rapidjson::Value&, bench_records::Unit&)>
static void rapidjson_rows(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  {
    // The block frees these records before the timing starts.
    std::vector<bench_records::Unit> units;
    if (!peers::rapidjson_read<unit>(doc, units) || units != bench_records::expected_units())
      return state.SkipWithError("RapidJSON's records differ from the toolkit's");
  }
  for (auto _ : state) {
    // A new vector each time, so that allocating and freeing the records is counted as in
    // BM_ToolkitRead.
    std::vector<bench_records::Unit> units;
    if (!peers::rapidjson_read<unit>(doc, units)) state.SkipWithError("RapidJSON refused the document");
    benchmark::DoNotOptimize(units);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
static void BM_RapidJsonRead(benchmark::State& state) {
  rapidjson_rows<peers::unit_of>(state);
}
BENCHMARK(BM_RapidJsonRead)->Unit(benchmark::kMillisecond);
static void BM_RapidJsonReadByFindMember(benchmark::State& state) {
  rapidjson_rows<peers::unit_by_lookup>(state);
}
BENCHMARK(BM_RapidJsonReadByFindMember)->Unit(benchmark::kMillisecond);
#endif

#if VELTRIX_BENCH_SIMDJSON
// The padding simdjson needs is made once, outside the timing.
template <simdjson::error_code (*sample)(simdjson::ondemand::value&, bench_records::Sample&)>
static void simdjson_rows(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  const simdjson::padded_string padded(doc);
  // Made outside the loop, as simdjson advises: its buffers are allocated during the check below
  // and used again in the timed reads.
  simdjson::ondemand::parser parser;
  {
    std::vector<bench_records::Unit> units;
    // The reader returns an error code, so a nonzero value means failure here, the reverse of the
    // RapidJSON reader's bool.
    if (peers::simdjson_read<sample>(parser, padded, units) ||
        units != bench_records::expected_units())
      return state.SkipWithError("simdjson's records differ from the toolkit's");
  }
  for (auto _ : state) {
    std::vector<bench_records::Unit> units;
    if (auto e = peers::simdjson_read<sample>(parser, padded, units))
      state.SkipWithError(simdjson::error_message(e));
    benchmark::DoNotOptimize(units);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
  // Names the instruction-set kernel chosen when this was compiled, since the figures depend on it
  // and builds for different processors are not comparable without it.
  state.SetLabel(std::string("kernel ") + SIMDJSON_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION));
}
static void BM_SimdjsonOnDemandRead(benchmark::State& state) {
  simdjson_rows<peers::sample_in_order>(state);
}
BENCHMARK(BM_SimdjsonOnDemandRead)->Unit(benchmark::kMillisecond);
static void BM_SimdjsonOnDemandReadByIteration(benchmark::State& state) {
  simdjson_rows<peers::sample_by_iteration>(state);
}
BENCHMARK(BM_SimdjsonOnDemandReadByIteration)->Unit(benchmark::kMillisecond);
#endif
