// Model files: the built-in documents, reading and writing every record, the
// refusals of a broken file, and the "model" schema checked with jsonschema.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltrix/knowledge/profile/builtin_models.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace model_file_test {

namespace json = veltrix::json;
using namespace veltrix::knowledge::profile;

// The tests push model files through read_model_file and the two writers, model_file_text for the
// indented file and json::write for the compact line, and compare the results exactly. Small
// documents come from minimal() and with_personality(), which splice text into one fixed line, and
// rich() supplies a record with nearly everything set. Because that line is fixed, the error tests
// can state exact columns, so a change to its text shifts the expected numbers. The later tests
// cover the meaning of the sensor flags by file form, refusals, and the generated schemas, which
// are checked with Python where its module is installed.
std::string builtin(std::string_view name) {
  for (const BuiltinModel& m : builtin_models())
    if (m.name == name) return std::string(m.text);
  ADD_FAILURE() << "no built-in " << name;
  return {};
}

// A small file in one line; `extra` is spliced in before the closing brace.
std::string minimal(std::string_view extra = {}) {
  // The spliced text has to bring its own leading comma. The line is also exactly what json::write
  // gives for this record, so it serves as expected output too. It is 239 characters long, and
  // spliced text starts at column 239, which is where many of the expected error columns come
  // from.
  return std::string(R"({"manufacturer_id":"0x7FF1","manufacturer":"V","model_id":"0x0042",)"
                     R"("product_category":"Dimmer","product_category_id":"0x0501",)"
                     R"("software_version_id":"0x00030100","protocol_version":"1.0",)"
                     R"("sub_device_count":0,"personalities":[],"sensors":[])") +
         std::string(extra) + "}";
}

// As minimal(), with one personality holding `personality` members after
// its number, name and footprint.
std::string with_personality(std::string_view personality) {
  // The 18 is the length of the empty personalities member that gets replaced. That member has to
  // stay spelled this way in minimal(), since replace() throws when the search finds nothing. The
  // added members need a leading comma here as well.
  std::string text = minimal();
  return text.replace(text.find(R"("personalities":[])"), 18,
                      std::string(R"("personalities":[{"number":1,"name":"P","footprint":4)") +
                          std::string(personality) + "}]");
}

// A profile that fills every record and every optional value.
FixtureProfile rich() {
  FixtureProfile p;
  p.manufacturer_id = 0x7FF1;
  p.manufacturer = "Veltrix";
  p.model_id = 0x42;
  // Quotes and a line break in the name make both writers escape.
  p.model = "Sim \"Dimmer\"\n4ch";
  p.product_category = "Dimmer (AC incandescent)";
  p.product_category_id = 0x0501;
  p.product_details = {"Lamp", "0x8001"};
  p.software_version_id = 0x00030100;
  p.software_version = "3.1.0";
  p.protocol_version = "1.0";
  p.sub_device_count = 2;
  PersonalityProfile one{.number = 1, .name = "12 channel", .footprint = 12};
  one.personality_id = "0001.0002";
  // One channel has a note and one has none, so both the written and the left-out case of an
  // optional text occur.
  one.load = LoadPlan{
      .slots = {{.channel = 9, .value = 0, .note = "Colour macro"}, {.channel = 10, .value = 255}},
      .source = "Manual p. 12"};
  // The first channel has a start value of 0, which must not be taken for a missing one. The
  // second has ranges, a condition on channel 1 and by_eye turned off, the members that disappear
  // from the output at their defaults.
  one.slots = SlotLayout{.slots = {{.channel = 1, .name = "Master Dimmer", .start = 0},
                                   {.channel = 2,
                                    .name = "Macro",
                                    .ranges = {{0, 31, "LED Off"}, {32, 255, "Color64 (UV only)"}},
                                    .with = {{1, 255}},
                                    .by_eye = false}},
                         .source = "Manual p. 14",
                         .starts_source = "Bench",
                         .with_source = "Bench",
                         .by_eye_source = "Bench"};
  one.setup = SetupNote{.note = "Menu → Personality → Extended", .source = "Manual rev B p. 3"};
  p.personalities = {one, PersonalityProfile{.number = 2, .name = "4 channel", .footprint = 4}};
  // The negative fraction and the million check how floating-point limits are written. The second
  // sensor's total is an unknown kind spelled "lamp strikes", with a space, close to the known
  // "lamp_strikes" but not equal to it. The third sensor has no total.
  p.sensors = {
      SensorProfile{.number = 0,
                    .name = "Device Lifetime Hours",
                    .kind = "time",
                    .unit = "h",
                    .range = {0, 65535},
                    .normal = {-1.5, 1e6},
                    .records_lowest_highest = true,
                    .total = SensorTotal{.of = KnownTotalOf::DeviceHours, .source = "two units"}},
      SensorProfile{.number = 1,
                    .name = "Strikes",
                    .kind = "counter",
                    .total = SensorTotal{.of = TotalOf::unknown("lamp strikes"), .source = "x"}},
      SensorProfile{.number = 2, .name = "Temp", .kind = "temperature", .unit = "°C"}};
  p.supported_parameters = {0x0060, 0x8001};
  p.source = "Captured";
  // The capitalised "Identify-Inverted" is an unknown kind that differs from a known one in case
  // alone, so a reader that ignored case would break the round trip.
  p.quirks = {Quirk{.kind = KnownQuirkKind::FailsCheck, .check = "mute-mutes", .source = "s"},
              Quirk{.kind = QuirkKind::unknown("Identify-Inverted"), .source = "s"},
              Quirk{.kind = QuirkKind::unknown(""), .source = "s"}};
  return p;
}

