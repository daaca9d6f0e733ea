// The texts the application hands in, read through the session: snapshot
// texts (with the Port-Address lists of line findings) and model-file
// exports. Each refusal is one sentence placed in the whole text handed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "failure.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {
namespace reading_rules_test {

namespace snapshot = findings::snapshot;
namespace profile = knowledge::profile;
namespace metadata = rdm::pid::metadata;
using checks::failure;

// " at line L column C", the place just after `stop` (unique in `text`).
std::string after(const std::string& text, std::string_view stop) {
  const auto at = text.find(stop);
  EXPECT_NE(at, std::string::npos) << stop;
  // Going on with npos would turn the sums below into nonsense offsets, so a place that cannot
  // match is returned and the caller's comparison fails too, with a readable reason.
  if (at == std::string::npos) return " (not found)";
  // A second occurrence would leave it open which place the test means, so callers widen `stop`
  // until it fits once, as with `true,"pid"` where `"pid"` alone appears several times.
  EXPECT_EQ(text.find(stop, at + 1), std::string::npos) << stop << " is not unique";
  const std::size_t end = at + stop.size();
  // The search runs backwards from the last byte of `stop`, so a newline that ends `stop` counts
  // as already passed and gives column 0 of the next line. The test for 0 keeps `end - 1` from
  // wrapping round.
  const auto line_start = text.rfind('\n', end == 0 ? 0 : end - 1);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
  const std::size_t column = line_start == std::string::npos ? end : end - line_start - 1;
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// Replaces the only `from` in `text`.
std::string swapped(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // The unchanged text still goes to the test, which has already been marked as failed by the
  // check above.
  if (at == std::string::npos) return text;
  // With two matches the first would be replaced silently, and the test could end up changing a
  // different part of the document than it names.
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " is not unique";
  return text.replace(at, from.size(), to);
}

// The deepest nesting of arrays and objects in a JSON text, and the offset of
// the first bracket that reaches it.
std::pair<int, std::size_t> deepest(std::string_view text) {
  // `depth` is the number of brackets open at the current byte and `most` is the highest value it
  // has had. "[[1],[2]]" gives 2 at offset 1.
  int depth = 0, most = 0;
  std::size_t where = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // The byte after a backslash is skipped, so an escaped quote does not end the string and
      // brackets inside strings are not counted.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // The comparison is strict, so a later bracket at the same depth does not move `where` away
      // from the first one, which is where a reader going from left to right would stop.
      if (++depth > most) {
        most = depth;
        where = i;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {most, where};
}

// For n = 2 this is "[[]]": n levels in 2n bytes, with nothing inside the innermost array.
std::string nested_arrays(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

// ---- snapshot texts

snapshot::ParamInfo fan_parameter() {
  // Keep these three values in step with kLeastParam, which spells them out by hand: 0x8001 is
  // 32769 there. The other members stay at their defaults, so the tests can add one key and expect
  // one changed member.
  snapshot::ParamInfo p;
  p.pid = 0x8001;
  p.name_source = snapshot::ParamNameSource::Fixture;
  p.manufacturer_specific = true;
  return p;
}

// The array form of a slot in the tests repeats these values by position, beginning with the
// offset 0 that is left at its default here.
snapshot::SlotReading dimmer_slot() {
  snapshot::SlotReading slot;
  slot.channel = 1;
  slot.kind = "primary";
  slot.label = "Dimmer";
  slot.label_source = snapshot::SlotLabelSource::Standard;
  return slot;
}

// config_with writes the same four numbers as literal text, and its result is compared with this
// value, so a change here has to be made there too.
snapshot::DmxConfig plain_config() {
  snapshot::DmxConfig c;
  c.start_address = 1;
  c.personality = 1;
  c.personality_count = 2;
  c.footprint = 4;
  c.slots = {dimmer_slot()};
  return c;
}

// Exactly one parameter, one slot and one counter total: the helpers below replace each by
// searching for its text, and a second equal one would make that search ambiguous.
snapshot::DiagnosticSnapshot unit() {
  snapshot::DiagnosticSnapshot s;
  s.taken_at_unix_ms = 1766000000000;
  s.uid = rdm::Uid{0x7FF1, 0x00000042};
  s.identity.uid = s.uid;
  s.extras.product_category = "dimmer";
  s.config = plain_config();
  s.parameters = {fan_parameter()};
  s.counters.totals = {snapshot::CounterTotal{"lamp_hours", 0x8002, 12}};
  return s;
}

// The strings below are written separately from parts of the same unit, and the helpers rely on
// each of them standing in kUnit byte for byte and once. If the writer laid out a nested value
// differently from one written alone, `swapped` would report the piece as not found.
const std::string kUnit = veltrix::json::write(unit());
// The parameter, as written and as the least a reader needs.
const std::string kParam = veltrix::json::write(fan_parameter());
// Only these three keys are needed. Taking one away is refused, as the strict cases show for
// `name_source`.
const std::string kLeastParam = R"({"pid":32769,"name_source":"fixture","manufacturer_specific":true})";
const std::string kConfig = veltrix::json::write(plain_config());
const std::string kSlot = veltrix::json::write(dimmer_slot());
const std::string kTotal = veltrix::json::write(snapshot::CounterTotal{"lamp_hours", 0x8002, 12});

std::string with_param(std::string_view param) { return swapped(kUnit, kParam, param); }
// The least parameter with `members` added before its closing brace.
std::string param_with(std::string_view members) {
  // `members` has to begin with a comma, since it takes the place of the closing brace:
  // `,"settable":null` gives `...,"manufacturer_specific":true,"settable":null}`. A key that is
  // already present can be added again, which is how the duplicates are made.
  return with_param(kLeastParam.substr(0, kLeastParam.size() - 1) + std::string(members) + "}");
}
std::string with_config(std::string_view config) { return swapped(kUnit, kConfig, config); }
// The configuration without its optional keys, `members` added after its footprint.
std::string config_with(std::string_view members) {
  // `members` sits between the footprint and the findings, so a repeated key from the first four
  // is met as a duplicate before the slots are read.
  return with_config(R"({"start_address":1,"personality":1,"personality_count":2,"footprint":4)" +
                     std::string(members) + R"(,"findings":[],"slots":[)" + kSlot + "]}");
}
std::string with_slot(std::string_view slot) { return swapped(kUnit, kSlot, slot); }

TEST(SnapshotText, LenientWhereADocumentIsOlderOrLarger) {
  snapshot::ParamInfo least = fan_parameter();
  // Each expected value starts as a fresh copy of `least`, so a change made for one case cannot
  // leak into the next.
  const auto param = [&](auto change) {
    snapshot::ParamInfo p = least;
    change(p);
    return p;
  };
  // Far beyond the 128 levels at which a known key is refused, yet accepted, because a value under
  // an unknown key is skipped and not built. A skip that called itself once per level could run
  // out of stack here.
  const std::string deep_skip = R"(,"written_later":)" + nested_arrays(200000);
  // The long texts come in pairs on both sides of a limit: 22869 hex characters are kept and 22870
  // give none. For the cut device text, 229 + 2 + 69 is 300 bytes; the first 231 are 229 letters
  // and two spaces, and dropping the spaces leaves 229. In the array form six values are enough,
  // although the record has 14; the strict cases show that five are not.
  const struct {
    std::string text;
    snapshot::ParamInfo want;
  } params[] = {
      {with_param(kLeastParam), least},
      {param_with(R"(,"settable":null)"), least},
      {param_with(R"(,"later":{"nested":[1,{"x":null}],"more":"y"})"), least},
      {param_with(deep_skip), least},
      {with_param(R"([32769,null,"fixture",true,null,null])"), least},
      {with_param(R"({"manufacturer_specific":true,"pid":65535,"name_source":"fixture"})"),
       param([](auto& p) { p.pid = 65535; })},
      // Hex text: kept as it is, or none when it is not hex text or too long.
      {param_with(R"(,"value_hex":"0a FF 1b")"), param([](auto& p) { p.value_hex = "0a FF 1b"; })},
      {param_with(R"(,"value_hex":"0a G1")"), least},
      {param_with(R"(,"value_hex":"0a,1b")"), least},
      {param_with(R"(,"value_hex":"0a\n1b")"), least},
      {param_with(R"(,"value_hex":"")"), param([](auto& p) { p.value_hex = ""; })},
      {param_with(R"(,"value_hex":")" + std::string(22869, 'f') + "\""),
       param([](auto& p) { p.value_hex = std::string(22869, 'f'); })},
      {param_with(R"(,"value_hex":")" + std::string(22870, 'f') + "\""), least},
      // JSON text: none past 7623 bytes.
      {param_with(R"(,"metadata_json":")" + std::string(7623, 'x') + "\""),
       param([](auto& p) { p.metadata_json = std::string(7623, 'x'); })},
      {param_with(R"(,"metadata_json":")" + std::string(7624, 'x') + "\""), least},
      // Device text: cut to 231 bytes less the spaces the cut leaves at the
      // end; only printable ASCII kept; nothing printable is empty, not none.
      {param_with(R"(,"value_text":")" + std::string(229, 'a') + "  " + std::string(69, 'b') + "\""),
       param([](auto& p) { p.value_text = std::string(229, 'a'); })},
      {param_with(R"(,"value_text":"Caf\u00e9 5")"), param([](auto& p) { p.value_text = "Caf 5"; })},
      {param_with(R"(,"value_text":"\u00e9\u00e9")"), param([](auto& p) { p.value_text = ""; })},
      // Prose: a tab becomes a space, invisible formatting goes.
      {param_with(R"(,"name":"Fan\tmode")"), param([](auto& p) { p.name = "Fan mode"; })},
      {param_with(R"(,"name":"Fan\u200bmode")"), param([](auto& p) { p.name = "Fanmode"; })},
  };
  for (const auto& c : params) {
    // Only the start is shown on a failure, since the deeply nested case alone holds 400000
    // brackets.
    SCOPED_TRACE(c.text.substr(0, 400));
    const auto read = snapshot_from_text(c.text);
    // This has to stop the test when it fails, because the next line indexes the first parameter.
    ASSERT_EQ(read.parameters.size(), 1u);
    EXPECT_EQ(read.parameters[0], c.want);
  }

  // The configuration: footprint_stuck false and personality_footprint none
  // when missing; the personality's name cut to 32 bytes as device text.
  EXPECT_EQ(snapshot_from_text(config_with("")).config, plain_config());
  // The name handed in is 30 letters, two spaces and "xyz", 35 bytes in all. The cut to 32 leaves
  // the letters and both spaces, and the spaces then go, so 30 letters are expected and not 32
  // bytes.
  snapshot::DmxConfig named = plain_config();
  named.personality_name = std::string(30, 'm');
  EXPECT_EQ(snapshot_from_text(config_with(R"(,"personality_name":")" + std::string(30, 'm') + "  xyz\""))
                .config,
            named);
  // A slot as an array of its eight values reads as the object does.
  EXPECT_EQ(snapshot_from_text(with_slot(R"([0,1,"primary","Dimmer","standard",null,null,null])")).config,
            plain_config());
  // A counter's name is kept as it came.
  EXPECT_EQ(snapshot_from_text(swapped(kUnit, kTotal, R"({"counter":" lamp\thours ","pid":32770})"))
                .counters.totals,
            (std::vector<snapshot::CounterTotal>{{" lamp\thours ", 0x8002, std::nullopt}}));
  // White space may follow the document.
  EXPECT_EQ(snapshot_from_text(kUnit + " \r\n\t"), snapshot_from_text(kUnit));
}