// Two built-in files cover the two situations: one already has the writer's layout and can be
// compared character by character, the other is laid out differently and can be compared by
// content.
TEST(ModelFile, BuiltInDocumentsReadAndRewrite) {
  const std::string par_text = builtin("veltrix/sim-template-par.json");
  const auto par = read_model_file(par_text);
  ASSERT_TRUE(par) << par.error().message();
  EXPECT_EQ(par->manufacturer_id, 0x7FE1);
  EXPECT_TRUE(par->quirks.empty());
  // Already in the written layout: rewritten, it loses only its empty quirks.
  std::string without_quirks = par_text;
  // The leading comma belongs to the removed piece; without it the text before would end in a
  // dangling comma.
  const std::string quirks_line = ",\n  \"quirks\": []";
  // Erasing at a position that wasn't found would throw, so this stops the test with a readable
  // failure instead.
  ASSERT_NE(without_quirks.find(quirks_line), std::string::npos);
  without_quirks.erase(without_quirks.find(quirks_line), quirks_line.size());
  EXPECT_EQ(model_file_text(*par), without_quirks);

  const std::string dimmer_text = builtin("veltrix/sim-dimmer-4ch.json");
  const auto dimmer = read_model_file(dimmer_text);
  ASSERT_TRUE(dimmer) << dimmer.error().message();
  EXPECT_EQ(dimmer->manufacturer_id, 0x7FF1);
  EXPECT_EQ(dimmer->model_id, 0x0042);
  EXPECT_EQ(dimmer->software_version_id, 0x00030100u);
  ASSERT_EQ(dimmer->personalities.size(), 1u);
  // A reference into the profile read above, not a copy. The access through value() throws if the
  // layout is missing.
  const SlotLayout& layout = dimmer->personalities[0].slots.value();
  // The size is settled first because the checks below index up to slot 3.
  ASSERT_EQ(layout.slots.size(), 4u);
  EXPECT_EQ(layout.slots[0], (ProfileSlot{.channel = 1, .name = "Dimmer 1", .start = 0}));
  // A switched channel: the two ranges include both ends and together cover 0 to 255. There is no
  // start value, and the missing member stays empty instead of becoming 0.
  EXPECT_EQ(layout.slots[3],
            (ProfileSlot{
                .channel = 4, .name = "Relay 4", .ranges = {{0, 127, "Off"}, {128, 255, "On"}}}));
  // The file gives a source for its start values but none for conditions, and the missing one has
  // to stay empty.
  EXPECT_TRUE(layout.starts_source);
  EXPECT_FALSE(layout.with_source);
  // A label is the kind by itself, except that "fails-check" is followed by the name of the check.
  std::vector<std::string> labels;
  for (const Quirk& q : dimmer->quirks) labels.push_back(q.label());
  EXPECT_EQ(labels,
            (std::vector<std::string>{"identify-inverted", "fails-check format-error-on-bad-pdl",
                                      "label-ignored"}));
  EXPECT_TRUE(has_kind(dimmer->quirks, KnownQuirkKind::LabelIgnored));
  EXPECT_FALSE(has_kind(dimmer->quirks, KnownQuirkKind::FootprintStuck));

  // Laid out afresh, with the same members, and stable from then on.
  const std::string rewritten = model_file_text(*dimmer);
  // Compared as parsed JSON, since the indentation differs between the two texts; the order of
  // keys plays no part in this comparison.
  EXPECT_EQ(nlohmann::json::parse(rewritten), nlohmann::json::parse(dimmer_text));
  EXPECT_EQ(read_model_file(rewritten).value(), *dimmer);
  // Writing what was read back gives the same text again, so repeated saves cause no changes in a
  // stored file.
  EXPECT_EQ(model_file_text(read_model_file(rewritten).value()), rewritten);
  // Fixes the layout itself: two spaces a level, each member on its own line, and arrays of
  // records opened up instead of kept on one line.
  EXPECT_NE(rewritten.find("          {\n            \"channel\": 4,\n"
                           "            \"name\": \"Relay 4\",\n"
                           "            \"ranges\": [\n              {\n"
                           "                \"from\": 0,\n                \"to\": 127,\n"
                           "                \"meaning\": \"Off\"\n              },"),
            std::string::npos)
      << rewritten;
}

// The same record goes out and back as an indented file, as one compact line and as a JSON value.
// Equality of the whole record catches a member that a writer or the reader forgets.
TEST(ModelFile, EveryRecordRoundTripsInBothForms) {
  const FixtureProfile p = rich();
  const std::string doc = model_file_text(p);
  // The file form ends in a newline.
  ASSERT_EQ(doc.back(), '\n');
  EXPECT_EQ(read_model_file(doc).value(), p);
  const std::string compact = json::write(p);
  // The model name does contain a line break, but JSON writes it as a backslash and an n, so the
  // compact form still has no real newline.
  EXPECT_EQ(compact.find('\n'), std::string::npos);
  EXPECT_EQ(compact.find("\": "), std::string::npos);
  EXPECT_EQ(read_model_file(compact).value(), p);
  EXPECT_EQ(json::from_value<FixtureProfile>(json::to_value(p)).value(), p);

  const nlohmann::json v = nlohmann::json::parse(compact);
  // Ids become hex strings of fixed width, eight digits for the 32-bit one and four for the 16-bit
  // ones on the next line.
  EXPECT_EQ(v["software_version_id"], "0x00030100");
  EXPECT_EQ(v["supported_parameters"], nlohmann::json::parse(R"(["0x0060","0x8001"])"));
  // Searched for in the text because parsed numbers would hide the difference: 0 and 0.0 compare
  // equal. Whole limits must keep their ".0", and 1e6 is written out as 1000000.0.
  EXPECT_NE(compact.find(R"("range":[0.0,65535.0],"normal":[-1.5,1000000.0])"), std::string::npos);
  // A kind of total that isn't known is written as its own text, so nothing is lost for a reader
  // that does know it.
  EXPECT_EQ(v["sensors"][1]["total"]["of"], "lamp strikes");
  // An absent total leaves no key at all, not even a null.
  EXPECT_FALSE(v["sensors"][2].contains("total"));
  // The spelling is kept as it was read, and has_kind() below doesn't count it as the known
  // lower-case kind.
  EXPECT_EQ(v["quirks"][1]["kind"], "Identify-Inverted");
  EXPECT_EQ(v["quirks"][2]["kind"], "");
  EXPECT_FALSE(has_kind(p.quirks, KnownQuirkKind::IdentifyInverted));
  EXPECT_EQ(p.quirks[0].label(), "fails-check mute-mutes");
  // Left out when empty or default; the rest in declared order.
  EXPECT_NE(
      compact.find(
          R"x({"channel":2,"name":"Macro","ranges":[{"from":0,"to":31,"meaning":"LED Off"},)x"
          R"x({"from":32,"to":255,"meaning":"Color64 (UV only)"}],"with":[{"channel":1,"value":255}],)x"
          R"x("by_eye":false})x"),
      std::string::npos);
  // A start of 0 is written because it is present; presence decides, not the value. The empty
  // ranges, the empty condition list and the default by_eye are left out.
  EXPECT_NE(compact.find(R"({"channel":1,"name":"Master Dimmer","start":0})"), std::string::npos);
  // The channel without a note has no note key.
  EXPECT_NE(compact.find(R"({"channel":10,"value":255})"), std::string::npos);
  // Keys in declared order, whatever order they were read in.
  EXPECT_LT(compact.find("\"load\""), compact.find("\"slots\""));
  EXPECT_LT(compact.find("\"slots\""), compact.find("\"setup\""));
  // Searching from both ends finds the same place, so the key occurs once.
  EXPECT_EQ(compact.rfind("\"quirks\""), compact.find("\"quirks\""));
}