TEST(SnapshotText, StrictWhereADocumentWouldBeWrong) {
  // The place depends on the kind of refusal. A wrong value is reported just after that value, a
  // duplicate just after the second key and before its value, a missing key after the closing
  // brace, and trailing characters one byte into the surplus. For a short array the number given
  // is the position, counted from 0, of the first absent value that may not be left out, not the
  // count present: `[32769]` gives 2 because the value at 1 may be missing, and four values give
  // 5.
  const struct {
    std::string text;
    std::string reason;
    std::string stop;  // the text just before where reading stopped
  } cases[] = {
      {"", "EOF while parsing a value", ""},
      {kUnit + " {}", "trailing characters", kUnit + " {"},
      {with_param(R"({"pid":32769,"manufacturer_specific":true})"), "missing field `name_source`",
       R"({"pid":32769,"manufacturer_specific":true})"},
      {with_param(R"({"pid":65536,"name_source":"fixture","manufacturer_specific":true})"),
       "invalid value: integer `65536`, expected u16", R"("pid":65536)"},
      {with_param(R"({"pid":-1,"name_source":"fixture","manufacturer_specific":true})"),
       "invalid value: integer `-1`, expected u16", R"("pid":-1)"},
      {with_param(R"({"pid":129.0,"name_source":"fixture","manufacturer_specific":true})"),
       "invalid type: floating point `129.0`, expected u16", R"("pid":129.0)"},
      {with_param(R"({"pid":"4096","name_source":"fixture","manufacturer_specific":true})"),
       R"(invalid type: string "4096", expected u16)", R"("pid":"4096")"},
      {param_with(R"(,"enum_labels":null)"), "invalid type: null, expected a sequence",
       R"("enum_labels":null)"},
      {param_with(R"(,"enum_labels":[{"value":4294967296,"label":"x"}])"),
       "invalid value: integer `4294967296`, expected u32", R"("value":4294967296)"},
      {param_with(R"(,"settable":true,"settable":true)"), "duplicate field `settable`",
       R"("settable":true,"settable")"},
      {param_with(R"(,"name":null,"name":"Fan")"), "duplicate field `name`", R"("name":null,"name")"},
      {with_param(R"([32769])"), "invalid length 2, expected struct ParamInfo with 14 elements", "[32769]"},
      {with_param(R"([32769,null,"fixture",true])"),
       "invalid length 5, expected struct ParamInfo with 14 elements", R"([32769,null,"fixture",true])"},
      {with_param(R"([32769,null,"fixture",true,null])"),
       "invalid length 5, expected struct ParamInfo with 14 elements",
       R"([32769,null,"fixture",true,null])"},
      {config_with(R"(,"footprint_stuck":null)"), "invalid type: null, expected a boolean",
       R"("footprint_stuck":null)"},
      {with_config(R"({"start_address":1,"personality":1,"personality_count":2,"footprint":4,"findings":[]})"),
       "missing field `slots`",
       R"({"start_address":1,"personality":1,"personality_count":2,"footprint":4,"findings":[]})"},
      {config_with(R"(,"personality":300)"), "duplicate field `personality`",
       R"("footprint":4,"personality")"},
      {with_slot(swapped(kSlot, R"("standard")", R"("Fixture")")),
       "unknown variant `Fixture`, expected one of `fixture`, `standard`, `unknown`", R"("label_source":"Fixture")"},
      {with_slot(R"([0,1,"primary","Dimmer","standard",null,null])"),
       "invalid length 7, expected struct SlotReading with 8 elements",
       R"([0,1,"primary","Dimmer","standard",null,null])"},
      {with_slot(R"([0,1,"primary","Dimmer","standard",null,null,null,7])"), "trailing characters",
       R"([0,1,"primary","Dimmer","standard",null,null,null,7)"},
      {swapped(kUnit, kTotal, R"({"pid":32770,"value":null})"), "missing field `counter`",
       R"({"pid":32770,"value":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string place = c.text.empty() ? " at line 1 column 0" : after(c.text, c.stop);
    // The whole sentence is compared, so a right reason at a wrong place fails as well.
    EXPECT_EQ(failure([&] { (void)snapshot_from_text(c.text); }), c.reason + place);
  }
}

// A parameter whose description nests lists `levels` deep; the innermost
// field ends in `innermost`'s shape.
snapshot::DiagnosticSnapshot described(int levels, int innermost) {
  // The field is built from the inside out: `innermost` 0 leaves the value at its default, 1 makes
  // it text and 2 bytes. Each pass then wraps the result in one more list, and with `levels` 0 it
  // stays bare.
  metadata::DecodedField field;
  field.kind = "uint8";
  if (innermost == 1) field.value = metadata::TextValue{"x"};
  if (innermost == 2) field.value = metadata::BytesValue{{1}};
  for (int i = 0; i < levels; ++i) {
    metadata::DecodedField outer;
    outer.kind = "list";
    outer.value = metadata::ListValue{{field}};
    field = outer;
  }
  snapshot::DiagnosticSnapshot s = unit();
  // The metadata has to be created before its fields are set through the arrow, as the parameter
  // from unit() carries none.
  s.parameters[0].metadata = snapshot::ParamMetadata{};
  s.parameters[0].metadata->fields = {field};
  return s;
}

TEST(SnapshotText, NestingCountsFromTheOuterObject) {
  std::optional<std::string> at_127, at_128;
  // The depth is measured on the written text instead of being worked out from `levels`, so the
  // test does not depend on how many brackets one list takes. Trying three innermost shapes at
  // each level gives more depths to choose from, and the loop ends once both wanted depths are
  // found.
  for (int levels = 20; levels < 40 && !(at_127 && at_128); ++levels) {
    for (int innermost = 0; innermost < 3; ++innermost) {
      std::string text = veltrix::json::write(described(levels, innermost));
      const int depth = deepest(text).first;
      if (depth == 127 && !at_127) at_127 = text;
      if (depth == 128 && !at_128) at_128 = text;
    }
  }
  // Without both texts the limit would not be tested on its two sides, and the lines below would
  // read empty optionals.
  ASSERT_TRUE(at_127 && at_128);
  EXPECT_EQ(snapshot_from_text(*at_127).parameters[0].metadata->fields.size(), 1u);
  EXPECT_EQ(failure([&] { (void)snapshot_from_text(*at_128); }),
            "recursion limit exceeded at line 1 column " + std::to_string(deepest(*at_128).second + 1));
}

TEST(SnapshotText, EveryMethodGivesTheReadersSentenceAndTheFirstFailingTextEndsAList) {
  const std::string broken = param_with(R"(,"pid":1)");
  const std::string reason = "duplicate field `pid`" + after(broken, R"(true,"pid")");
  // This text is broken in another way, by a trailing bracket. When it is handed in after
  // `broken`, getting the duplicate-key sentence proves that the earlier text was refused first.
  const std::string other = kUnit + "]";
  auto line = Session::simulated();
  EXPECT_EQ(failure([&] { (void)json::quirks_json(*line, broken); }), reason);
  EXPECT_EQ(failure([&] { (void)json::compare_json(*line, broken, other); }), reason);
  // The good text comes first here, so this shows that the second argument is read with the same
  // rules and gives its place within its own text, not counted on from the first.
  EXPECT_EQ(failure([&] { (void)json::compare_json(*line, kUnit, broken); }), reason);
  EXPECT_EQ(failure([&] { (void)snapshots({kUnit, broken, other}); }), reason);
  EXPECT_TRUE(snapshots({}).empty());
  EXPECT_EQ(snapshots({kUnit, kUnit}).size(), 2u);

  // The Port-Address list of a line finding, read after the snapshot text.
  const std::string findings = R"([{"universes":[0,32767,32768],"uids":[],"finding":{}}])";
  // 32767 is the highest address accepted. The place is after the closing bracket of the list and
  // not after 32768, so the numbers are checked once the list has been read whole.
  EXPECT_EQ(failure([&] { (void)json::read_complaint_json(*line, kUnit, findings, "[]"); }),
            "Port-Address 32768 is above 32767" + after(findings, "[0,32767,32768]"));
  // Both texts are wrong here, and the snapshot's sentence wins because that text is read first.
  EXPECT_EQ(failure([&] { (void)json::read_complaint_json(*line, broken, findings, "[]"); }), reason);
  const auto read = veltrix::json::read<std::vector<findings::line::LineFinding>>(
      R"([{"universes":[0,32767],"uids":[],"finding":{"severity":"ok","id":"x","args":{},"text":"t"}}])");
  ASSERT_TRUE(read) << read.error().message();
  // Both ends of the range come through unchanged.
  EXPECT_EQ((*read)[0].universes, (std::vector<std::uint16_t>{0, 32767}));
}

// ---- model-file exports

// A model record with its ten required keys, `extra` members after them;
// laid out as the capture writes it, inside an export.
std::string model(std::string_view extra = {}) {
  // `extra` has to start with a comma, as it follows the last key directly. The indentation
  // matters to the refusal tests, whose expected lines and columns are counted in this layout.
  return "{\n"
         "    \"manufacturer_id\": \"0x7FF1\",\n"
         "    \"manufacturer\": \"V\",\n"
         "    \"model_id\": \"0x0042\",\n"
         "    \"product_category\": \"Dimmer\",\n"
         "    \"product_category_id\": \"0x0501\",\n"
         "    \"software_version_id\": \"0x00030100\",\n"
         "    \"protocol_version\": \"1.0\",\n"
         "    \"sub_device_count\": 0,\n"
         "    \"personalities\": [],\n"
         "    \"sensors\": []" +
         std::string(extra) + "\n  }";
}
// `file` is put in as it stands and need not be an object, which lets the refusal tests pass null
// or an array. Three lines come before the one it starts on.
std::string exported(std::string_view file) {
  return "{\n"
         "  \"uid\": \"7FF1:00000042\",\n"
         "  \"model\": \"Dimmer\",\n"
         "  \"file\": " +
         std::string(file) +
         ",\n"
         "  \"suggested_path\": \"veltrix/dimmer.json\"\n"
         "}\n";
}
// The model record with one personality, `members` after its footprint.
std::string personality(std::string_view members) {
  return swapped(model(), "\"personalities\": []",
                 "\"personalities\": [{\"number\": 1, \"name\": \"P\", \"footprint\": 4" + std::string(members) + "}]");
}

profile::FixtureProfile model_of(const std::string& export_text) {
  // Two steps: profile_file takes the model record out of the export as text, and read_model_file
  // then reads that text like a model file.
  auto read = profile::read_model_file(json::profile_file(export_text));
  // The message is built only when the check fails, so error() is not asked of a good result. The
  // empty profile returned below makes the caller's comparison fail without reading through a
  // missing value.
  EXPECT_TRUE(read) << read.error().message();
  return read ? *read : profile::FixtureProfile{};
}

TEST(ModelExport, TheModelRecordReadsAsTheModelFileDoes) {
  // The expected value is read directly, with no export around it, so the comparisons below show
  // that going through an export changes nothing.
  const profile::FixtureProfile least = profile::read_model_file(model()).value();
  EXPECT_EQ(least.model, std::nullopt);
  EXPECT_TRUE(least.product_details.empty() && least.supported_parameters.empty() && least.quirks.empty());
  const auto changed = [&](auto change) {
    profile::FixtureProfile p = least;
    change(p);
    return p;
  };
  // The quotes are part of what is replaced, so `id` can be a bare number as well as a quoted
  // string.
  const auto with_brand_id = [&](std::string_view id) {
    return swapped(model(), "\"0x7FF1\"", id);
  };
  // An id in quotes is read as hex with or without "0x" and in either letter case, while a bare
  // number is taken as it is. So 6699 is 0x1A2B (4096 + 2560 + 32 + 11), but "6699" is 0x6699,
  // which is 26265.
  const struct {
    std::string file;
    profile::FixtureProfile want;
  } cases[] = {
      {model(), least},
      {model(",\n    \"model\": null,\n    \"quirks\": [],\n    \"source\": null"), least},
      {model(",\n    \"comment\": {\"any\": [1, {\"thing\": null}]},\n    \"deep\": " + nested_arrays(200000)), least},
      {with_brand_id("\"0x1A2B\""), changed([](auto& p) { p.manufacturer_id = 0x1A2B; })},
      {with_brand_id("\"1a2b\""), changed([](auto& p) { p.manufacturer_id = 0x1A2B; })},
      {with_brand_id("6699"), changed([](auto& p) { p.manufacturer_id = 0x1A2B; })},
      {with_brand_id("\"6699\""), changed([](auto& p) { p.manufacturer_id = 0x6699; })},
      {swapped(model(), "\"0x00030100\"", "\"0xFFFFFFFF\""),
       changed([](auto& p) { p.software_version_id = 0xFFFFFFFF; })},
      {model(",\n    \"quirks\": [{\"kind\": \"strobe-stuck\", \"source\": \"s\"}, "
             "{\"kind\": \"Fails-Check\", \"source\": \"s\"}]"),
       changed([](auto& p) {
         // A kind the reader does not know is kept under its own spelling, capitals included,
         // instead of being refused. A kind that is not text is refused, as the next test shows.
         p.quirks = {profile::Quirk{.kind = profile::QuirkKind::unknown("strobe-stuck"), .source = "s"},
                     profile::Quirk{.kind = profile::QuirkKind::unknown("Fails-Check"), .source = "s"}};
       })},
      {personality(", \"load\": null, \"slots\": null, \"setup\": null"),
       changed([](auto& p) { p.personalities = {profile::PersonalityProfile{.number = 1, .name = "P", .footprint = 4}}; })},
      {personality(", \"load\": {\"slots\": [[12, 255]], \"source\": \"m\"}"), changed([](auto& p) {
         // The pair [12, 255] fills the channel and the value by position. The third value of a
         // load slot may be left out, while a lone [12] is refused.
         profile::PersonalityProfile one{.number = 1, .name = "P", .footprint = 4};
         one.load = profile::LoadPlan{.slots = {{.channel = 12, .value = 255}}, .source = "m"};
         p.personalities = {one};
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 400));
    EXPECT_EQ(model_of(exported(c.file)), c.want);
  }
  // The export itself may be written as an array of its values.
  EXPECT_EQ(model_of("[\"7FF1:00000042\", \"Dimmer\", " + model() + ", \"veltrix/dimmer.json\"]"), least);
  // A sensor total's counter spelt with a hyphen is an other counter.
  const std::string sensor =
      "{\"number\": 0, \"name\": \"n\", \"kind\": \"k\", \"unit\": \"\", \"range\": [0, 1], \"normal\": [0, 1], "
      "\"records_lowest_highest\": false, \"records_value\": false, "
      "\"total\": {\"of\": \"lamp-hours\", \"source\": \"s\"}}";
  // The sensor goes into the empty list of the model record, so this too passes through both
  // reading steps.
  const auto with_total = model_of(exported(swapped(model(), "\"sensors\": []", "\"sensors\": [" + sensor + "]")));
  ASSERT_EQ(with_total.sensors.size(), 1u);
  EXPECT_EQ(with_total.sensors[0].total->of, profile::TotalOf::unknown("lamp-hours"));
}

TEST(ModelExport, ARefusalIsPlacedInTheExportText) {
  const std::string no_match = "data did not match any variant of untagged enum ";
  const struct {
    std::string file;
    std::string reason;
    std::string stop;  // in the export text: just before where reading stopped
  } cases[] = {
      {"{}", "missing field `manufacturer_id`", "\"file\": {}"},
      {"null", "invalid type: null, expected struct FixtureProfile", "\"file\": null"},
      {"[\"0x7FF1\", \"V\", \"0x0042\"]", "invalid length 4, expected struct FixtureProfile with 17 elements",
       "\"0x0042\"]"},
      {model(",\n    \"quirks\": null"), "invalid type: null, expected a sequence", "\"quirks\": null"},
      {model(",\n    \"model\": null,\n    \"model\": null"), "duplicate field `model`",
       "\"model\": null,\n    \"model\""},
      {model(",\n    \"quirks\": [{\"kind\": 2, \"source\": \"s\"}]"), no_match + "QuirkKind", "\"kind\": 2"},
      {model(",\n    \"quirks\": [{\"check\": null}]"), "missing field `kind`", "[{\"check\": null}"},
      {swapped(model(), "\"0x7FF1\"", "65536"), no_match + "Raw", "\"manufacturer_id\": 65536"},
      {swapped(model(), "\"0x7FF1\"", "-1"), no_match + "Raw", "\"manufacturer_id\": -1"},
      {swapped(model(), "\"0x7FF1\"", "\"0x\""), R"("0x" is not a 16-bit hex value)", "\"manufacturer_id\": \"0x\""},
      {swapped(model(), "\"0x00030100\"", "\"0x100000000\""), R"("0x100000000" is not a 32-bit hex value)",
       "\"0x100000000\""},
      {swapped(model(), "\"sub_device_count\": 0", "\"sub_device_count\": \"12\""),
       R"(invalid type: string "12", expected u16)", "\"sub_device_count\": \"12\""},
      {swapped(personality(""), "\"number\": 1", "\"number\": 256"), "invalid value: integer `256`, expected u8",
       "\"number\": 256"},
      {personality(", \"slots\": {\"by_eye_source\": null}"), "missing field `slots`", "{\"by_eye_source\": null}"},
      {personality(", \"load\": {\"slots\": [[12]], \"source\": \"m\"}"),
       "invalid length 1, expected struct LoadSlot with 3 elements", "[[12]"},
      {personality(", \"load\": {\"slots\": [[12, 255, null, 1]], \"source\": \"m\"}"), "trailing characters",
       "[[12, 255, null, 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string text = exported(c.file);
    // The refusals already come from profile_file, before read_model_file is called, which is why
    // the place can refer to the export text.
    EXPECT_EQ(failure([&] { (void)json::profile_file(text); }), c.reason + after(text, c.stop));
  }
  // The export's own keys: a missing one is found at its closing brace.
  const std::string without_path = swapped(exported(model()), ",\n  \"suggested_path\": \"veltrix/dimmer.json\"", "");
  // The export's closing brace stands alone at the start of its line, so the column is 1. The stop
  // begins with the record's own closing brace so that it fits in one place.
  EXPECT_EQ(failure([&] { (void)json::profile_file(without_path); }),
            "missing field `suggested_path`" + after(without_path, "  }\n}"));
}

TEST(ModelExport, NestingCountsFromTheExportsOuterObject) {
  // The export is the first level and the model record the second, so an id
  // may hold 125 arrays (read whole, then refused as no id) but not 126.
  const std::string at_127 = exported(swapped(model(), "\"0x7FF1\"", nested_arrays(125)));
  // The place after the last closing bracket shows that all 125 arrays were read before the id was
  // refused: 1 + 1 + 125 is 127 levels, still within the limit.
  EXPECT_EQ(failure([&] { (void)json::profile_file(at_127); }),
            "data did not match any variant of untagged enum Raw" +
                after(at_127, "\"manufacturer_id\": " + nested_arrays(125)));
  const std::string at_128 = exported(swapped(model(), "\"0x7FF1\"", nested_arrays(126)));
  // One array more makes 128 levels, and reading ends at the 126th opening bracket, before a
  // closing one is seen. That is why the stop holds opening brackets alone.
  EXPECT_EQ(failure([&] { (void)json::profile_file(at_128); }),
            "recursion limit exceeded" + after(at_128, "\"manufacturer_id\": " + std::string(126, '[')));
}

}  // namespace reading_rules_test
}  // namespace veltrix::session