// Reading is more tolerant than writing. Keys in another order, nulls for optional texts, empty
// lists and unknown keys are accepted at several levels, and writing the result gives one plain
// form. Each row pairs such an input with that form.
TEST(ModelFile, DefaultsSpelledOutNullsAndUnknownKeysReadAsLeftOut) {
  // Several rows concern the ids. They may be plain numbers: 196864 is 0x00030100, 1281 is 0x0501,
  // 66 is 0x0042 and 32753 is 0x7FF1. As text the prefix may be missing or in capitals, extra
  // leading zeros are fine, and a plus sign is taken before or after the prefix, so "+1F" and
  // "0x+1F" both end up as 0x0000001F.
  struct Case {
    std::string text;
    std::string written;  // the compact form read back
  };
  // Built by reading and writing, then compared with minimal() on the next line. This establishes
  // that minimal() is in the writer's own form, which lets the rows below use it and
  // with_personality() as expected output.
  const std::string base = json::write(read_model_file(minimal()).value());
  EXPECT_EQ(base, minimal());
  const auto personality = [](std::string_view members) { return with_personality(members); };
  // A channel with nothing but its required members, the expected result when defaults are spelled
  // out.
  const std::string plain_slot =
      R"(,"slots":{"slots":[{"channel":4,"name":"Relay 4"}],"source":"m"})";
  // Some rows fix what reading does not judge: a range from 200 down to 100 and the channels 0 and
  // 65535 are kept as they stand. Others use alternative shapes, a record as an array in member
  // order, or a kind as an object with one null member, and these are written back as ordinary
  // objects and text. The sensor row says form 2, so its flags keep their places. Its offset is
  // taken from plain minimal(), which holds because the format key is spliced in behind the
  // sensors.
  for (
      const Case& c : std::vector<Case>{
          {minimal(
               R"(,"model":null,"source":null,"product_details":[],"supported_parameters":[],"quirks":[])"),
           base},
          {minimal(R"(,"comment":{"any":[1,{"thing":null}]})"), base},
          {R"({"sensors":[],"personalities":[],"sub_device_count":0,"protocol_version":"1.0",)"
           R"("software_version_id":196864,"product_category_id":1281,"product_category":"Dimmer",)"
           R"("model_id":66,"manufacturer":"V","manufacturer_id":32753})",
           base},
          {minimal().replace(minimal().find("\"0x00030100\""), 12, "\"0X00030100\""), base},
          {minimal().replace(minimal().find("\"0x00030100\""), 12, "\"30100\""), base},
          {minimal().replace(minimal().find("\"0x00030100\""), 12, "\"0x000000030100\""), base},
          {minimal().replace(minimal().find("\"0x00030100\""), 12, "\"+1F\""),
           minimal().replace(minimal().find("\"0x00030100\""), 12, "\"0x0000001F\"")},
          {minimal().replace(minimal().find("\"0x00030100\""), 12, "\"0x+1F\""),
           minimal().replace(minimal().find("\"0x00030100\""), 12, "\"0x0000001F\"")},
          // A channel with defaults spelled out, null under start and the
          // provenance texts, keys of its own at every level.
          {personality(
               R"(,"personality_id":null,"load":null,"setup":null,)"
               R"("slots":{"slots":[{"channel":4,"name":"Relay 4","ranges":[],"start":null,)"
               R"("with":[],"by_eye":true,"comment":1}],"source":"m","starts_source":null,)"
               R"("with_source":null,"by_eye_source":null,"comment":[]})"),
           personality(plain_slot)},
          {personality(
               R"(,"slots":{"slots":[{"channel":0,"name":"a","start":0,"by_eye":false,)"
               R"("ranges":[{"from":200,"to":100,"meaning":"x","comment":null}]}],"source":"m"})"),
           personality(
               R"(,"slots":{"slots":[{"channel":0,"name":"a","ranges":[{"from":200,"to":100,)"
               R"("meaning":"x"}],"start":0,"by_eye":false}],"source":"m"})")},
          {personality(R"(,"slots":{"slots":[],"source":"m"})"),
           personality(R"(,"slots":{"slots":[],"source":"m"})")},
          {personality(
               R"(,"slots":{"slots":[{"channel":65535,"name":"a","with":[{"channel":2,"value":9,"c":0}]}],"source":"m"})"),
           personality(
               R"(,"slots":{"slots":[{"channel":65535,"name":"a","with":[{"channel":2,"value":9}]}],"source":"m"})")},
          {personality(R"(,"load":{"slots":[{"channel":9,"value":0,"note":null}],"source":"m"})"),
           personality(R"(,"load":{"slots":[{"channel":9,"value":0}],"source":"m"})")},
          {minimal(
               R"(,"quirks":[{"kind":"label-ignored","check":null,"source":"s","comment":0},)"
               R"({"kind":{"fails-check":null},"check":"x","source":"s"},["footprint-stuck",null,"s"]])"),
           minimal(
               R"(,"quirks":[{"kind":"label-ignored","source":"s"},)"
               R"({"kind":"fails-check","check":"x","source":"s"},{"kind":"footprint-stuck","source":"s"}])")},
          {minimal(R"(,"format":2)")
               .replace(minimal().find(R"("sensors":[])"), 12,
                        R"("sensors":[{"number":0,"name":"n","kind":"k","unit":"","range":[0,100],)"
                        R"("normal":[1,2.5],"records_lowest_highest":false,"records_value":true,)"
                        R"("total":null,"comment":"x"},[1,"m","k","u",[0,1],[0,1],true,false,)"
                        R"({"of":{"lamp_hours":null},"source":"s"}]])"),
           minimal(R"(,"format":2)")
               .replace(
                   minimal().find(R"("sensors":[])"), 12,
                   R"("sensors":[{"number":0,"name":"n","kind":"k","unit":"","range":[0.0,100.0],)"
                   R"("normal":[1.0,2.5],"records_lowest_highest":false,"records_value":true},)"
                   R"({"number":1,"name":"m","kind":"k","unit":"u","range":[0.0,1.0],"normal":[0.0,1.0],)"
                   R"("records_lowest_highest":true,"records_value":false,)"
                   R"("total":{"of":"lamp_hours","source":"s"}}])")},
      }) {
    SCOPED_TRACE(c.text);
    const auto got = read_model_file(c.text);
    // The result is dereferenced below; on a refusal the reader's message is shown instead.
    ASSERT_TRUE(got) << got.error().message();
    // The compact text is compared, not the record, so a default that is written needlessly also
    // fails.
    EXPECT_EQ(json::write(*got), c.written);
  }
}

// Files written before the support byte was read as E1.20 has it (no
// `format` key) set records_lowest_highest from bit 0 and records_value from
// bit 1: each is read in the meaning it was written with, as text, as a
// parsed value and inside an export, and written back in the current form.
TEST(ModelFile, AnEarlierBuildsSensorFlagsAreReadInTheirOwnMeaning) {
  // The format key stands behind the sensors in this text, so the flags can't be given their final
  // meaning until the whole record has been read. The three sensors carry the flags true/false,
  // false/true and true/true.
  const auto with_sensors = [](std::string_view format) {
    std::string text = minimal(format);
    return text.replace(
        text.find(R"("sensors":[])"), 12,
        R"("sensors":[)"
        R"({"number":0,"name":"a","kind":"k","unit":"","range":[0,1],"normal":[0,1],)"
        R"("records_lowest_highest":true,"records_value":false},)"
        R"({"number":1,"name":"b","kind":"k","unit":"","range":[0,1],"normal":[0,1],)"
        R"("records_lowest_highest":false,"records_value":true},)"
        R"({"number":2,"name":"c","kind":"k","unit":"","range":[0,1],"normal":[0,1],)"
        R"("records_lowest_highest":true,"records_value":true}])");
  };
  struct Case {
    const char* what;
    std::string text;
    // records_lowest_highest and records_value of the three sensors as read
    std::vector<std::pair<bool, bool>> flags;
  };
  // Each pair is lowest/highest first and value second, the order in which the loop below collects
  // them.
  const std::vector<std::pair<bool, bool>> as_written = {
      {true, false}, {false, true}, {true, true}};
  // The first two sensors trade places, while the one with both flags set looks the same either
  // way and so can't reveal a mistake.
  const std::vector<std::pair<bool, bool>> swapped = {{false, true}, {true, false}, {true, true}};
  // A missing form is treated like form 1: both get their flags exchanged, and form 2 leaves them
  // alone.
  for (const Case& c : std::vector<Case>{
           {"an earlier build's file", with_sensors(""), swapped},
           {"form 1 said", with_sensors(R"(,"format":1)"), swapped},
           {"this build's file", with_sensors(R"(,"format":2)"), as_written},
       }) {
    SCOPED_TRACE(c.what);
    const auto text = read_model_file(c.text);
    ASSERT_TRUE(text) << text.error().message();
    // The second way in, from a value that is already parsed; it has to apply the same exchange as
    // reading text.
    const auto value = json::from_value<FixtureProfile>(nlohmann::json::parse(c.text));
    ASSERT_TRUE(value) << value.error().message();
    EXPECT_EQ(*value, *text);
    std::vector<std::pair<bool, bool>> got;
    for (const SensorProfile& sensor : text->sensors)
      got.emplace_back(sensor.records_lowest_highest, sensor.records_value);
    EXPECT_EQ(got, c.flags);
    // The number moves to the current form together with the flags. Exchanged flags under the old
    // number would be exchanged a second time by whoever trusts that number.
    EXPECT_EQ(text->format, kModelFileFormat);
    // Written back in a form that says so, and read back as it was.
    const std::string rewritten = model_file_text(*text);
    // The written text carries the form, so the next read leaves the flags alone; the line below
    // confirms it with the whole record.
    EXPECT_EQ(nlohmann::json::parse(rewritten)["format"], text->format);
    EXPECT_EQ(read_model_file(rewritten).value(), *text);
  }
  // A capture of this build with sensors says its form; one without has
  // nothing to say it of.
  FixtureProfile captured;
  // With no sensors there are no flags to interpret, and the key is omitted.
  EXPECT_FALSE(nlohmann::json::parse(json::write(captured)).contains("format"));
  // One flag set and one clear: if the form were lost on the way, the two would come back
  // exchanged and the equality below would fail.
  captured.sensors.push_back(SensorProfile{.records_value = true});
  EXPECT_EQ(nlohmann::json::parse(json::write(captured))["format"], 2);
  EXPECT_EQ(read_model_file(json::write(captured)).value(), captured);
  // Whatever form a record says, it is written in a form this build writes.
  for (const std::uint8_t form : {0, 1, 3, 255}) {
    // The cast prints a number; a std::uint8_t would be streamed as a character.
    SCOPED_TRACE(int(form));
    FixtureProfile claims = captured;
    // Set by hand, since reading would refuse 0, 3 and 255. The writer must put out its own form
    // and not the record's claim.
    claims.format = form;
    EXPECT_EQ(nlohmann::json::parse(json::write(claims))["format"], 2);
    // Without sensors the key disappears again, whatever form the record claims.
    claims.sensors.clear();
    EXPECT_FALSE(nlohmann::json::parse(json::write(claims)).contains("format"));
  }
}

// A form this build does not know (0, or a later build's) is refused, as
// text and as a parsed value, with its form named: what its flags mean is
// not known, and written back it would still claim that form.
TEST(ModelFile, AFormThisBuildDoesNotKnowIsRefused) {
  for (const int form : {0, 3, 255}) {
    SCOPED_TRACE(form);
    const std::string text = minimal(R"(,"format":)" + std::to_string(form));
    // The sentence names the refused form and the range that is read, so the user learns which
    // side is out of date.
    const std::string sentence = "model file form " + std::to_string(form) +
                                 " is not one this build knows: it reads forms 1 to 2";
    const auto read = read_model_file(text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().sentence(), sentence);
    // The reader of text adds a position to the sentence. It is the last column, the closing
    // brace, because the form is judged once the object is complete.
    EXPECT_EQ(read.error().message(), sentence + " at line 1 column " + std::to_string(text.size()));
    const auto value = json::from_value<FixtureProfile>(nlohmann::json::parse(text));
    ASSERT_FALSE(value);
    // A parsed value has no lines or columns, so the message is the bare sentence.
    EXPECT_EQ(value.error().message(), sentence);
  }
  // Past a byte, the form is not a form at all.
  EXPECT_EQ(read_model_file(minimal(R"(,"format":256)")).error().sentence(),
            "invalid value: integer `256`, expected u8");
}

// One wrong member refuses the document as a whole; no partly filled profile comes back. Each
// message is compared in full with its position, so both the wording and the point at which the
// reader stops are fixed.
TEST(ModelFile, ABrokenFileFailsWholeWithOnePositionedMessage) {
  // The answer for a software version that is neither text nor a number fitting 32 bits. Text that
  // is no hex number gets its own message, which quotes it.
  const std::string raw = "data did not match any variant of untagged enum Raw";
  const std::string version = "\"0x00030100\"";
  // Replaces the value together with its quotes, so a case can supply a number or a null; a case
  // that wants text brings its own quotes. The value starts at column 149, which is why "-1" is
  // reported at column 150 and "1.5" at 151.
  const auto with_version = [&](std::string_view v) {
    return minimal().replace(minimal().find(version), version.size(), v);
  };
  // The 12 is the length of the empty sensors member. The argument is one complete array element,
  // an object or an array.
  const auto sensor = [](std::string_view s) {
    return minimal().replace(minimal().find(R"("sensors":[])"), 12,
                             std::string(R"("sensors":[)") + std::string(s) + "]");
  };
  // The argument is raw JSON, so a kind can also be a number, a null, an array or an object.
  const auto quirk = [](std::string_view kind) {
    return minimal(std::string(R"(,"quirks":[{"kind":)") + std::string(kind) +
                   R"(,"source":"s"}])");
  };
  // The members without their braces, so that a case can cut the last one off, change one in place
  // or add another before closing the object.
  const std::string good_sensor =
      R"("number":0,"name":"n","kind":"k","unit":"","range":[0,1],"normal":[0,1],)"
      R"("records_lowest_highest":false,"records_value":false)";
  // The column tells where a fault is noticed. A missing member shows at the end of its object:
  // dropping the sensors, 13 characters with the comma, moves that from 239 to 226. A repeated key
  // is reported directly after the key, before its value: the second sub_device_count adds 19
  // characters to the 238 before it and gives 257.
  struct Case {
    std::string text;
    std::string message;
  };
  // Number limits are tried one step past the end: 256 for a byte, 65536 for 16 bits, 4294967296
  // for 32 bits. A null is fine for optional texts but refused for lists and for by_eye, which may
  // just be left out. Records in array form must have their full length, so a sensor with 8
  // elements fails where 9 are needed. Control characters inside a quoted bad value are shown
  // escaped.
  for (const Case& c : std::vector<Case>{
           {"", "EOF while parsing a value at line 1 column 0"},
           {"  \n ", "EOF while parsing a value at line 2 column 1"},
           {minimal() + "\n" + minimal(), "trailing characters at line 2 column 1"},
           {"true",
            "invalid type: boolean `true`, expected struct FixtureProfile at line 1 column 4"},
           {"[]",
            "invalid length 0, expected struct FixtureProfile with 17 elements at line 1 column 2"},
           {"{}", "missing field `manufacturer_id` at line 1 column 2"},
           {minimal().replace(minimal().find(R"(,"sensors":[])"), 13, ""),
            "missing field `sensors` at line 1 column 226"},
           {minimal().replace(minimal().find(R"("personalities":[],)"), 19, ""),
            "missing field `personalities` at line 1 column 220"},
           {minimal(R"(,"product_details":null)"),
            "invalid type: null, expected a sequence at line 1 column 261"},
           {minimal(R"(,"quirks":null)"),
            "invalid type: null, expected a sequence at line 1 column 252"},
           {minimal(R"(,"sub_device_count":1)"),
            "duplicate field `sub_device_count` at line 1 column 257"},
           {minimal().replace(minimal().find(R"("sub_device_count":0)"), 20,
                              R"("sub_device_count":65536)"),
            "invalid value: integer `65536`, expected u16 at line 1 column 210"},
           // The 32-bit id.
           {with_version(R"("0x")"), R"("0x" is not a 32-bit hex value at line 1 column 152)"},
           {with_version(R"("-1F")"), R"("-1F" is not a 32-bit hex value at line 1 column 153)"},
           {with_version(R"("+")"), R"("+" is not a 32-bit hex value at line 1 column 151)"},
           {with_version(R"("0x100000000")"),
            R"("0x100000000" is not a 32-bit hex value at line 1 column 161)"},
           {with_version(R"("0xG1")"), R"("0xG1" is not a 32-bit hex value at line 1 column 154)"},
           {with_version(R"("\u0000\t\u007f")"),
            R"("\0\t\u{7f}" is not a 32-bit hex value at line 1 column 164)"},
           {with_version("-1"), raw + " at line 1 column 150"},
           {with_version("4294967296"), raw + " at line 1 column 158"},
           {with_version("1.5"), raw + " at line 1 column 151"},
           {with_version("true"), raw + " at line 1 column 152"},
           {with_version("null"), raw + " at line 1 column 152"},
           {minimal().replace(minimal().find("\"0x7FF1\""), 8, "\"7FF1h\""),
            R"("7FF1h" is not a 16-bit hex value at line 1 column 26)"},
           // Personalities and their layouts.
           {with_personality("").replace(with_personality("").find(R"("number":1)"), 10,
                                         R"("number":256)"),
            "invalid value: integer `256`, expected u8 at line 1 column 237"},
           {with_personality(R"(,"name":"Q")"), "duplicate field `name` at line 1 column 267"},
           {with_personality(R"(,"slots":{})"), "missing field `slots` at line 1 column 271"},
           {with_personality(R"(,"slots":{"slots":[]})"),
            "missing field `source` at line 1 column 281"},
           {with_personality(R"(,"slots":[{"channel":1,"name":"a"}])"),
            "invalid type: map, expected a sequence at line 1 column 270"},
           {with_personality(R"(,"slots":{"slots":[{"name":"a"}],"source":"m"})"),
            "missing field `channel` at line 1 column 291"},
           {with_personality(
                R"(,"slots":{"slots":[{"channel":1,"name":"a","name":"b"}],"source":"m"})"),
            "duplicate field `name` at line 1 column 309"},
           {with_personality(R"(,"slots":{"slots":[{"channel":65536,"name":"a"}],"source":"m"})"),
            "invalid value: integer `65536`, expected u16 at line 1 column 295"},
           {with_personality(
                R"(,"slots":{"slots":[{"channel":1,"name":"a","start":256}],"source":"m"})"),
            "invalid value: integer `256`, expected u8 at line 1 column 314"},
           {with_personality(
                R"(,"slots":{"slots":[{"channel":1,"name":"a","start":-1}],"source":"m"})"),
            "invalid value: integer `-1`, expected u8 at line 1 column 313"},
           {with_personality(
                R"(,"slots":{"slots":[{"channel":1,"name":"a","start":1.5}],"source":"m"})"),
            "invalid type: floating point `1.5`, expected u8 at line 1 column 314"},
           {with_personality(
                R"(,"slots":{"slots":[{"channel":1,"name":"a","ranges":null}],"source":"m"})"),
            "invalid type: null, expected a sequence at line 1 column 316"},
           {with_personality(
                R"(,"slots":{"slots":[{"channel":1,"name":"a","with":null}],"source":"m"})"),
            "invalid type: null, expected a sequence at line 1 column 314"},
           {with_personality(
                R"(,"slots":{"slots":[{"channel":1,"name":"a","by_eye":null}],"source":"m"})"),
            "invalid type: null, expected a boolean at line 1 column 316"},
           {with_personality(R"(,"load":{"slots":[{"channel":1}],"source":"m"})"),
            "missing field `value` at line 1 column 291"},
           {with_personality(R"(,"setup":{"note":"n"})"),
            "missing field `source` at line 1 column 281"},
           // Sensors.
           {sensor("{" + good_sensor.substr(0, good_sensor.find(R"(,"records_value")")) + "}"),
            "missing field `records_value` at line 1 column 341"},
           {sensor(R"({"number":0,"kind":"k"})"), "missing field `name` at line 1 column 260"},
           {sensor("{" + std::string(good_sensor).replace(0, 10, R"("number":256)") + "}"),
            "invalid value: integer `256`, expected u8 at line 1 column 250"},
           {sensor("{" + std::string(good_sensor).replace(good_sensor.find("[0,1]"), 5, "[0,1,2]") +
                   "}"),
            "trailing characters at line 1 column 295"},
           {sensor(R"([0,"n","k","",[0,1],[0,1],false,false])"),
            "invalid length 8, expected struct SensorProfile with 9 elements at line 1 column 275"},
           {sensor("{" + good_sensor + R"(,"total":{"of":3,"source":"s"}})"),
            "data did not match any variant of untagged enum TotalOf at line 1 column 378"},
           {sensor("{" + good_sensor + R"(,"total":{"source":"s"}})"),
            "missing field `of` at line 1 column 385"},
           // Quirks.
           {quirk("3"),
            "data did not match any variant of untagged enum QuirkKind at line 1 column 258"},
           {quirk("true"),
            "data did not match any variant of untagged enum QuirkKind at line 1 column 261"},
           {quirk("null"),
            "data did not match any variant of untagged enum QuirkKind at line 1 column 261"},
           {quirk(R"(["label-ignored"])"),
            "data did not match any variant of untagged enum QuirkKind at line 1 column 274"},
           {quirk(R"({"Label-Ignored":null})"),
            "data did not match any variant of untagged enum QuirkKind at line 1 column 279"},
           {minimal(R"(,"quirks":[{"kind":"fails-check"}])"),
            "missing field `source` at line 1 column 271"},
           {minimal(R"(,"quirks":[["fails-check","x"]])"),
            "invalid length 2, expected struct Quirk with 3 elements at line 1 column 268"},
       }) {
    SCOPED_TRACE(c.text);
    const auto got = read_model_file(c.text);
    // The error is read on the next line, which needs a failed result; a document that is wrongly
    // accepted stops here.
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message(), c.message);
  }
}

// The first half looks at single points of the generated schema, the second runs real instances
// through a validator. Two schemas are involved: the read form says what a reader accepts, the
// written form what the writer produces.
TEST(ModelFile, SchemaDescribesWhatIsWrittenAndRead) {
  const nlohmann::json read_form = json::schema_document<FixtureProfile>(json::SchemaForm::Read);
  // A reference into read_form, which has to outlive it.
  const nlohmann::json& defs = read_form["$defs"];
  // These are the members whose absence makes the reader fail. The two lists belong here even
  // though they may be empty. Compared as arrays, so the order counts as well.
  EXPECT_EQ(
      read_form["required"],
      nlohmann::json::parse(R"(["manufacturer_id","manufacturer","model_id","product_category",
              "product_category_id","software_version_id","protocol_version","sub_device_count",
              "personalities","sensors"])"));
  // One to eight digits with an optional prefix. That is narrower than the reader, which also
  // takes a plus sign and longer runs of leading zeros.
  EXPECT_EQ(defs["HexU32"]["pattern"], "^(0[xX])?[0-9A-Fa-f]{1,8}$");
  // An optional text may be null as well as missing, in line with the reader.
  EXPECT_EQ(read_form["properties"]["model"]["type"],
            nlohmann::json::parse(R"(["string","null"])"));
  EXPECT_EQ(read_form["properties"]["software_version_id"]["$ref"], "#/$defs/HexU32");
  // An optional record is described as a choice, with null as the second alternative.
  EXPECT_EQ(defs["PersonalityProfile"]["properties"]["slots"]["anyOf"][1],
            nlohmann::json::parse(R"({"type":"null"})"));
  EXPECT_EQ(defs["ProfileSlot"]["required"], nlohmann::json::parse(R"(["channel","name"])"));
  // No default is stated for by_eye, although the reader takes a missing one as true.
  EXPECT_FALSE(defs["ProfileSlot"]["properties"]["by_eye"].contains("default"));
  EXPECT_EQ(defs["ProfileSlot"]["properties"]["start"]["type"],
            nlohmann::json::parse(R"(["integer","null"])"));
  // A pair of limits is described position by position, each a double.
  EXPECT_EQ(defs["SensorProfile"]["properties"]["range"]["prefixItems"][0]["format"], "double");
  // The index on the next line depends on the order of the alternatives, so adding a known kind
  // calls for a look at both lines.
  EXPECT_EQ(defs["QuirkKind"]["anyOf"].size(), 5u);
  EXPECT_EQ(defs["QuirkKind"]["anyOf"][3]["const"], "label-ignored");
  // The known kinds of total in their written spelling. They are one alternative among others: the
  // record from rich() has the total "lamp strikes" and has to validate below.
  EXPECT_EQ(
      defs["TotalOf"]["anyOf"][0]["enum"],
      nlohmann::json::parse(R"(["device_hours","lamp_hours","lamp_strikes","power_cycles"])"));
  EXPECT_NE(
      defs["Quirk"]["description"].get<std::string>().find("see [`veltrix_diagnostics::quirks`]."),
      std::string::npos);

  // Skipping ends the test here, so the checks above run even where the Python module is missing.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3 jsonschema is not installed";
  const std::string read_schema = json::schema_text(read_form);
  const std::string written_schema =
      json::schema_text(json::schema_document<FixtureProfile>(json::SchemaForm::Written));
  // Cases are collected first and handed over in one call at the end.
  std::vector<veltrix::testing::SchemaCase> cases;
  // Adds the instance once for each form, with the form in the name so that a failure shows which
  // schema disagreed. It suits instances on which both forms should give the same verdict.
  const auto both = [&](std::string name, std::string instance, bool valid) {
    cases.push_back({name + " (read form)", read_schema, instance, valid});
    cases.push_back({name + " (written form)", written_schema, instance, valid});
  };
  // The built-in text as it stands is held to the read form alone; after a rewrite it has to
  // satisfy both.
  for (const BuiltinModel& m : builtin_models()) {
    cases.push_back({std::string(m.name), read_schema, std::string(m.text), true});
    both(std::string(m.name) + " rewritten", model_file_text(read_model_file(m.text).value()),
         true);
  }
  // This record includes an unknown quirk kind and an unknown total, so both schemas have to leave
  // room for names they don't list.
  both("every record", model_file_text(rich()), true);
  both("compact", json::write(rich()), true);
  // Ids without a prefix, with fewer digits or with a capital X are stated as valid for the read
  // form alone, as the writer gives fixed-width ids with a small x.
  cases.push_back(
      {"bare hex", read_schema,
       R"({"manufacturer_id":"7ff1","manufacturer":"V","model_id":"42",)"
       R"("product_category":"D","product_category_id":"0X0501","software_version_id":"30100",)"
       R"("protocol_version":"1.0","sub_device_count":0,"personalities":[],"sensors":[]})",
       true});
  // The 13 characters include the comma in front, so the text remains valid JSON and fails for the
  // missing member, not for its syntax.
  both("no sensors", minimal().replace(minimal().find(R"(,"sensors":[])"), 13, ""), false);
  // A 16-bit id allows at most four digits, so a fifth has to be turned down by the schema too.
  both("five hex digits", minimal().replace(minimal().find("\"0x7FF1\""), 8, "\"0x7FF11\""), false);
  // The schema has to carry the byte limit: 256 is the first number that doesn't fit.
  both("number above u8",
       with_personality("").replace(with_personality("").find(R"("number":1)"), 10,
                                    R"("number":256)"),
       false);
  both("quirk kind a number", minimal(R"(,"quirks":[{"kind":3,"source":"s"}])"), false);
  // The result lists the disagreements, so an empty text means that valid instances passed and
  // invalid ones were refused as stated.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace model_file_test
